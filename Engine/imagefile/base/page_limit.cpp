/*
 * Keeps one pointer per thread to the limit in force. Each ScopedPageLimit saves the pointer
 * before it and puts it back, so they must end in reverse order, on the thread that made them.
 */
#include "imagefile/base/page_limit.h"

namespace tav {
namespace {

thread_local const PageLimit* threadLimit = nullptr;

}  // namespace

ScopedPageLimit::ScopedPageLimit(PageLimit limit) : limit_(std::move(limit)), previous_(threadLimit) {
    threadLimit = &limit_;
}

ScopedPageLimit::~ScopedPageLimit() { threadLimit = previous_; }

PageRefusal CheckPageLimit(SIZE size, SIZE dpi, int bitsPerPixel, PageResolution resolution) {
    // No limit and an empty one both accept the page.
    return threadLimit && *threadLimit ? (*threadLimit)(size, dpi, bitsPerPixel, resolution) : PageRefusal{};
}

}  // namespace tav

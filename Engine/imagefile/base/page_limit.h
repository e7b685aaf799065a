// The largest page that a loader takes, told to the readers of its thread, so that a larger page is refused from its
// header, before any of its pixels are decoded or stored.
#pragma once

#include <tav/types.h>

#include <functional>
#include <string>

namespace tav {

/// The answer to a page: TAV_OK for one that the loader takes, else its refusal and why.
struct PageRefusal {
    tagTAVERR code = TAV_OK;
    std::string cause{};
};

/// Where a page's resolution comes from: its file, which may state a wrong one, or the reader that draws the page at a
/// resolution of its own choice (PDF), which is true.
enum class PageResolution { Stated, Drawn };

using PageLimit = std::function<PageRefusal(SIZE size, SIZE dpi, int bitsPerPixel, PageResolution resolution)>;

/// Sets the limit of the calling thread while it lives. An empty limit lifts the one before, as for the parts of a
/// page, which its own header has answered for.
class ScopedPageLimit {
public:
    explicit ScopedPageLimit(PageLimit limit);
    ~ScopedPageLimit();
    ScopedPageLimit(const ScopedPageLimit&) = delete;
    ScopedPageLimit& operator=(const ScopedPageLimit&) = delete;

private:
    PageLimit limit_;
    const PageLimit* previous_;
};

/// The answer of the calling thread's limit; TAV_OK without one.
PageRefusal CheckPageLimit(SIZE size, SIZE dpi, int bitsPerPixel, PageResolution resolution = PageResolution::Stated);

}  // namespace tav

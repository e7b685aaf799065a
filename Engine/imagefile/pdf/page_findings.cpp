#include "imagefile/pdf/page_findings.h"

#include <tav/imagefile_types.h>

#include <string>
#include <utility>

#include "imagefile/pdf/text_module.h"
#include "platform/trace.h"

namespace tav {
namespace {

struct RasterisedPage {
    std::string path;
    /// Empty when the file that was drawn is not known to be the one that the path names later.
    std::optional<FileStamp> stamp;
    int page = 0;
    PageFindings findings;
};

thread_local RasterisedPage lastPage;

/// The findings are asked for just after the page is drawn, often of a file that was written a moment before.
constexpr RecentFiles kFindingsStamp = RecentFiles::kStamped;

bool AreLastPage(const char* path, int page) {
    return lastPage.path == path && lastPage.page == page && lastPage.stamp &&
           lastPage.stamp == StampOfPath(path, kFindingsStamp);
}

bool SpanFits(int start, int end, int size) { return start >= 0 && start < end && end <= size; }

void TraceDropped(const RECT& rect, const char* sides) {
    Trace("---IMF--- PDF rect filtered out because of its %s\n", sides);
    Trace("---IMF--- PDF rect left, right, top, bottom: (%d,%d,%d,%d)\n", rect.left, rect.right, rect.top, rect.bottom);
    if (rect.left > rect.right) Trace("---IMF--- PDF rect error: left > right");
    if (rect.top > rect.bottom) Trace("---IMF--- PDF rect error: top > bottom");
}

}  // namespace

void KeepPageFindings(const char* path, int page, PageFindings findings, const std::optional<FileStamp>& drawnFrom) {
    TavGetImfTD()->pdfImageOnly = findings.imageOnly;
    lastPage = {path, StampIfUnchanged(path, drawnFrom, kFindingsStamp), page, std::move(findings)};
}

bool IsImageOnlyPage(const char* path, int page) { return AreLastPage(path, page) && lastPage.findings.imageOnly; }

std::vector<RECT> TakeTextRects(const char* path, int page) {
    return AreLastPage(path, page) ? std::exchange(lastPage.findings.textRects, {}) : std::vector<RECT>();
}

void DiscardTextRects() { lastPage.findings.textRects = std::vector<RECT>(); }

void FilterPdfRects(std::vector<RECT>& rects, SIZE pageSize) {
    std::erase_if(rects, [&](const RECT& rect) {
        const bool fitsAcross = SpanFits(rect.left, rect.right, pageSize.cx);
        if (fitsAcross && SpanFits(rect.top, rect.bottom, pageSize.cy)) return false;
        TraceDropped(rect, fitsAcross ? "top or bottom" : "left or right");
        return true;
    });
}

}  // namespace tav

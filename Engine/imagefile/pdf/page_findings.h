// What rasterising has found out about a page, kept by the thread until it builds that page's information block.
#pragma once

#include <tav/file_stamp.hpp>
#include <tav/types.h>

#include <optional>
#include <vector>

namespace tav {

struct PageFindings {
    bool imageOnly = false;
    std::vector<RECT> textRects;
};

/// Replaces the thread's findings. `drawnFrom` is the stamp that the file had before the page was drawn, taken also of
/// a file written a moment before (RecentFiles::kStamped).
void KeepPageFindings(const char* path, int page, PageFindings findings, const std::optional<FileStamp>& drawnFrom);

/// False unless the thread's findings are those of this page of the file that the path names now, under its stamp.
bool IsImageOnlyPage(const char* path, int page);
/// Nothing unless the findings are those of this page, as above. The rectangles are handed out only once.
std::vector<RECT> TakeTextRects(const char* path, int page);

void DiscardTextRects();

/// Drops the rectangles that are empty or do not lie inside the page.
void FilterPdfRects(std::vector<RECT>& rects, SIZE pageSize);

}  // namespace tav

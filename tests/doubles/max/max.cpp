// A MAX module that keeps raw pages. A file is rewritten when it is closed, with those pages that are complete.
#include <tav/max_module.h>

#include <cstring>

#include "../raw_pages.h"

using namespace tav::test;

namespace {

// Keeps whole files of raw pages in memory and gives out the addresses of files and pages as
// handles. Opening or creating makes a MaxFile, pages are read or written one full row at a time,
// and new rows reach the disk only when MAXAPI_FileClose writes the file and frees it.
struct MaxFile {
    std::string path;
    bool writable;
    std::vector<RawPage> pages;
};

MaxFile& FileOf(MAXAPI_HANDLE handle) { return *reinterpret_cast<MaxFile*>(handle); }
RawPage& PageOf(MAXAPI_HANDLE handle) { return *reinterpret_cast<RawPage*>(handle); }
MAXAPI_HANDLE HandleOf(void* object) { return reinterpret_cast<MAXAPI_HANDLE>(object); }

bool IsWholeLine(const RawPage& page, const RECT& area) {
    return area.left == 0 && area.right == page.width && area.bottom == area.top + 1;
}

}  // namespace

MAXAPI_HANDLE MAXAPI_FileOpen(const char* path, DWORD access, MAXAPI_OPEN_INFO* info) {
    const auto pages = ReadRawPages(path, kMaxSignature);
    // The caller has to set the size in the structure before the call.
    if (!pages || info->size != sizeof *info) return MAXAPI_NO_HANDLE;
    return HandleOf(new MaxFile{path, access == MAXAPI_ACCESS_WRITE, *pages});
}

MAXAPI_HANDLE MAXAPI_FileCreate(const char* path) {
    // An existing file is refused. A new one is written without pages at once, so a path that
    // cannot be written fails here and not at closing.
    if (std::ifstream(path) || !WriteRawPages(path, kMaxSignature, {})) return MAXAPI_NO_HANDLE;
    return HandleOf(new MaxFile{path, true, {}});
}

BOOL MAXAPI_FileClose(MAXAPI_HANDLE handle) {
    MaxFile& file = FileOf(handle);
    // A page of 3 rows of 4 bytes needs 12 bytes; with 8 it is dropped.
    std::erase_if(file.pages, [](const RawPage& page) { return page.rows.size() < page.height * page.RowBytes(); });
    // A file opened for reading counts as saved without being written. The object is freed either
    // way, so the handle ends even when saving fails.
    const bool saved = !file.writable || WriteRawPages(file.path, kMaxSignature, file.pages);
    delete &file;
    return saved;
}

BOOL MAXAPI_FileGetInfo(MAXAPI_HANDLE file, MAXAPI_FILE_INFO* info) {
    info->pageCount = FileOf(file).pages.size();
    return info->size == sizeof *info;
}

// Pages are numbered from 1.
MAXAPI_HANDLE MAXAPI_PageOpen(MAXAPI_HANDLE file, int page, int) { return HandleOf(&FileOf(file).pages.at(page - 1)); }

MAXAPI_HANDLE MAXAPI_PageAddToFile(MAXAPI_HANDLE handle, int page, int quality, int width, int height, int dpi,
                                   int colorType) {
    MaxFile& file = FileOf(handle);
    // Pages can only be added at the end: after two, only number 3 is accepted.
    if (!file.writable || page != std::ssize(file.pages) + 1) return MAXAPI_NO_HANDLE;
    const int depth = colorType == MAXAPI_COLOR_BILEVEL ? 1 : colorType == MAXAPI_COLOR_GRAY ? 8 : 24;
    // The handle points into the vector, so it holds until another page is added or the file is
    // closed.
    return HandleOf(&file.pages.emplace_back(RawPage{width, height, depth, dpi, quality, {}}));
}

BOOL MAXAPI_PageClose(MAXAPI_HANDLE) { return true; }

BOOL MAXAPI_PageGetInfo(MAXAPI_HANDLE handle, MAXAPI_PAGE_INFO* info) {
    const RawPage& page = PageOf(handle);
    info->width = page.width;
    info->height = page.height;
    info->dpi = page.dpi;
    info->colorType = page.depth == 1 ? MAXAPI_COLOR_BILEVEL : page.depth == 8 ? MAXAPI_COLOR_GRAY : MAXAPI_COLOR_FULL;
    return info->size == sizeof *info;
}

BOOL MAXAPI_PageReadImage(MAXAPI_HANDLE page, int, const RECT* area, BYTE* line, int bytes) {
    std::memset(line, 0, bytes);
    return bytes % 4 == 0 && IsWholeLine(PageOf(page), *area) && PageOf(page).CopyRow(area->top, line);
}

BOOL MAXAPI_PageWriteToImage(MAXAPI_HANDLE handle, int, const RECT* area, const BYTE* line, int bits) {
    RawPage& page = PageOf(handle);
    // Rows must come from top to bottom without gaps: with 8 bytes stored in rows of 4, only row 2
    // is next.
    const bool isNext = page.rows.size() == area->top * page.RowBytes();
    if (!isNext || !IsWholeLine(page, *area) || bits != page.width * page.depth) return false;
    page.rows.append(line, line + page.RowBytes());
    return true;
}

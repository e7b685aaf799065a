// A fax module that reads bilevel raw pages. It refuses to start while AWD_DOUBLE_BROKEN is set.
#include <tav/awd_module.h>

#include <cstdlib>
#include <cstring>

#include "../raw_pages.h"

using namespace tav::test;

namespace {

// Serves the pages of a raw-page file through the fax-module entries, one row per call. AwdOpen
// reads the whole file into a FaxFile whose address becomes the handle, AwdLoadHeader selects a
// page and goes back to its first row, and AwdLoadLine delivers the next row. A header must
// therefore be loaded before the first line, which uses the selected page. AwdClose frees the
// object.
struct FaxFile {
    std::vector<RawPage> pages;
    const RawPage* page = nullptr;
    int nextRow = 0;
};

FaxFile& FileOf(HAWDFILE handle) { return *static_cast<FaxFile*>(handle); }

// Rounds a bilevel row up to whole 32-bit words: 32 pixels take 4 bytes, and 33 take (33 + 31) /
// 32 * 4 = 8.
int PaddedRowBytes(const RawPage& page) { return (page.width + 31) / 32 * 4; }

}  // namespace

tagTAVERR AwdInit() { return std::getenv("AWD_DOUBLE_BROKEN") ? TAV_ERR_INIT : TAV_OK; }
tagTAVERR AwdQuit() { return TAV_OK; }
tagTAVERR AwdLoadBody(HAWDFILE, BYTE**) { return TAV_ERR_IMF_UNSUPPORTED; }

tagTAVERR AwdOpen(const char* path, HAWDFILE* file) {
    const auto pages = ReadRawPages(path, kAwdSignature);
    if (!pages) return TAV_ERR_IMF_OPEN;
    if (pages->empty()) return TAV_ERR_IMF_FAX_REFUSED;
    *file = new FaxFile{*pages};
    return TAV_OK;
}

tagTAVERR AwdClose(HAWDFILE file) {
    delete &FileOf(file);
    return TAV_OK;
}

tagTAVERR AwdGetPageCount(HAWDFILE file, int32_t* count) {
    *count = FileOf(file).pages.size();
    return TAV_OK;
}

tagTAVERR AwdGetPageInfo(HAWDFILE file, int page, IMG_INFO* info, IMF_FORMAT* format) {
    // The cast turns a negative number into a huge one, so this single comparison refuses both
    // ends of the range.
    if (static_cast<size_t>(page) >= FileOf(file).pages.size()) return TAV_ERR_IMF_PAGE;
    const RawPage& raw = FileOf(file).pages[page];
    *info = {{raw.width, raw.height}, {raw.dpi, raw.dpi}, PaddedRowBytes(raw), 1};
    *format = FF_AWD;
    return TAV_OK;
}

tagTAVERR AwdLoadHeader(HAWDFILE file, int page, tagIMAGE* header) {
    IMG_INFO info;
    IMF_FORMAT format;
    if (const tagTAVERR result = AwdGetPageInfo(file, page, &info, &format)) return result;
    *header = {nullptr, info.Size, info.BytesPerLine, info.DPI, info.BitsPerPixel};
    FileOf(file).page = &FileOf(file).pages[page];
    FileOf(file).nextRow = 0;
    return TAV_OK;
}

tagTAVERR AwdLoadLine(HAWDFILE handle, BYTE* line) {
    FaxFile& file = FileOf(handle);
    // Clears the padded length, so bytes that CopyRow leaves alone are zero.
    std::memset(line, 0, PaddedRowBytes(*file.page));
    return file.page->CopyRow(file.nextRow++, line) ? TAV_OK : TAV_ERR_IMF_CODEC;
}

/*
 * Gives access to the arrays and attributes of a page's information block, and frees it. The array
 * getters go through GetArray, which like the attribute functions goes through Access for tracing
 * and the null check. The arrays handed out still belong to the block, so they must not be used
 * after ImfFreePdfInfo.
 */
#include "imagefile/pdf/pdf_info.h"

#include "platform/trace.h"

using namespace tav;

namespace {

// A null block is refused before `work` runs, so `work` may use it unchecked; the trace then has
// the "be" line without its "ki".
template <class Work>
tagTAVERR Access(const char* name, PDFINFO* info, const Work& work) {
    Trace("---IMF--- %s be\n", name);
    if (!info) return TAV_ERR_POINTER;
    work();
    Trace("---IMF--- %s ki\n", name);
    return TAV_OK;
}

// Either output may be null when the caller wants only the other. An empty array gives a null
// pointer and the count 0.
template <class Record>
tagTAVERR GetArray(const char* name, PDFINFO* info, RecordArray<Record> PDFINFO::*array, Record** records, int* count) {
    return Access(name, info, [&] {
        if (records) *records = (info->*array).records.get();
        if (count) *count = (info->*array).count;
    });
}

}  // namespace

tagTAVERR ImfGetTextFromPdfInfo(PDFINFO* info, tagLETTER** letters, int* count) {
    return GetArray("GetTextFromPdfInfo", info, &PDFINFO::letters, letters, count);
}

tagTAVERR ImfGetTagsFromPdfInfo(PDFINFO* info, PDF_TAG** tags, int* count) {
    return GetArray("GetTagsFromPdfInfo", info, &PDFINFO::tags, tags, count);
}

tagTAVERR ImfGetBitmapsFromPdfInfo(PDFINFO* info, PDF_BITMAP** bitmaps, int* count) {
    return GetArray("GetBitmapsFromPdfInfo", info, &PDFINFO::bitmaps, bitmaps, count);
}

tagTAVERR ImfGetFontsFromPdfInfo(PDFINFO* info, PDF_FONT** fonts, int* count) {
    return GetArray("GetFontsFromPdfInfo", info, &PDFINFO::fonts, fonts, count);
}

tagTAVERR ImfGetRectsFromPdfInfo(PDFINFO* info, RECT** rects, int* count) {
    return GetArray("GetRectsFromPdfInfo", info, &PDFINFO::rects, rects, count);
}

tagTAVERR ImfGetAttribsFromPdfInfo(PDFINFO* info, DWORD* attributes) {
    return Access("GetAttribsFromPdfInfo", info, [&] {
        if (attributes) *attributes = info->attributes;
    });
}

tagTAVERR ImfSetAttribsToPdfInfo(PDFINFO* info, DWORD attributes) {
    return Access("SetAttribsToPdfInfo", info, [&] { info->attributes = attributes; });
}

tagTAVERR ImfFreePdfInfo(PDFINFO* info) {
    Trace("---IMF--- FreePdfInfo be\n");
    // Deleting null does nothing, so a null block is answered with TAV_OK here, not with
    // TAV_ERR_POINTER.
    delete info;
    Trace("---IMF--- FreePdfInfo ki\n");
    return TAV_OK;
}

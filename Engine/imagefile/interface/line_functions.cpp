// Reading and writing line by line on an open file.
#include "imagefile/interface/open_file.h"
#include "imagefile/singlefile/single_file_engine.h"

using namespace tav;

namespace {

/// Runs `work` on a reader or writer that may be missing.
template <class Object, class Work>
tagTAVERR With(Object* object, const Work& work) {
    // The object is null when the handle is null or belongs to the other kind, such as a writer's
    // handle given to a reading function. `work` then never runs. A failed allocation inside it
    // comes back as TAV_ERR_IMF_MEMORY.
    return object ? CatchingMemory([&] { return work(*object); }) : TAV_ERR_ARGUMENT;
}

// `Value` is whatever the getter returns, as long as it converts to int, so a bool arrives as 0 or
// 1. `*answer` is left alone on failure.
template <class Value>
tagTAVERR Query(HIMF file, int* answer, Value (CImfFile::*query)() const) {
    const CImfFile* object = ObjectOf(file);
    if (!object || !answer) return TAV_ERR_ARGUMENT;
    *answer = (object->*query)();
    return TAV_OK;
}

}  // namespace

tagTAVERR ImfStart(const char* path, int mode, HIMF* file, int type) {
    if (!file) return TAV_ERR_ARGUMENT;
    return CatchingMemory([&] { return StartFile({.path = path}, mode, type, *file); });
}

tagTAVERR ImfEnd(HIMF file) { return EndFile(file); }

tagTAVERR ImfGetFileType(HIMF file, int* type) { return Query(file, type, &CImfFile::FileType); }
tagTAVERR ImfIsPalette(HIMF file, int* hasPalette) { return Query(file, hasPalette, &CImfFile::IsPalette); }
tagTAVERR ImfGetImageAttrib(HIMF file, int* attributes) { return Query(file, attributes, &CImfFile::Attributes); }

// No size is passed, so the caller's buffer must have room for the whole palette.
tagTAVERR ImfGetPalette(HIMF file, BYTE* palette) {
    const CImfFile* object = ObjectOf(file);
    if (!object || !palette) return TAV_ERR_ARGUMENT;
    object->GetPalette(palette);
    return TAV_OK;
}

tagTAVERR ImfLoadHeader(HIMF file, int page, tagIMAGE* header) {
    if (!header || !ReaderOf(file)) return RecordFailure(TAV_ERR_ARGUMENT);
    // ReaderOf with a page lets the single-file engine switch to that page's reader first. The
    // failure text is fetched only after this, so it comes from the reader that did the work.
    const tagTAVERR result = CatchingMemory([&] { return ReaderOf(file, page)->LoadHeader(page, *header); });
    return RecordFailure(result, 0, ReaderOf(file)->FailureText());
}

tagTAVERR ImfLoadHeaderTmp(HIMF* file, int page, tagIMAGE* header) {
    // A null `file` becomes a null handle, which ImfLoadHeader answers with TAV_ERR_ARGUMENT.
    return ImfLoadHeader(file ? *file : nullptr, page, header);
}

tagTAVERR ImfLoadLine(HIMF file, BYTE* line) {
    if (!line || !ReaderOf(file)) return RecordFailure(TAV_ERR_ARGUMENT);
    const tagTAVERR result = CatchingMemory([&] { return ReaderOf(file)->LoadLine(line); });
    // The single-file engine's result goes back as it is and is not recorded here. For the object
    // engine any failure, even one of memory, is reported as TAV_ERR_IMF_CODEC with the reader's
    // text.
    if (result == TAV_OK || file == SingleFileMarker()) return result;
    return RecordFailure(TAV_ERR_IMF_CODEC, 0, ReaderOf(file)->FailureText());
}

tagTAVERR ImfSeekToLine(HIMF file, int line) {
    return With(ReaderOf(file), [&](CImfReader& reader) { return reader.SeekToLine(line); });
}

tagTAVERR ImfLoadBody(HIMF file, BYTE** body) {
    if (!body) return TAV_ERR_ARGUMENT;
    return With(ReaderOf(file), [&](CImfReader& reader) { return reader.LoadBody(*body); });
}

tagTAVERR ImfSaveHeader(HIMF file, const tagIMAGE* header, int append, IMF_FORMAT format, int value) {
    // A null header is recorded as the last error, while a handle without a writer only returns
    // TAV_ERR_ARGUMENT through With. ImfSaveLines and ImfSaveEnd do the same.
    if (!header) return RecordFailure(TAV_ERR_ARGUMENT);
    return With(WriterOf(file), [&](CImfWriter& writer) { return writer.SaveHeader(*header, append, format, value); });
}

tagTAVERR ImfSaveLines(HIMF file, const tagIMAGE* header, const BYTE* lines, int count, IMF_FORMAT format) {
    if (!header || !lines) return RecordFailure(TAV_ERR_ARGUMENT);
    return With(WriterOf(file), [&](CImfWriter& writer) { return writer.SaveLines(*header, lines, count, format); });
}

tagTAVERR ImfSaveEnd(HIMF file, const tagIMAGE* header, IMF_FORMAT format) {
    if (!header) return RecordFailure(TAV_ERR_ARGUMENT);
    return With(WriterOf(file), [&](CImfWriter& writer) { return writer.SaveEnd(*header, format); });
}

// `rect` may be null as far as this function is concerned: it goes to the writer unchecked.
tagTAVERR SaveRect(HIMF file, IMF_FORMAT format, HIMG image, const RECT* rect, BOOL append) {
    return With(WriterOf(file), [&](CImfWriter& writer) { return writer.SavePage(format, image, rect, append); });
}

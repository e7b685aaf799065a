/*
 * Takes a page through the steps header, lines and end, and wraps the format's own hooks for them.
 * StartPage stores the file's length in `pageStart_`, which also marks the page as open.
 * FinishStep checks what each hook returns and, on failure, cuts the file back to that length.
 * SaveHeader must come before SaveLines and SaveEnd, which refuse to work without an open page.
 */
#include "imagefile/base/imf_writer.h"

#include <algorithm>

#include "imagefile/base/formats.h"
#include "imagefile/base/settings.h"

namespace tav {
namespace {

// A height of zero passes, a width of zero does not. The line size may exceed the packed length
// but not fall short of it, since the writers step through the lines by it.
bool IsSound(const tagIMAGE& header) {
    const bool knownDepth = header.bitsPerPixel >= 1 && header.bitsPerPixel <= 24;
    return knownDepth && header.size.cx > 0 && header.size.cy >= 0 &&
           header.lineSize >= PackedLineBytes(header.size.cx, header.bitsPerPixel);
}

}  // namespace

void CImfWriter::SetPalette(const uint8_t* triples) {
    palette_.reset();
    if (triples) std::copy_n(triples, sizeof(RgbPalette), palette_.emplace().data());
}

tagTAVERR CImfWriter::StartPage(const tagIMAGE& header, bool append, IMF_FORMAT format) {
    // A page still open from an earlier call is cut off before the length is measured; otherwise
    // its remains would count as part of the file.
    AbandonPage();
    if (!IsSound(header)) return TAV_ERR_ARGUMENT;
    if (!IsSingleFileEngine() && IsLzwRefused(format)) return TAV_ERR_IMF_UNSUPPORTED;
    const bool canAppend = IsMultiPage(format) && !(IsSingleFileEngine() && format == FF_TIFJPG);
    if (append && !canAppend) return TAV_ERR_IMF_SINGLE_PAGE;
    // A writer that works through a module may have closed the file.
    const int64_t length = file_.IsOpen() ? file_.SeekToEnd() : 0;
    if (length < 0) return TAV_ERR_IMF_READ;
    // The MAX module replaces a file that is saved again without append.
    if (!append && length != 0 && !IsMax(format)) return TAV_ERR_IMF_NOT_EMPTY;

    pageStart_ = length;
    pageNumber_ = 0;
    lineCounter_ = 0;
    pageFormat_ = format;
    width_ = header.size.cx;
    height_ = header.size.cy;
    bitsPerPixel_ = header.bitsPerPixel;
    lineBytes_ = static_cast<int>(PackedLineBytes(width_, bitsPerPixel_));
    bytesPerLine_ = header.lineSize;
    return TAV_OK;
}

void CImfWriter::AbandonPage() {
    // Without an open page this does nothing, so it may be called after a finished page or twice
    // in a row.
    if (pageStart_) file_.Truncate(*pageStart_);
    pageStart_.reset();
}

tagTAVERR CImfWriter::FinishStep(tagTAVERR result) {
    if (result == TAV_OK) return TAV_OK;
    AbandonPage();
    // Only a failed write can turn into TAV_ERR_DISK_FULL; other failures keep their own code.
    const bool failedWrite = result == TAV_ERR_IMF_WRITE || result == TAV_ERR_FILE_WRITE;
    return RecordFailure(failedWrite && file_.FoundMediumFull() ? TAV_ERR_DISK_FULL : result);
}

tagTAVERR CImfWriter::SaveHeader(const tagIMAGE& header, bool append, IMF_FORMAT format, int value) {
    // When StartPage refuses, `pageStart_` is empty, so later SaveLines and SaveEnd calls are
    // refused as well.
    if (const tagTAVERR error = StartPage(header, append, format)) return RecordFailure(error);
    headerValue_ = value;
    return FinishStep(WriteHeader(header, append, format));
}

tagTAVERR CImfWriter::SaveLines(const tagIMAGE& header, const uint8_t* lines, int count, IMF_FORMAT format) {
    if (IsSingleFileEngine() && !IsSingleFileWritable(format)) return FinishStep(TAV_ERR_IMF_UNSUPPORTED);
    if (!IsPageOpen()) return RecordFailure(TAV_ERR_IMF_WRITE);
    // Bad arguments are recorded without FinishStep, so the page stays open and what was written
    // of it stays in the file. A change of format, below, gives the page up.
    if (count < 0 || header.lineSize < lineBytes_) return RecordFailure(TAV_ERR_ARGUMENT);
    if (format != pageFormat_) return FinishStep(TAV_ERR_IMF_UNSUPPORTED);
    const tagTAVERR result = WriteLines(header, lines, count, format);
    // Raised after the hook, so that WriteLines sees the number of lines before this batch.
    lineCounter_ += count;
    return FinishStep(result);
}

tagTAVERR CImfWriter::SaveEnd(const tagIMAGE& header, IMF_FORMAT format) {
    if (IsSingleFileEngine() && !IsSingleFileWritable(format)) return FinishStep(TAV_ERR_IMF_CODEC);
    if (!IsPageOpen()) return RecordFailure(TAV_ERR_IMF_WRITE);
    const tagTAVERR result = FinishStep(WriteEnd(header, format));
    // Closes the page, so that a later AbandonPage does not cut the finished page off the file.
    pageStart_.reset();
    return result;
}

tagTAVERR CImfWriter::WriteBitmap(const tagIMAGE& /*header*/) { return TAV_ERR_IMF_UNSUPPORTED; }

const uint8_t* CImfWriter::LineFromTop(const tagIMAGE& header, const uint8_t* lines, int count, int index) {
    // For 4 lines of 8 bits, index 0 gives position 3, the last in the buffer; at 1 bit it gives
    // position 0.
    const ptrdiff_t position = header.bitsPerPixel == 1 ? index : count - 1 - index;
    return lines + position * header.lineSize;
}

tagTAVERR CImfWriter::Write(const void* data, size_t count) {
    return file_.WriteAll(data, count) ? TAV_OK : TAV_ERR_IMF_WRITE;
}

int CImfWriter::WriteCallback(void* file, const uint8_t* data, int count) {
    return static_cast<int>(static_cast<FileHandle*>(file)->Write(data, count));
}

}  // namespace tav

// The way from an image to a writer's lines.
#include <tav/image_settings.h>

#include <tav/image.hpp>
#include <vector>

#include "imagefile/base/formats.h"
#include "imagefile/base/imf_writer.h"
#include "platform/rect.h"
#include "platform/scope_exit.h"

namespace tav {
namespace {

/// Progress is reported whenever it has grown by more than this.
constexpr int kQuietPercent = 9;

}  // namespace

/// The rows of an image, or of a rectangle of it, from the top.
class ImageRows {
public:
    ImageRows(CImage& image, const RECT* rect, bool blueFirst) : image_(image) {
        const bool storedBlueFirst = image.GetFormat() & IMAGE_BGR;
        // The last argument is true only when the stored colour order differs from the wanted one.
        // An image stored blue first passes false for a writer that wants blue first.
        reader_ = image.StartRead(rect, nullptr, IMG_ROTATE_NO, blueFirst != storedBlueFirst);
    }
    ImageRows(const ImageRows&) = delete;
    ImageRows& operator=(const ImageRows&) = delete;
    ~ImageRows() {
        if (reader_) image_.StopRead(reader_);
    }

    bool IsOpen() const { return reader_ != nullptr; }
    tagTAVERR Next(uint8_t* line) { return image_.LineRead(reader_, line) ? TAV_OK : GetImgErrorCode(); }

private:
    CImage& image_;
    CImage::RotatedLineReader* reader_;
};

// Collects the whole page in memory and hands it to WriteBitmap in one call, in place of the
// header, line and end steps.
tagTAVERR CImfWriter::SaveBitmap(ImageRows& rows, tagIMAGE header, bool append, IMF_FORMAT format) {
    if (const tagTAVERR error = StartPage(header, append, format)) return RecordFailure(error);
    const size_t stride = header.lineSize;
    std::vector<uint8_t> pixels(stride * height_);
    // Rows come from the top but the buffer is bottom-up, so the first of 3 rows is stored at 2 *
    // stride.
    for (int row = height_ - 1; row >= 0; --row) {
        // The page is still open here; SavePage gives it up on return.
        if (const tagTAVERR error = rows.Next(&pixels[row * stride])) return error;
    }
    header.bits = pixels.data();
    const tagTAVERR result = FinishStep(WriteBitmap(header));
    pageStart_.reset();
    return result;
}

// Passes the rows on one at a time through SaveHeader, SaveLines and SaveEnd. With read-ahead all
// rows are fetched first, and the loop below only walks the buffer.
tagTAVERR CImfWriter::SaveRows(ImageRows& rows, tagIMAGE header, bool append, IMF_FORMAT format) {
    // The GIF writer chooses its colours from all pixels before it takes the first line.
    const bool readAhead = format == FF_GIF && header.bitsPerPixel == 24;
    const size_t stride = header.lineSize;
    std::vector<uint8_t> pixels(stride * (readAhead ? header.size.cy : 1));
    for (size_t start = 0; readAhead && start < pixels.size(); start += stride) {
        if (const tagTAVERR error = rows.Next(&pixels[start])) return error;
    }
    if (readAhead) header.bits = pixels.data();

    ImgCallback(0, TAV_PROCESS_SAVE);
    if (const tagTAVERR error = SaveHeader(header, append, format, 0)) return error;
    int reported = 0;
    for (int row = 0; row < header.size.cy; ++row) {
        uint8_t* line = &pixels[readAhead ? row * stride : 0];
        if (const tagTAVERR error = readAhead ? TAV_OK : rows.Next(line)) return error;
        if (const tagTAVERR error = SaveLines(header, line, 1, format)) return error;
        // Multiplied in 64 bits, since a row number times 100 could overflow an int. The result
        // stays below 100, which is reported only after SaveEnd.
        const int percent = static_cast<int>(int64_t{row} * 100 / header.size.cy);
        // With 200 rows, row 19 gives 9 and stays quiet; row 20 gives 10 and is the first to be
        // reported.
        if (percent <= reported + kQuietPercent) continue;
        reported = percent;
        // An answer other than TAV_OK stops the save, and SavePage then takes the unfinished page
        // off the file.
        if (const tagTAVERR answer = ImgCallback(percent, TAV_PROCESS_SAVE)) return answer;
    }
    if (const tagTAVERR error = SaveEnd(header, format)) return error;
    ImgCallback(100, TAV_PROCESS_SAVE);
    return TAV_OK;
}

tagTAVERR CImfWriter::SavePage(IMF_FORMAT format, HIMG handle, const RECT* rect, bool append) {
    if (!handle) return RecordFailure(TAV_ERR_ARGUMENT);
    CImage* image = CImage::CheckHandle(handle);
    if (!image) return TAV_ERR_IMG_HANDLE;
    ImageRows rows(*image, rect, format == FF_BMP_NO || IsMax(format));
    if (!rows.IsOpen()) return GetImgErrorCode();

    const SIZE size = rect ? SizeOf(*rect) : image->Size();
    const auto lineSize = static_cast<int32_t>(WordAlignedLineBytes(size.cx, image->BitsPerPixel()));
    const tagIMAGE header{nullptr, size, lineSize, image->Resolution(), image->BitsPerPixel()};
    // Done for each page, before the header is written. A null address clears the palette of the
    // page before.
    SetPalette(image->GetPaletteAddress());

    // Covers every return below. After a finished page `pageStart_` is empty, so nothing is cut.
    const ScopeExit dropUnfinishedPage([this] { AbandonPage(); });
    // Tests `palette_`, so it must follow SetPalette. A rectangle, a page with a palette or the
    // single-file engine goes row by row.
    const bool inOnePiece = format == FF_BMP_NO && !palette_ && !rect && !IsSingleFileEngine();
    return inOnePiece ? SaveBitmap(rows, header, append, format) : SaveRows(rows, header, append, format);
}

}  // namespace tav

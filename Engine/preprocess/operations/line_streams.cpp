// Reading, writing and converting an image line by line, behind handles that a C client can hold.
#include <new>
#include <tav/binarise.hpp>

#include "preprocess/operations/operation_support.h"
#include "preprocess/settings/image_settings.h"

using namespace tav;

namespace {

// Refers to the image without owning it, so the image must stay alive until ImgStopRead, which
// still goes through this pointer.
struct Reader {
    CImage::RotatedLineReader* stream;
    CImage* image;
};

// Owns the image being written until ImgStopWrite passes it on.
struct Writer {
    CImage::LineWriter* stream;
    ImagePtr image;
};

// The byte order is taken from the settings of the calling thread when a stream is started. It
// matters at 24 bits alone.
bool IsBlueFirst(WORD bitsPerPixel) { return bitsPerPixel == 24 && ThreadImageSettings().rgbOrder == IMG_RGBORDER_BGR; }

// Takes over the image in every case: if starting fails, it is freed on return.
tagTAVERR StartWriting(const IMG_INFO* info, ImagePtr image, void** writer) {
    if (!info || !writer) return ImgSetErrorReturn(TAV_ERR_POINTER);
    *writer = nullptr;
    std::unique_ptr<Writer> record(new (std::nothrow) Writer{nullptr, std::move(image)});
    // A null image counts as lack of memory, so callers can pass on the result of a failed
    // construction untested.
    if (!record || !record->image) return ImgSetErrorReturn(TAV_ERR_MEMORY);
    const LineLayout layout = IsBlueFirst(info->BitsPerPixel) ? LINES_BGR : LINES_RGB;
    record->stream = record->image->StartWrite(info->Size, info->DPI, info->BitsPerPixel, /*pack=*/0, layout);
    // The record is released to the caller only once a stream exists; until then it frees itself
    // and the image.
    if (!record->stream) return GetImgErrorCode();
    *writer = record.release();
    return TAV_OK;
}

}  // namespace

tagTAVERR ImgStartRead(HIMG image, const RECT* rect, IMG_ROTATE rotation, void** reader, WORD* lineBytes) {
    return WithImage(image, [&](CImage& page) {
        if (!reader || !lineBytes) return ImgSetErrorReturn(TAV_ERR_POINTER);
        *reader = nullptr;
        // Held by a unique_ptr until StartRead has succeeded, so that a failed start leaves no
        // record behind and `*reader` stays null.
        std::unique_ptr<Reader> record(new (std::nothrow) Reader{nullptr, &page});
        if (!record) return ImgSetErrorReturn(TAV_ERR_MEMORY);
        record->stream = page.StartRead(rect, lineBytes, rotation, IsBlueFirst(page.BitsPerPixel()));
        if (!record->stream) return GetImgErrorCode();
        *reader = record.release();
        return TAV_OK;
    });
}

tagTAVERR ImgLineRead(void* reader, BYTE* line) {
    const auto* const record = static_cast<Reader*>(reader);
    if (!record || !line) return ImgSetErrorReturn(TAV_ERR_POINTER);
    return WithImage(record->image->Handle(),
                     [&](CImage& page) { return ResultOf(page.LineRead(record->stream, line)); });
}

tagTAVERR ImgStopRead(void* reader) {
    // Taking the record back into a unique_ptr frees it on every path, so the handle is finished
    // after this call even if StopRead fails.
    const std::unique_ptr<Reader> record(static_cast<Reader*>(reader));
    if (!record) return ImgSetErrorReturn(TAV_ERR_POINTER);
    return WithImage(record->image->Handle(), [&](CImage& page) { return ResultOf(page.StopRead(record->stream)); });
}

tagTAVERR ImgStartWrite(const IMG_INFO* info, void** writer) {
    return StartWriting(info, ImagePtr(ImageNew(true)), writer);
}

tagTAVERR ImgStartWrite(IMG_INFO* info, CImage* image, void** writer) {
    // The raw pointer changes owner here, so the caller must not delete the image, whether or not
    // the start succeeds.
    return StartWriting(info, ImagePtr(image), writer);
}

tagTAVERR ImgLineWrite(void* writer, BYTE* line) {
    const auto* const record = static_cast<Writer*>(writer);
    if (!record || !line) return ImgSetErrorReturn(TAV_ERR_POINTER);
    // The image has not been handed out yet, so it is used directly rather than through its handle
    // as in ImgLineRead.
    return ResultOf(record->image->LineWrite(record->stream, line));
}

tagTAVERR ImgStopWrite(void* writer, HIMG* image) {
    const std::unique_ptr<Writer> record(static_cast<Writer*>(writer));
    if (!record) return ImgSetErrorReturn(TAV_ERR_POINTER);
    // The stream must be closed while the record still owns the image, since the next statement
    // moves it out.
    const tagTAVERR result = ResultOf(record->image->StopWrite(record->stream));
    // The callback has nothing left to fill; it merely repeats the outcome of closing, so that
    // HandOutFilled treats a failed close like a failed fill.
    return HandOutFilled(std::move(record->image), image, [result](CImage&) { return result; });
}

tagTAVERR ImgStartConv(int width, int height, int bitsPerPixel, int xDpi, int yDpi, int flags, void** converter) {
    return ImgStartConvP(width, height, bitsPerPixel, xDpi, yDpi, flags, nullptr, converter);
}

tagTAVERR ImgStartConvP(int width, int height, int bitsPerPixel, int xDpi, int yDpi, int flags, const BYTE* palette,
                        void** converter) {
    // Conversion, threshold and brightness come from the settings of the calling thread, read when
    // the conversion starts.
    const ImageSettings& settings = ThreadImageSettings();
    return StartConv({width, height}, bitsPerPixel, {xDpi, yDpi}, flags, settings.conversion, settings.threshold,
                     settings.brightness, IMG_RESENH_NO, palette, /*progress=*/1, converter);
}

tagTAVERR ImgLineConv(void* converter, const BYTE* line) { return LineConv(converter, line); }

tagTAVERR ImgStopConv(void* converter, HIMG* image) {
    ImagePtr output(ImageNew(true));
    // StopConv puts the finished picture into `output`, and its result then reaches HandOutFilled
    // in the same way as in ImgStopWrite.
    const tagTAVERR result = StopConv(converter, output.get());
    return HandOutFilled(std::move(output), image, [result](CImage&) { return result; });
}

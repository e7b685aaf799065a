// The toolkit's functions on images.
#include <tav/image_ops.h>
#include <tav/images.h>
#include <tav/recognition.h>

#include <string>
#include <tav/despeckle.hpp>
#include <utility>

#include "platform/process_data.h"
#include "preprocess/interface/front.h"

using namespace tav;

namespace {

void TraceRect(const RECT* rect) {
    // A null rectangle writes nothing and is no error here; the callers pass it on to the image
    // call as it is.
    if (rect) Trace("\tleft = %d,top = %d,right = %d,bottom = %d\n", rect->left, rect->top, rect->right, rect->bottom);
}

/// The trace's formatters share one buffer.
std::string RectAndSize(const RECT* rect, const SIZE* size) {
    // The rectangle's text has to be copied into the string before api_trace_size is called, which
    // reuses the buffer. Handing both results to a single Trace call would print the same text
    // twice.
    const std::string text = std::string("RECT = ") + api_trace_rect(rect) + ", SIZE = ";
    return text + api_trace_size(size);
}

tagTAVERR StopReader() {
    // Empties the slot before stopping, so the handle is never used again even if the stop fails.
    // A second call finds null and returns TAV_ERR_POINTER.
    void* const reader = std::exchange(ProcessData().lineReader, nullptr);
    return reader ? ImgStopRead(reader) : TAV_ERR_POINTER;
}

// Works as StopReader does, and hands over the finished image. Without a writer `image` is not
// written, so callers set it to null beforehand.
tagTAVERR StopWriter(HIMG* image) {
    void* const writer = std::exchange(ProcessData().lineWriter, nullptr);
    return writer ? ImgStopWrite(writer, image) : TAV_ERR_POINTER;
}

}  // namespace

// ---- Images ----

tagTAVERR TavCreateImg(int width, int height, int xDpi, int yDpi, WORD bitsPerPixel, HIMG* image) {
    Trace("TavCreateImg(int = %d, int = %d, int = %d, int = %d, WORD = %d, HIMG * = %p)\n", width, height, xDpi, yDpi,
          bitsPerPixel, image);
    return Forward([&] { return ImgNew(width, height, xDpi, yDpi, bitsPerPixel, image); }, image);
}

tagTAVERR TavFreeImg(HIMG image) {
    Trace("TavFreeImg(HIMG = %p)\n", image);
    // The handle is not checked here; a null one reaches ImgFree.
    return api_trace_return(ImgFree(image));
}

tagTAVERR TavGetImgInfo(HIMG image, IMG_INFO* info) {
    Trace("TavGetImgInfo(HIMG = %p, IMG_INFO * = %p)\n", image, info);
    // Only `info` is checked by Forward, while the image handle is left to ImgGetInfo. The fields
    // are traced only after success, when they are known to be filled.
    const auto ask = [&] {
        const tagTAVERR result = ImgGetInfo(image, info);
        if (result == TAV_OK) TraceImageInfo(*info);
        return result;
    };
    return Forward(ask, info);
}

tagTAVERR TavIsImgPalette(HIMG image, BOOL* hasPalette) {
    // Checks the output pointer itself and, like the two palette functions below, writes no trace
    // line.
    return hasPalette ? ImgIsPalette(image, hasPalette) : TAV_ERR_POINTER;
}

tagTAVERR TavSetImgPalette(HIMG image, BYTE* palette) { return ImgSetPalette(image, palette); }

tagTAVERR TavGetImgPalette(HIMG image, BYTE* palette) {
    return palette ? ImgGetPalette(image, palette) : TAV_ERR_POINTER;
}

// ---- Changing an image ----

tagTAVERR TavInvertImgArea(HIMG image, const RECT* rect) {
    Trace("TavInvertImgArea(HIMG = %p, RECT * = %p)\n", image, rect);
    // The trace line above shows only the pointer, so the coordinates follow on a line of their
    // own.
    TraceRect(rect);
    return api_trace_return(ImgInvertArea(image, rect));
}

tagTAVERR TavClearImgArea(HIMG image, const RECT* rect) {
    Trace("TavClearImgArea(HIMG = %p, RECT * = %p)\n", image, rect);
    TraceRect(rect);
    return api_trace_return(ImgClearArea(image, rect));
}

tagTAVERR TavRotateImg(HIMG image, IMG_ROTATE rotation) {
    Trace("TavRotateImg(HIMG = %p, IMG_ROTATE = %d)\n", image, rotation);
    return api_trace_return(ImgRotate(image, rotation));
}

tagTAVERR TavDetectImgSkew(HIMG image, int* slope, IMG_ROTATE* rotation) {
    Trace("TavDetectImgSkew(HIMG = %p, int * = %p, IMG_ROTATE * = %p)\n", image, slope, rotation);
    // Both outputs are required, even from a caller who wants only the slope or only the rotation.
    return Forward([&] { return ImgDetectSkew(image, slope, rotation); }, slope, rotation);
}

tagTAVERR TavDeskewImg(HIMG image, int slope) {
    Trace("TavDeskewImg(HIMG = %p, int = %d)\n", image, slope);
    return api_trace_return(ImgDeskew(image, slope));
}

tagTAVERR TavDespeckleImg(HIMG image) { return Despeckle(image); }

// Takes the address of the handle, so the filter can put another image in its place; callers
// should go on with the handle found there afterwards. The traced pointer is that address, not the
// handle.
tagTAVERR TavFilterImg(HIMG* image, int filter) {
    Trace("TavFilterImg(HIMG = %p, int = %d)\n", image, filter);
    return api_trace_return(OcrFilterImg(image, filter));
}

tagTAVERR TavTransformCoordinates(HIMG image, int count, POINT* points, int direction) {
    Trace("TavTransformCoordinates...\n");
    // The points are converted in place, so a caller who still needs the old coordinates must copy
    // them first.
    return Forward([&] { return ImgTransformPoints(points, count, image, direction); }, points);
}

// ---- New images from old ----

tagTAVERR TavConvertImg2BW(HIMG image, IMG_CONVERSION conversion, int brightness, int threshold, IMG_RESENH enhancement,
                           HIMG* result) {
    Trace("TavConvertImg2BW(HIMG = %p, IMG_CONVERSION = %d, int = %d, int = %d, HIMG * = %p)\n", image, conversion,
          brightness, threshold, result);
    // The result is cleared first because the trace reads it even when the conversion fails.
    const auto convert = [&] {
        *result = nullptr;
        const tagTAVERR error = ImgConvert2BW(image, conversion, brightness, threshold, enhancement, result);
        Trace("\t*lphimgOut=%p\n", *result);
        return error;
    };
    return Forward(convert, result);
}

tagTAVERR TavTransformImg(HIMG image, const RECT* rect, const SIZE* size, WORD bitsPerPixel, HIMG* result) {
    // The temporary string lives until the end of the whole statement, so its c_str() stays valid
    // during the Trace call.
    Trace("TavTransformImg(HIMG = %p, %s, WORD = %d)\n", image, RectAndSize(rect, size).c_str(), bitsPerPixel);
    // Only `result` is checked. The rectangle and size go on as given, null included.
    return Forward([&] { return ImgTransform(image, rect, size, bitsPerPixel, result); }, result);
}

tagTAVERR TavTransformImgPalette(HIMG image, const RECT* rect, const SIZE* size, HIMG* result) {
    Trace("TavTransformImgPalette(HIMG = %p, %s)\n", image, RectAndSize(rect, size).c_str());
    return Forward([&] { return ImgTransformPalette(image, rect, size, result); }, result);
}

// ---- Raw pixels ----

tagTAVERR TavGetImgArea(HIMG image, const RECT* rect, const SIZE* size, IMG_INFO* info, BYTE** bits) {
    Trace("TavGetImgArea(HIMG = %p, %s)\n", image, RectAndSize(rect, size).c_str());
    // The pixels come back through `bits`; TavFreeImgArea is the counterpart for giving them up.
    return Forward([&] { return ImgGetArea(image, rect, size, info, bits); }, info, bits);
}

tagTAVERR TavRotateImgArea(HIMG image, const RECT* rect, IMG_ROTATE rotation, IMG_INFO* info, BYTE** bits) {
    Trace("TavRotateImgArea(HIMG = %p, RECT = %s, IMG_ROTATE = %d)\n", image, api_trace_rect(rect), rotation);
    return Forward([&] { return ImgRotateArea(image, rect, rotation, info, bits); }, info, bits);
}

tagTAVERR TavFreeImgArea(BYTE* bits) {
    Trace("TavFreeImgArea(BYTE * = %p)\n", bits);
    return api_trace_return(ImgFreeArea(bits));
}

tagTAVERR TavPutImgArea(const IMG_INFO* info, BYTE* bits, HIMG image, int x, int y, const SIZE* size) {
    Trace("TavPutImgArea(BYTE * = %p, HIMG = %p, int = %d, int = %d, SIZE = %s)\n", bits, image, x, y,
          api_trace_size(size));
    return Forward([&] { return ImgPutArea(info, bits, image, x, y, size); }, info, bits);
}

// ---- Line by line ----

tagTAVERR TavStartReadImg(HIMG image, const RECT* rect, IMG_ROTATE rotation, WORD* lineBytes) {
    Trace("TavStartReadImg(HIMG = %p, RECT = %s, IMG_ROTATE = %d)\n", image, api_trace_rect(rect), rotation);
    // There is one slot for a reader, so a reading still open is ended first; otherwise its handle
    // would be overwritten and lost. The result is ignored, since having no reader is the normal
    // case. This happens even if `lineBytes` is null and the new start is refused.
    StopReader();
    return Forward([&] { return ImgStartRead(image, rect, rotation, &ProcessData().lineReader, lineBytes); },
                   lineBytes);
}

// Needs a successful TavStartReadImg before it and returns TAV_ERR_POINTER without one. The reader
// stays in its slot after the last line, until TavStopReadImg or the next start.
tagTAVERR TavReadImg(BYTE* line) {
    void* const reader = ProcessData().lineReader;
    return reader && line ? ImgLineRead(reader, line) : TAV_ERR_POINTER;
}

tagTAVERR TavStopReadImg() {
    Trace("TavStopReadImg(void)\n");
    return api_trace_return(StopReader());
}

tagTAVERR TavStartWriteImg(const IMG_INFO* info) {
    Trace("TavStartWriteImg(IMG_INFO * = %p)\n", info);
    // Ends a writing that was never stopped. Stopping yields an image whose handle no caller has,
    // so it is freed here or it would leak. After a failed stop, or with no writer, there is
    // nothing to free.
    if (HIMG unfinished = nullptr; StopWriter(&unfinished) == TAV_OK) TavFreeImg(unfinished);
    return Forward([&] { return ImgStartWrite(info, &ProcessData().lineWriter); }, info);
}

tagTAVERR TavWriteImg(BYTE* line) {
    // Marks each line with a single dot, as a full trace line for every row would swamp the trace.
    // The dot is written even when the call is then refused.
    api_trace(kTraceFlushLeft, ".");
    void* const writer = ProcessData().lineWriter;
    return writer && line ? ImgLineWrite(writer, line) : TAV_ERR_POINTER;
}

tagTAVERR TavStopWriteImg(HIMG* image) {
    Trace("TavStopWriteImg(HIMG * = %p)\n", image);
    // The handle is cleared first because StopWriter leaves it alone when there is no writer, and
    // the trace below reads it in any case. With a null `image` Forward does not run this at all,
    // so the writer stays open and can still be stopped by a later call.
    const auto stop = [&] {
        *image = nullptr;
        const tagTAVERR result = StopWriter(image);
        Trace("\t*phImg=%p\n", *image);
        return result;
    };
    return Forward(stop, image);
}

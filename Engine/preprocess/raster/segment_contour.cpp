// ImageSegmentContour: feeds the rows of an image to the contour tracer.
#include <tav/image_settings.h>
#include <tav/contours.hpp>
#include <tav/image.hpp>

#include <memory>
#include <new>
#include <vector>

#include "preprocess/raster/boundary_walk.h"
#include "preprocess/raster/contour_tracer.h"

namespace tav {
namespace {

/// `rowAt(y)` gives the rows from the top, once each; their first pixel is column `origin`.
template <class RowAt>
UINT TraceRows(const RECT& area, int origin, bool traceInk, RowAt rowAt, ContourTracer&& tracer) {
    // Room for the worst case, where every other pixel is a run: 5 pixels give up to 3 runs and
    // get 5 entries. The readers therefore do not return -1, which must not reach the span below
    // as its size.
    std::vector<TAV_RUN> buffer(RunCapacity(Width(area)));
    const int capacity = static_cast<int>(buffer.size());
    const int from = area.left - origin;
    const int to = area.right - origin;
    // `rowAt` is called once for each row and in order, which a reader that can only move forward
    // needs.
    for (int y = area.top; y < area.bottom && !tracer.Stopped(); ++y) {
        const int count = traceInk ? GetRuns(rowAt(y), buffer.data(), capacity, from, to)
                                   : GetRuns0(rowAt(y), buffer.data(), capacity, from, to);
        const std::span runs(buffer.data(), count);
        // Back to image columns. With area.left = 13 and an origin of 8, reading starts at bit 5,
        // and a run from there gets 13 again.
        for (TAV_RUN& run : runs) run = {run.start + origin, run.end + origin};
        tracer.AddRow(y, runs);
    }
    tracer.AddRow(area.bottom, {});
    return tracer.ClosedCount();
}

// Callers of the exported functions meet an int and not std::bad_alloc, so a handler for the
// standard type does not catch it.
[[noreturn]] void ThrowOutOfMemory() { throw 0; }

}  // namespace
}  // namespace tav

UINT ImageSegmentContour(CImage* image, const RECT* rect, int mode, ContourCallback callback, void* user) try {
    if (image->BitsPerPixel() != 1) return SetImgErrorCode(TAV_ERR_IMG_DEPTH);
    RECT area;
    if (!GetRectOrImage(image, rect, &area)) return 0;

    // From a byte boundary the reader need not shift the bits.
    const RECT aligned = {area.left & ~7, area.top, area.right, area.bottom};
    WORD lineBytes = 0;
    // Run by the unique_ptr on every way out, also when the tracer throws, so that a started read
    // is stopped.
    const auto stopRead = [image](CImage::RotatedLineReader* reader) { image->StopRead(reader); };
    const std::unique_ptr<CImage::RotatedLineReader, decltype(stopRead)> reader(
        image->StartRead(&aligned, &lineBytes, IMG_ROTATE_NO), stopRead);
    if (!reader) return 0;

    std::vector<BYTE> line(lineBytes);
    // Ignores the row number and gives whatever line comes next. Each call overwrites the one
    // before it.
    const auto nextRow = [&](int) {
        image->LineRead(reader.get(), line.data());
        return line.data();
    };
    return tav::TraceRows(area, aligned.left, true, nextRow, {mode == CONTOUR_MODE_TREE, callback, user});
} catch (const std::bad_alloc&) {
    tav::ThrowOutOfMemory();
}

UINT ImageSegmentContour(const tagIMAGE& image, int value, const RECT* rect, int mode, ContourCallback callback,
                         void* user) try {
    if (image.bitsPerPixel != 1) return SetImgErrorCode(TAV_ERR_IMG_DEPTH);
    const RECT bounds = tav::RectOf(image.size);
    const RECT area = rect ? *rect : bounds;
    // Unlike a clip, the rectangle is not cut to the image: one that reaches outside is refused.
    if (tav::IsEmpty(area) || !tav::Contains(bounds, area)) return SetImgErrorCode(TAV_ERR_IMG_RECT);

    const tav::RawBitmap bitmap = {image.bits, image.lineSize};
    const auto rowAt = [&](int y) { return bitmap.Row(y); };
    // Raw rows begin at column 0, so the runs need no shift.
    return tav::TraceRows(area, 0, value != 0, rowAt, {mode == CONTOUR_MODE_TREE, callback, user});
} catch (const std::bad_alloc&) {
    tav::ThrowOutOfMemory();
}

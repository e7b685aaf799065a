// The runs of black pixels in the columns of a caller's bitmap.
#include <tav/raster.h>

#include <tav/runs.hpp>
#include <utility>

#include "image/page/image_support.h"
#include "image/raster/bit_lines.h"

using namespace tav;

namespace {

constexpr SIZE kNominalDpi = {300, 300};

struct ColumnWalk {
    CImage image;
    CImage::RotatedLineReader* reader = nullptr;
    RECT rect = {};
    std::vector<BYTE> column;
};

/// Exists from VRunsInit to VRunsQuit.
ColumnWalk* walk = nullptr;

}  // namespace

tagTAVERR VRunsInit(BYTE* bits, UINT lineBytes, UINT height) try {
    // A previous walk ends before the arguments are checked, so a failed call leaves no walk at
    // all.
    VRunsQuit();
    if (lineBytes > kMaxLineBytes || !std::in_range<int>(height)) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
    const int lineSize = lineBytes;
    auto fresh = std::make_unique<ColumnWalk>();
    fresh->column.resize(BytesForBits(height));
    if (!fresh->image.Attach(tagIMAGE{bits, {8 * lineSize, static_cast<int>(height)}, lineSize, kNominalDpi, 1}))
        return GetImgErrorCode();
    // The global takes ownership only after Attach has succeeded; on the earlier exits `fresh`
    // frees the object.
    walk = fresh.release();
    return TAV_OK;
} catch (const std::bad_alloc&) {
    return ImgSetErrorReturn(TAV_ERR_MEMORY);
}

tagTAVERR VRunsOpenRect(const RECT* rect) {
    if (!walk) return ImgSetErrorReturn(TAV_ERR_IMG_NO_BITMAP);
    VRunsCloseRect();
    walk->rect = rect ? *rect : walk->image.Bounds();
    // The rotated reader delivers columns as lines, so VRuns can search them with the function for
    // horizontal runs.
    walk->reader = walk->image.StartRead(&walk->rect, nullptr, IMG_ROTATE_MIRROR_LEFT);
    return walk->reader ? TAV_OK : GetImgErrorCode();
}

int VRuns(int* runs, int capacity) {
    // -1 tells a missing walk or a failed read apart from a count of runs.
    if (!walk || !walk->image.LineRead(walk->reader, walk->column.data())) return -1;
    const int count = GetRuns(walk->column.data(), reinterpret_cast<TAV_RUN*>(runs), capacity, 0, Height(walk->rect));
    // GetRuns counts from the top of the rectangle, and each run takes two ints. With a top of
    // 100, the pair 5, 9 becomes 105, 109 in image coordinates.
    for (int i = 0; i < 2 * count; ++i) runs[i] += walk->rect.top;
    return count;
}

tagTAVERR VRunsCloseRect() {
    // Clearing the pointer along with the stop makes a second close harmless.
    if (walk && walk->reader) walk->image.StopRead(std::exchange(walk->reader, nullptr));
    return TAV_OK;
}

tagTAVERR VRunsQuit() {
    // The reader belongs to the walk's image, so it must be stopped before the image is deleted.
    VRunsCloseRect();
    delete std::exchange(walk, nullptr);
    return TAV_OK;
}

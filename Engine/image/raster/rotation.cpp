// Quarter turns and mirroring. All rest on a reader that delivers the lines of the turned image without building it.
#include <algorithm>
#include <cstring>
#include <tav/locked_bitmap.hpp>
#include <utility>

#include "image/page/image_support.h"
#include "image/raster/bit_lines.h"
#include "image/raster/depth_lines.h"
#include "image/raster/turn_lines.h"
#include "platform/scope_exit.h"
#include "platform/section_lock.h"
#include "platform/trace.h"

using namespace tav;

namespace {

constexpr tagIMG_ROTATE WithoutMirror(tagIMG_ROTATE rotation) {
    return static_cast<tagIMG_ROTATE>(rotation & ~IMG_ROTATE_MIRROR);
}
constexpr bool IsMirrored(tagIMG_ROTATE rotation) { return rotation & IMG_ROTATE_MIRROR; }
// Relies on the four turns having consecutive values, and on the mirror flag having been removed.
constexpr bool IsTurn(tagIMG_ROTATE turn) { return turn >= IMG_ROTATE_NO && turn <= IMG_ROTATE_LEFT; }
constexpr bool IsSideways(tagIMG_ROTATE turn) { return turn == IMG_ROTATE_RIGHT || turn == IMG_ROTATE_LEFT; }

/// How the source is walked to get the lines of the turned image.
struct Walk {
    bool byColumns;       ///< each line is a column of the source, not a row
    bool linesBackward;   ///< from the last row or column to the first
    bool pixelsBackward;  ///< each row from the right, each column from the bottom
};

// A right turn takes the columns from left to right, each from the bottom up; a left turn takes
// them from right to left, each from the top down. Half a turn goes backward both ways along the
// rows.
constexpr Walk WalkFor(tagIMG_ROTATE rotation) {
    const tagIMG_ROTATE turn = WithoutMirror(rotation);
    Walk walk = {.byColumns = IsSideways(turn),
                 .linesBackward = turn == IMG_ROTATE_DOWN || turn == IMG_ROTATE_LEFT,
                 .pixelsBackward = turn == IMG_ROTATE_DOWN || turn == IMG_ROTATE_RIGHT};
    bool& rightToLeft = walk.byColumns ? walk.linesBackward : walk.pixelsBackward;
    // Mirroring comes before the turn and reverses the source's horizontal direction: the pixels
    // in a walk by rows, the order of lines in a walk by columns. Toggling lets it cancel a
    // reversal, so a mirrored half turn only takes the rows from the bottom up.
    rightToLeft ^= IsMirrored(rotation);
    return walk;
}

/// A rectangle whose first and last line are exchanged asks for the lines in the opposite order.
void Normalize(RECT& area, Walk& walk) {
    int& first = walk.byColumns ? area.left : area.top;
    int& end = walk.byColumns ? area.right : area.bottom;
    if (end >= first) return;
    std::swap(first, end);
    // Top 20 and bottom 10 become rows 10 to 19, read from 19 down. Under half a turn, which is
    // backward already, they are read forward.
    walk.linesBackward = !walk.linesBackward;
}

// Mirroring both ways equals half a turn and works in the existing bitmap, with no second image.
int TurnUpsideDown(CImage& image) { return image.FlipHorizontal() && image.FlipVertical(); }

// Mirrored turns are left out of the image's rotation count, but the zones follow every kind of
// turn.
void RecordTurn(CImage& image, tagIMG_ROTATE rotation) {
    if (!IsMirrored(rotation)) {
        if (rotation == IMG_ROTATE_RIGHT) Trace(" - ImageRotate(RIGHT)\n");
        if (rotation == IMG_ROTATE_DOWN) Trace(" - ImageRotate(DOWN)\n");
        if (rotation == IMG_ROTATE_LEFT) Trace(" - ImageRotate(LEFT)\n");
        image.AdjustRotation(rotation - IMG_ROTATE_NO);
    }
    image.RotateZones(rotation);
}

void ForgetOldOrientation(CImage& image) {
    image.SetPdfInfo(nullptr);
    image.SetPreprocFlags(PREPROC_ORIENTATION_MASK, 0);
}

}  // namespace

struct __attribute__((visibility("hidden"))) CImage::RotatedLineReader {
public:
    // The order of the members matters. `bitmap_` comes first because the depth is read from it
    // after the parameter has been moved away, and `block_` comes after the values that
    // LineBytes() uses.
    RotatedLineReader(LockedBitmap bitmap, const RECT& area, Walk walk, bool swapRedBlue)
        : bitmap_(std::move(bitmap)),
          area_(area),
          walk_(walk),
          depth_(bitmap_.Image().BitsPerPixel()),
          swapRedBlue_(swapRedBlue && depth_ == 24),
          lines_(walk.byColumns ? tav::Width(area) : tav::Height(area)),
          pixels_(walk.byColumns ? tav::Height(area) : tav::Width(area)),
          block_(walk.byColumns && depth_ == 1 ? 8 * static_cast<std::size_t>(LineBytes()) : 0) {}

    int LineBytes() const { return BytesForBits(int64_t{pixels_} * depth_); }
    bool AtEnd() const { return linesRead_ == lines_; }

    // Does not check for the end, so callers must: LineRead() asks AtEnd(), and RotateImageArea()
    // reads exactly as many lines as the area gives.
    void Read(BYTE* line) {
        // Five lines read backward come as 4, 3, 2, 1, 0.
        const int index = walk_.linesBackward ? lines_ - 1 - linesRead_ : linesRead_;
        ++linesRead_;
        walk_.byColumns ? ReadColumn(line, area_.left + index) : ReadRow(line, area_.top + index);
        if (swapRedBlue_) SwapRB24(line, line, pixels_);
    }

private:
    void ReadRow(BYTE* line, int y) const {
        if (walk_.pixelsBackward) return ReverseLine(line, bitmap_.Row(y), area_.left, pixels_, depth_);
        CopyBits(line, bitmap_.Row(y), area_.left * depth_, pixels_ * depth_);
    }

    void ReadColumn(BYTE* line, int x) {
        const BYTE* const start = bitmap_.Row(walk_.pixelsBackward ? area_.bottom - 1 : area_.top);
        // Starting at the bottom row with a negative stride reads a column upward, so the column
        // kernels need no direction of their own.
        const std::ptrdiff_t stride = walk_.pixelsBackward ? -bitmap_.Stride() : bitmap_.Stride();
        if (depth_ == 4) return ReadColumn4(line, start, stride, x, pixels_);
        if (depth_ == 8) return ReadColumn8(line, start, stride, x, pixels_);
        if (depth_ == 24) return ReadColumn24(line, start, stride, x, pixels_);
        if (std::exchange(blockColumn_, x / 8) != x / 8)
            Transpose8(block_.data(), LineBytes(), start + blockColumn_, stride, pixels_);
        std::memcpy(line, block_.data() + static_cast<std::size_t>(x % 8) * LineBytes(), LineBytes());
    }

    LockedBitmap bitmap_;
    RECT area_;
    Walk walk_;
    int depth_;
    bool swapRedBlue_;
    int lines_;
    int pixels_;
    int linesRead_ = 0;
    std::vector<BYTE> block_;  ///< the eight columns of one byte of a 1-bit image, as lines
    int blockColumn_ = -1;
};

CImage::RotatedLineReader* CImage::StartRead(const RECT* rect, WORD* lineBytes, tagIMG_ROTATE rotation,
                                             int swapRedBlue) try {
    Walk walk = WalkFor(rotation);
    RECT area = rect ? *rect : Bounds();
    // Done before validation, so that a rectangle with exchanged lines is checked in its ordered
    // form. For an unknown turn the walk has no meaning, and the area is left alone.
    if (IsTurn(WithoutMirror(rotation))) Normalize(area, walk);
    if (!RectValidate(&area)) return nullptr;
    if (!IsTurn(WithoutMirror(rotation))) return FailWithNull(TAV_ERR_ARGUMENT);
    // Rows read forward are merely copied as bits, which works at any depth; the other walks need
    // a kernel for the depth.
    if ((walk.byColumns || walk.pixelsBackward) && !IsCommonDepth(BitsPerPixel()))
        return FailWithNull(TAV_ERR_IMG_DEPTH);

    LockedBitmap bitmap(*this);
    if (!bitmap) return nullptr;
    auto reader = std::make_unique<RotatedLineReader>(std::move(bitmap), area, walk, swapRedBlue);
    if (lineBytes) {
        // A line of more than 65535 bytes does not fit the caller's variable, so the start fails
        // instead of reporting a cut-off size.
        if (!std::in_range<WORD>(reader->LineBytes())) return FailWithNull(TAV_ERR_ARGUMENT);
        *lineBytes = reader->LineBytes();
    }
    // The stream is counted once nothing more can fail, so each counted reader has reached a
    // caller, who must end it with StopRead().
    const SectionLock lock(TAV_SECTION_BITMAPS);
    ++openStreams_;
    return reader.release();
} catch (const std::bad_alloc&) {
    return FailWithNull(TAV_ERR_MEMORY);
}

int CImage::LineRead(RotatedLineReader* reader, BYTE* line) {
    if (!reader) return SetImgErrorCode(TAV_ERR_IMG_HANDLE);
    if (reader->AtEnd()) return SetImgErrorCode(TAV_ERR_IMG_NO_MORE);
    reader->Read(line);
    return reader->LineBytes();
}

int CImage::StopRead(RotatedLineReader* reader) {
    if (!reader) return SetImgErrorCode(TAV_ERR_IMG_HANDLE);
    // Deleting the reader also destroys the LockedBitmap it owns, before the stream is closed.
    delete reader;
    CloseStream(false);
    return 1;
}

int CImage::RotateImageArea(CImage* source, const RECT* rect, tagIMG_ROTATE rotation) {
    if (rotation == IMG_ROTATE_NO) return GetImageArea(source, rect, nullptr, IMG_STRETCH_DELETE);
    if (!CanFillFrom(*this, source)) return SetImgErrorCode(TAV_ERR_ARGUMENT);
    const RECT area = rect ? *rect : source->Bounds();
    if (!source->RectValidate(&area)) return 0;
    if (!IsTurn(WithoutMirror(rotation))) return SetImgErrorCode(TAV_ERR_ARGUMENT);

    // A sideways turn exchanges the resolutions along with the sizes: 300 by 200 dpi becomes 200
    // by 300.
    const auto turned = [&](SIZE size) { return IsSideways(WithoutMirror(rotation)) ? SIZE{size.cy, size.cx} : size; };
    if (!Create(turned(SizeOf(area)), turned(source->Resolution()), source->BitsPerPixel())) return 0;
    if (source->IsPalette() && !SetPalette(source->GetPaletteAddress())) return 0;

    // Locals are destroyed in reverse order, so on a failure the target's lock and the reader are
    // gone before Free() runs. Keep this declared ahead of both.
    ScopeExit discard([this] { Free(); });
    RotatedLineReader* const reader = source->StartRead(&area, nullptr, rotation, DifferInByteOrder(*this, *source));
    if (!reader) return 0;
    const ScopeExit stop([&] { source->StopRead(reader); });
    const LockedBitmap target(*this);
    if (!target) return 0;
    for (int y = 0; y < Height(); ++y) reader->Read(target.Row(y));
    discard.Dismiss();
    return 1;
}

int ImageRotate(CImage* image, tagIMG_ROTATE rotation) {
    if (rotation == IMG_ROTATE_NO) return 1;
    if (rotation == IMG_ROTATE_DOWN) {
        const int result = TurnUpsideDown(*image);
        if (result) RecordTurn(*image, rotation);
        ForgetOldOrientation(*image);
        return result;
    }

    // The other turns replace the bitmap, which would leave lock holders with stale addresses.
    // Half a turn keeps it and so needs no such test.
    if (image->GetLockCounter() != 0) return SetImgErrorCode(TAV_ERR_IMG_LOCKED);
    const std::unique_ptr<CImage> turned(image->ImageConstructor(0));
    if (!turned) return SetImgErrorCode(TAV_ERR_MEMORY);
    if (!turned->RotateImageArea(image, nullptr, rotation)) return 0;
    RecordTurn(*image, rotation);
    ForgetOldOrientation(*image);
    return image->AttachBitmap(*turned);
}

// `width` and `height` are those of the image before the turn. In an image of 100 by 50, the
// rectangle 10, 5, 30, 20 turned right becomes 30, 10, 45, 30.
void RotateRect(int width, int height, RECT* rect, tagIMG_ROTATE rotation) {
    RECT r = *rect;
    // Mirrored first and turned afterwards, the same order as in WalkFor(), so that rectangles and
    // pixels stay together.
    if (IsMirrored(rotation)) r = {width - r.right, r.top, width - r.left, r.bottom};
    switch (WithoutMirror(rotation)) {
        case IMG_ROTATE_NO:
            *rect = r;
            break;
        case IMG_ROTATE_RIGHT:
            *rect = {height - r.bottom, r.left, height - r.top, r.right};
            break;
        case IMG_ROTATE_DOWN:
            *rect = {width - r.right, height - r.bottom, width - r.left, height - r.top};
            break;
        case IMG_ROTATE_LEFT:
            *rect = {r.top, width - r.right, r.bottom, width - r.left};
            break;
        // An unknown turn leaves the rectangle wholly unchanged, since the mirrored form exists
        // only in the copy.
        default:
            break;
    }
}

// Copying a rectangle from one image into another, scaled by sampling, repeating or merging pixels.
#include <algorithm>
#include <cstring>
#include <tav/locked_bitmap.hpp>

#include "image/page/image_support.h"
#include "image/raster/bit_lines.h"
#include "image/raster/depth_lines.h"
#include "image/scaling/axis_map.h"
#include "image/scaling/stretch_lines.h"
#include "image/storage/row_source.h"

using namespace tav;

namespace {

constexpr WORD kFullWhite = 255;

// One shrinking axis is enough, even if the other one grows.
bool Shrinks(SIZE from, SIZE to) { return to.cx < from.cx || to.cy < from.cy; }

int ScaledResolution(int dpi, int from, int to) {
    // Rounds to the nearest value and never falls below 1: 300 dpi scaled from 1000 to 333 pixels
    // gives 100400 / 1000 = 100. The product is formed in 64 bits.
    return static_cast<int>(std::clamp<int64_t>((int64_t{to} * dpi + from / 2) / from, 1, INT32_MAX));
}

// Palette pictures are averaged as colours, because the mean of two palette indices says nothing
// about the colour between them.
WORD AveragedDepth(const CImage& source) { return source.BitsPerPixel() == 24 || source.IsPalette() ? 24 : 8; }

/// Brings source lines to the width of the target and stores them there.
class LineScaler {
public:
    /// The mode is IMG_STRETCH_DELETE unless the depth is 1.
    LineScaler(const RECT& from, const RECT& to, int depth, tagIMG_STRETCHMODE mode, bool swapsBytes)
        : columns_(from.left, Width(from), Width(to)),
          from_(from),
          to_(to),
          depth_(depth),
          mode_(mode),
          swapsBytes_(swapsBytes),
          scaled_(BytesForBits(Width(to) * depth)),
          merged_(mode == IMG_STRETCH_DELETE ? 0 : BytesForBits(from.right)) {}

    /// The one line that stands for the source rows of target row `y`.
    template <typename Rows>
    const BYTE* Gather(Rows& source, const AxisMap& rows, int y) {
        // Sampling returns the source's own row without a copy; the merging modes return the
        // buffer `merged_`.
        if (mode_ == IMG_STRETCH_DELETE) return source.Row(rows.Sample(y));
        const auto merge = mode_ == IMG_STRETCH_AND ? AndLine : OrLine;
        // The merged line keeps the byte positions of the source, so Scale can use `from_.left` on
        // either kind of line. For columns 20 to 50, bytes 2 to 6 are merged and the two before
        // them are left alone.
        const int first = from_.left / 8;
        const int bytes = static_cast<int>(merged_.size()) - first;
        // The start value is neutral for the operation: all ones for AND, all zeros for OR.
        std::memset(&merged_[first], mode_ == IMG_STRETCH_AND ? 0xFF : 0x00, bytes);
        for (int row = rows.Begin(y); row < rows.End(y); ++row) merge(&merged_[first], source.Row(row) + first, bytes);
        return merged_.data();
    }

    void Scale(const BYTE* line) {
        // Equal widths need only a shift of bits, which also serves depths that the stretching
        // kernels are not asked to handle.
        if (Width(from_) == Width(to_)) {
            CopyBits(scaled_.data(), line, from_.left * depth_, Width(to_) * depth_);
        } else if (mode_ != IMG_STRETCH_DELETE && columns_.Reduces()) {
            // A merging mode can also arrive with a wider target, when only the height shrinks.
            // The columns then repeat pixels in StretchLine instead.
            StretchBitsMerged(scaled_.data(), line, columns_, mode_ == IMG_STRETCH_AND);
        } else {
            StretchLine(scaled_.data(), line, columns_, depth_);
        }
        // The swap works on the scaled copy, so the source row keeps its byte order.
        if (swapsBytes_) SwapRB24(scaled_.data(), scaled_.data(), Width(to_));
    }

    /// Stores the line that was scaled last.
    void Store(BYTE* row) const { CopyBitsAt(row, to_.left * depth_, scaled_.data(), 0, Width(to_) * depth_); }

private:
    AxisMap columns_;
    RECT from_;
    RECT to_;
    int depth_;
    tagIMG_STRETCHMODE mode_;
    bool swapsBytes_;
    std::vector<BYTE> scaled_;
    // Empty when sampling; otherwise it reaches from the start of the source row to the right edge
    // of the area.
    std::vector<BYTE> merged_;
};

}  // namespace

int CImage::GetImageArea(CImage* source, const RECT* rect, const SIZE* size, tagIMG_STRETCHMODE mode) {
    if (!CanFillFrom(*this, source)) return SetImgErrorCode(TAV_ERR_ARGUMENT);
    const RECT area = rect ? *rect : source->Bounds();
    if (!source->RectValidate(&area)) return 0;
    const SIZE from = SizeOf(area);
    const SIZE to = size ? *size : from;
    if (to.cx < 1 || to.cy < 1) return SetImgErrorCode(TAV_ERR_ARGUMENT);

    // Averaging needs a real reduction and a common depth. Otherwise IMG_STRETCH_GRAY falls back
    // to sampling in the last line of this method.
    const bool averages = mode == IMG_STRETCH_GRAY && Shrinks(from, to) && IsCommonDepth(source->BitsPerPixel());
    const SIZE dpi = {ScaledResolution(source->XResolution(), from.cx, to.cx),
                      ScaledResolution(source->YResolution(), from.cy, to.cy)};
    // The new bitmap must exist before Bounds() below can describe the whole target.
    if (!Create(to, dpi, averages ? AveragedDepth(*source) : source->BitsPerPixel())) return 0;
    if (BitsPerPixel() == 8 && !SetPalette(source->GetPaletteAddress())) return 0;

    const RECT whole = Bounds();
    if (averages) return Scale2Gray(&whole, source, &area, kFullWhite);
    return CopyRect(&whole, source, &area, mode == IMG_STRETCH_GRAY ? IMG_STRETCH_DELETE : mode);
}

int CImage::CopyRect(const RECT* rect, CImage* source, const RECT* sourceRect, tagIMG_STRETCHMODE mode) try {
    if (!source) return SetImgErrorCode(TAV_ERR_ARGUMENT);
    const LockedBitmap target(*this);
    if (!target) return 0;
    const int depth = BitsPerPixel();
    if (source->BitsPerPixel() != depth) return SetImgErrorCode(TAV_ERR_IMG_DEPTH);
    const RECT from = sourceRect ? *sourceRect : source->Bounds();
    const RECT to = rect ? *rect : Bounds();
    if (!source->RectValidate(&from) || !RectValidate(&to)) return 0;
    // Averaging may change the depth, while this method requires equal depths; GetImageArea passes
    // such requests to Scale2Gray.
    if (mode == IMG_STRETCH_GRAY) return SetImgErrorCode(TAV_ERR_ARGUMENT);
    // Other depths can be copied at their own size, but not scaled.
    if (SizeOf(from) != SizeOf(to) && !IsCommonDepth(depth)) return SetImgErrorCode(TAV_ERR_IMG_DEPTH);

    RowSource sourceRows(*source);
    if (!sourceRows) return 0;
    // Merging has a meaning only for 1-bit pictures that shrink. In other cases the scaler gets
    // IMG_STRETCH_DELETE, as its constructor requires.
    const bool merges =
        (mode == IMG_STRETCH_OR || mode == IMG_STRETCH_AND) && depth == 1 && Shrinks(SizeOf(from), SizeOf(to));
    LineScaler scaler(from, to, depth, merges ? mode : IMG_STRETCH_DELETE,
                      depth == 24 && DifferInByteOrder(*this, *source));
    const AxisMap rows(from.top, tav::Height(from), tav::Height(to));
    for (int y = 0; y < rows.TargetCount(); ++y) {
        // In an enlargement, neighbouring target rows share a source row, and the line still held
        // by the scaler is stored again. Two rows enlarged to five start at 0, 0, 0, 1, 1, so two
        // lines are scaled and five stored. In a reduction the starts always increase, and nothing
        // repeats.
        const bool repeats = y > 0 && rows.Begin(y) == rows.Begin(y - 1);
        if (!repeats) scaler.Scale(scaler.Gather(sourceRows, rows, y));
        scaler.Store(target.Row(to.top + y));
    }

    DWORD inherited = PREPROC_PDF_PAGE;
    if (depth == 1) inherited |= kDespeckleFlags;
    // The inversion findings are passed on only if the whole source was copied, not a part of it.
    if (from == source->Bounds()) inherited |= PREPROC_INVERSION_MASK;
    InheritFindings(*this, *source, inherited);
    return 1;
} catch (const std::bad_alloc&) {
    return SetImgErrorCode(TAV_ERR_MEMORY);
}

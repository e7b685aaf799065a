/*
 * Shears a bitmap in place, by whole pixels. ShearColumns gathers columns into bands and moves
 * those left and right of the middle in opposite directions, while ShearRows shifts each row by
 * its own amount through a padded copy. Both return the places where the shift changes, with the
 * start of the area first, and the seam repair relies on that order.
 */
#include "preprocess/deskew/shears.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "image/raster/bit_lines.h"

namespace tav {
namespace {

void MergeBits(BYTE& target, BYTE source, BYTE mask) { target = (target & ~mask) | (source & mask); }

/// Neighbouring columns that move by the same number of rows.
class ColumnBand {
public:
    // Bits 10 to 20, an endBit of 21, give bytes 1 and 2 with masks 0x3F and 0xF8. The band must
    // not be empty, which addBand sees to.
    ColumnBand(int firstBit, int endBit, int rows)
        : first_(firstBit >> 3),
          last_((endBit - 1) >> 3),
          firstMask_(0xFF >> (firstBit & 7)),
          lastMask_(0xFF00 >> (((endBit - 1) & 7) + 1)),
          rows_(rows) {
        // Within one byte, both masks become their overlap, so that the second merge in Copy
        // repeats the first and spares the neighbouring bands.
        if (first_ == last_) firstMask_ = lastMask_ = firstMask_ & lastMask_;
    }

    int Rows() const { return rows_; }

    void Copy(BYTE* target, const BYTE* source) const {
        MergeBits(target[first_], source[first_], firstMask_);
        if (last_ - first_ > 1) std::memcpy(target + first_ + 1, source + first_ + 1, last_ - first_ - 1);
        MergeBits(target[last_], source[last_], lastMask_);
    }

private:
    int first_, last_;
    BYTE firstMask_, lastMask_;
    int rows_;
};

/// Moves the bands down for a `direction` of 1 and up for -1. Each row is read before it is overwritten.
void ShiftColumnBands(const ShearArea& area, std::span<const ColumnBand> bands, int direction) {
    const LockedBitmap& bitmap = area.bitmap;
    const std::vector<BYTE> blank(bitmap.LineSize(), area.fill);
    const int height = bitmap.Height();
    for (int done = 0; done < height; ++done) {
        const int y = direction > 0 ? height - 1 - done : done;
        for (const ColumnBand& band : bands) {
            // With a height of 10 and 3 rows down, row 9 takes row 6, and rows 2 to 0 have no
            // source and take the fill.
            const bool hasSource = done + band.Rows() < height;
            band.Copy(bitmap.Row(y), hasSource ? bitmap.Row(y - direction * band.Rows()) : blank.data());
        }
    }
}

/// Shifts rows of `bits` bits, through a copy that has the fill on both sides.
class RowShifter {
public:
    RowShifter(int bits, BYTE fill)
        : bits_(bits), bytes_(BytesForBits(bits)), fill_(fill), padded_(3 * static_cast<std::size_t>(bytes_), fill) {}

    /// To the right for a positive shift.
    void ShiftRowBits(BYTE* row, int64_t shift) {
        if (shift == 0) return;
        // Only the middle third is rewritten for each row. The outer thirds keep the fill that
        // shifts into view.
        BYTE* const copy = padded_.data() + bytes_;
        std::memcpy(copy, row, bytes_);
        // The bits past the width are undefined, and must not come into the page.
        if (bits_ & 7) MergeBits(copy[bytes_ - 1], fill_, 0xFF >> (bits_ & 7));
        const int64_t margin = int64_t{8} * bytes_;
        // With 3 bytes and a shift of 5, reading starts at bit 19, so five fill bits come before
        // the row. The clamp keeps the read inside the buffer; a shift beyond the margin leaves
        // only fill.
        CopyBits(row, padded_.data(), margin - std::clamp(shift, -margin, margin), bits_);
    }

private:
    int bits_, bytes_;
    BYTE fill_;
    std::vector<BYTE> padded_;
};

}  // namespace

int ShearMiddle(int width, int bitsPerPixel) {
    if (bitsPerPixel >= 8) return (width + 1) / 2;
    // Below 8 bits per pixel the middle falls on a byte boundary: a width of 100 at 1 bit has 13
    // bytes, and the middle is 56.
    return (BytesForBits(width * bitsPerPixel) + 1) / 2 * 8 / bitsPerPixel;
}

// The drop must not be zero, as it divides the run.
Seams ShearColumns(const ShearArea& area, Slope slope) {
    const int depth = area.bitmap.Image().BitsPerPixel();
    const int half = ShearMiddle(area.right - area.left, depth);
    const int middle = area.left + half;

    std::vector<ColumnBand> leftBands, rightBands;
    const auto addBand = [&](std::vector<ColumnBand>& bands, int left, int right, int rows) {
        right = std::min(right, area.right);
        if (left < right && rows > 0) bands.emplace_back(left * depth, right * depth, rows);
    };
    Seams seams;
    for (int band = 0, inner = 0; inner < half; ++band) {
        // Each edge is computed from the middle, so rounding does not add up. A run of 1000 and a
        // drop of 30 give edges at 33, 66 and 100. The right bands move by 0, 1 and 2 rows and the
        // left ones by 1, 2 and 3, so the middle is a seam too.
        const int outer = std::min<int64_t>((band + 1) * slope.run / std::abs(slope.drop), half);
        addBand(rightBands, middle + inner, middle + outer, band);
        addBand(leftBands, middle - outer, middle - inner, band + 1);
        seams.insert(seams.end(), {middle + inner, middle - outer});
        inner = outer;
    }
    std::ranges::sort(seams);

    const int leftDirection = slope.drop >= 0 ? 1 : -1;
    ShiftColumnBands(area, leftBands, leftDirection);
    ShiftColumnBands(area, rightBands, -leftDirection);
    return seams;
}

Seams ShearRows(const ShearArea& area, Slope slope) {
    const int depth = area.bitmap.Image().BitsPerPixel();
    const int height = area.bitmap.Height();
    const int64_t shear = slope.RowShear();
    // Half of the whole shift is taken off at the top, so that the rows near the middle stay in
    // place.
    const int64_t topShift = -height * shear / (2 * slope.run);

    RowShifter shifter((area.right - area.left) * depth, area.fill);
    Seams seams = {0};
    int64_t previousShift = topShift;
    for (int y = 0; y < height; ++y) {
        const int64_t shift = topShift + y * shear / slope.run;
        // RowShear is at most half of the run, so neighbouring rows differ by one pixel at most.
        // With a shear of 30 per 1000, the first step comes at row 34.
        if (shift != previousShift) seams.push_back(y);
        previousShift = shift;
        shifter.ShiftRowBits(area.bitmap.Row(y) + area.left * depth / 8, shift * depth);
    }
    return seams;
}

}  // namespace tav

#include "preprocess/deskew/interpolated_shear.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tav/locked_bitmap.hpp>
#include <vector>

#include "preprocess/operations/operation_support.h"

namespace tav {
namespace {

constexpr int kWeightBits = 16;
/// The pixel at the uncovered edge is blended with this, whatever the fill.
constexpr BYTE kWhite = 255;

/// The distance that a row or column moves.
struct Shift {
    /// Of the line `index` out of `count`, when each moves `rate` further than the one before and the middle one stays.
    Shift(int index, int count, double rate) {
        const double distance = index * rate - count * rate / 2;
        direction = distance >= 0 ? 1 : -1;
        whole = static_cast<int>(std::abs(distance));
        fraction = static_cast<uint16_t>((std::abs(distance) - whole) * (1 << kWeightBits));
    }

    int direction;
    int whole;
    uint16_t fraction;  ///< the weight of the pixel that is one further away
};

BYTE Blend(BYTE near, BYTE far, uint16_t fraction) { return near + ((far - near) * fraction >> kWeightBits); }

class Shearer {
public:
    Shearer(const LockedBitmap& bitmap, BYTE fill)
        : bitmap_(bitmap),
          channels_(bitmap.Image().BitsPerPixel() / 8),
          rowBytes_(bitmap.Width() * channels_),
          fill_(fill),
          row_(rowBytes_ + 2 * channels_, kWhite),
          whiteRow_(rowBytes_, kWhite),
          fractions_(rowBytes_) {
        bands_.reserve(bitmap.Width());
    }

    void ShiftRows(double rate) {
        for (int y = 0; y < bitmap_.Height(); ++y) ShiftRowInterp(bitmap_.Row(y), Shift(y, bitmap_.Height(), rate));
    }

    /// Works along the rows, which is far quicker than down each column.
    void ShiftColumns(double rate) {
        for (const int direction : {1, -1}) {
            FindBands(rate, direction);
            for (int done = 0; done < bitmap_.Height(); ++done)
                for (const Band& band : bands_) ShiftColumnInterp(band, direction, done);
        }
    }

private:
    /// The bytes of neighbouring columns whose shifts differ only in their fractions.
    struct Band {
        int begin, end;
        int whole;
    };

    void ShiftRowInterp(BYTE* row, Shift shift) {
        BYTE* const copy = row_.data() + channels_;
        std::memcpy(copy, row, rowBytes_);
        const int uncovered = std::min(shift.whole, bitmap_.Width()) * channels_;
        const int kept = rowBytes_ - uncovered;
        const bool rightwards = shift.direction > 0;
        std::memset(rightwards ? row : row + kept, fill_, uncovered);

        BYTE* const target = rightwards ? row + uncovered : row;
        const BYTE* const near = rightwards ? copy : copy + uncovered;
        const BYTE* const far = near - shift.direction * channels_;
        for (int i = 0; i < kept; ++i) target[i] = Blend(near[i], far[i], shift.fraction);
    }

    void FindBands(double rate, int direction) {
        bands_.clear();
        for (int x = 0; x < bitmap_.Width(); ++x) {
            const Shift shift(x, bitmap_.Width(), rate);
            if (shift.direction != direction) continue;
            const int begin = x * channels_;
            std::fill_n(&fractions_[begin], channels_, shift.fraction);
            if (bands_.empty() || bands_.back().whole != shift.whole) bands_.push_back({begin, begin, shift.whole});
            bands_.back().end = begin + channels_;
        }
    }

    /// Rows are `done` from the edge that the band moves towards, so each is read before it is overwritten.
    void ShiftColumnInterp(Band band, int direction, int done) {
        const int height = bitmap_.Height();
        const auto rowAt = [&](int n) { return bitmap_.Row(direction > 0 ? height - 1 - n : n); };
        BYTE* const target = rowAt(done);
        const int source = done + band.whole;
        if (source >= height) {
            std::fill(target + band.begin, target + band.end, fill_);
            return;
        }
        const BYTE* const near = rowAt(source);
        const BYTE* const far = source + 1 < height ? rowAt(source + 1) : whiteRow_.data();
        const uint16_t* const fractions = fractions_.data();
        for (int i = band.begin; i < band.end; ++i) target[i] = Blend(near[i], far[i], fractions[i]);
    }

    const LockedBitmap& bitmap_;
    const int channels_;
    const int rowBytes_;
    const BYTE fill_;
    std::vector<BYTE> row_;  ///< a copy of a row between two white pixels
    std::vector<BYTE> whiteRow_;
    std::vector<uint16_t> fractions_;  ///< for each byte of a row
    std::vector<Band> bands_;
};

void Turn(Shearer shearer, double tangent) {
    const double rise = -tangent;
    if (std::abs(rise) < kThreeShearTangent) {
        shearer.ShiftColumns(rise);
        shearer.ShiftRows(-rise / (rise * rise + 1));
        return;
    }
    const double cosine = 1 / std::sqrt(rise * rise + 1), sine = rise * cosine;
    shearer.ShiftRows((cosine - 1) / sine);
    shearer.ShiftColumns(sine);
    shearer.ShiftRows((cosine - 1) / sine);
}

}  // namespace

tagTAVERR InterpolatedShear(CImage& image, double tangent) {
    const LockedBitmap bitmap(image);
    if (!bitmap) return GetImgErrorCode();
    if (tangent == 0) return TAV_OK;
    return CatchOutOfMemory([&] {
        Turn(Shearer(bitmap, ImgGetDeskewPadding(&image)), tangent);
        DiscardBinImage(image);
        return TAV_OK;
    });
}

}  // namespace tav

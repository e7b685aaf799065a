/*
 * Undoes the filter of a PNG row in place and then writes its pixels out in the bitmap's form.
 * RemoveFilter adds to each byte a prediction made from its neighbours to the left, above and
 * above left. The predictors are types, so AddPredictions builds separate loops for each. Rows
 * must be unfiltered from the top down, because the row above has to be finished first.
 * ReducePixels only reads the row, which can therefore still serve as the row above the next one.
 */
#include "imagefile/png/png_rows.h"

#include <cstdlib>
#include <cstring>

#include "imagefile/png/png_error.h"

namespace tav::png {
namespace {

constexpr int kOpaque = 255;

// The predictors work on int for single bytes and on vectors of 16-bit lanes for whole pixels, so
// their code keeps to operators that both have.
struct SubPredictor {
    template <typename Sample>
    static Sample Predict(Sample left, Sample, Sample) {
        return left;
    }
};

struct AveragePredictor {
    template <typename Sample>
    static Sample Predict(Sample left, Sample above, Sample) {
        // The sum can reach 255 + 255 = 510, so Sample has to be wider than a byte.
        return (left + above) >> 1;
    }
};

/// The neighbour nearest to left + above - aboveLeft; ties go to left, then above.
struct PaethPredictor {
    template <typename Sample>
    static Sample Predict(Sample left, Sample above, Sample aboveLeft) {
        // On vectors the comparison gives a mask and the choice is made lane by lane, which a
        // branch could not do.
        const auto magnitude = [](Sample value) { return value > -value ? value : -value; };
        // The estimate itself cancels out: its distance from left is |above - aboveLeft|. With
        // left 10, above 20 and aboveLeft 12 the distances are 8, 2 and 6, so above is taken.
        const Sample offLeft = magnitude(above - aboveLeft);
        const Sample offAbove = magnitude(left - aboveLeft);
        const Sample offAboveLeft = magnitude(left + above - aboveLeft - aboveLeft);
        const Sample offOthers = offAbove <= offAboveLeft ? offAbove : offAboveLeft;
        const Sample other = offAbove <= offAboveLeft ? above : aboveLeft;
        return offLeft <= offOthers ? left : other;
    }
};

/// Each byte depends on the one before, which therefore stays in a register.
template <typename Predictor>
void AddPredictionsToBytes(std::span<uint8_t> row, const uint8_t* rowAbove) {
    // Pixels before the start of the row count as zero.
    int left = 0;
    int aboveLeft = 0;
    for (uint8_t& byte : row) {
        const int above = *rowAbove++;
        // The cast wraps modulo 256, as the filter demands: 200 + 100 gives 44. The wrapped value
        // is also the next byte's left.
        left = byte = static_cast<uint8_t>(byte + Predictor::Predict(left, above, aboveLeft));
        aboveLeft = above;
    }
}

/// The bytes of a pixel are independent of each other, so they are worked on side by side.
template <typename Predictor>
void AddPredictionsToPixels(std::span<uint8_t> row, const uint8_t* rowAbove, size_t pixelBytes) {
    using Bytes = uint8_t __attribute__((vector_size(kLargestPixelBytes)));
    using Samples = int16_t __attribute__((vector_size(2 * kLargestPixelBytes)));
    const auto load = [](const uint8_t* from) {
        Bytes bytes;
        std::memcpy(&bytes, from, sizeof bytes);
        return __builtin_convertvector(bytes, Samples);
    };

    Samples left{};
    Samples aboveLeft{};
    Samples filtered = load(row.data());
    for (size_t at = 0; at < row.size(); at += pixelBytes) {
        const Samples above = load(rowAbove + at);
        // The mask does the wrapping to a byte that the wider lanes would not do, and keeps the
        // next prediction within range.
        left = (filtered + Predictor::Predict(left, above, aboveLeft)) & 0xFF;
        aboveLeft = above;
        // After the last pixel this load lies wholly beyond the row, which is why readable bytes
        // must follow it.
        filtered = load(row.data() + at + pixelBytes);
        const Bytes pixel = __builtin_convertvector(left, Bytes);
        // Only the lanes of this pixel are stored; the rest belong to later pixels, whose left
        // neighbour was not yet known.
        for (size_t i = 0; i < pixelBytes; ++i) row[at + i] = pixel[i];
    }
}

template <typename Predictor>
void AddPredictions(std::span<uint8_t> row, const uint8_t* above, size_t pixelBytes) {
    // The common sizes are spelled out so that each gets a loop of its own.
    switch (pixelBytes) {
        case 1:
            return AddPredictionsToBytes<Predictor>(row, above);
        case 3:
            return AddPredictionsToPixels<Predictor>(row, above, 3);
        case 4:
            return AddPredictionsToPixels<Predictor>(row, above, 4);
        default:
            return AddPredictionsToPixels<Predictor>(row, above, pixelBytes);
    }
}

// Samples lie in a byte from the high bits down. At depth 2 the byte 0x1B is shifted by 6, 4, 2
// and 0 and gives 0, 1, 2 and 3, stored unscaled.
void UnpackSamples(const uint8_t* row, int depth, size_t count, uint8_t* out, size_t step) {
    const int mask = (1 << depth) - 1;
    for (size_t bit = 0; count > 0; --count, bit += depth, out += step)
        *out = static_cast<uint8_t>(row[bit / 8] >> (8 - depth - bit % 8) & mask);
}

template <int kColors, bool kHasAlpha>
void ReduceSamples(const uint8_t* row, size_t sampleBytes, Background background, size_t count, uint8_t* out,
                   size_t step) {
    for (; count > 0; --count, row += (kColors + kHasAlpha) * sampleBytes, out += kColors * step) {
        const unsigned alpha = kHasAlpha ? row[kColors * sampleBytes] : kOpaque;
        for (int color = 0; color < kColors; ++color) {
            const unsigned sample = row[color * sampleBytes];
            // Colors are written in reverse, so red lands in out[2]. Sample 200 with alpha 51 over
            // background 100 gives (10200 + 20400) / 255 = 120.
            out[kColors - 1 - color] =
                kHasAlpha ? (sample * alpha + background[color] * (kOpaque - alpha)) / kOpaque : sample;
        }
    }
}

}  // namespace

void RemoveFilter(Filter filter, std::span<uint8_t> row, const uint8_t* above, size_t pixelBytes) {
    switch (filter) {
        case Filter::kNone:
            return;
        case Filter::kSub:
            return AddPredictions<SubPredictor>(row, above, pixelBytes);
        case Filter::kUp:
            // The byte above is all that this filter needs, so the pixel size plays no part.
            for (uint8_t& byte : row) byte += *above++;
            return;
        case Filter::kAverage:
            return AddPredictions<AveragePredictor>(row, above, pixelBytes);
        case Filter::kPaeth:
            return AddPredictions<PaethPredictor>(row, above, pixelBytes);
    }
    // Each case returns, so only a value outside the enumerated filters gets here.
    throw EPngError("Invalid Filter Method");
}

void ReducePixels(const Header& header, const Background& background, const uint8_t* row, size_t count, uint8_t* out,
                  size_t step) {
    // PNG allows depths below 8 only for gray and palette images, so there is one sample per pixel
    // and no alpha to mix.
    if (header.depth < 8) return UnpackSamples(row, header.depth, count, out, step);
    const auto reduce = header.IsRgb() ? (header.HasAlpha() ? ReduceSamples<3, true> : ReduceSamples<3, false>)
                                       : (header.HasAlpha() ? ReduceSamples<1, true> : ReduceSamples<1, false>);
    reduce(row, header.depth / 8, background, count, out, step);
}

}  // namespace tav::png

// Copying rectangles between PIXELS of any two depths. A row travels as bytes: three to a pixel from colour to colour,
// else one of gray.
#include <tav/pixels.hpp>

#include <algorithm>
#include <new>
#include <span>

namespace {

constexpr int kColorBits = 24;
constexpr int kColorBytes = 3;
// When a colour pixel is read as gray, this one of its three bytes stands for it.
constexpr int kMiddleByte = 1;
constexpr uint8_t kHighBit = 0x80;

/// One axis of a copy. The length is in source pixels.
struct Extent {
    // Each position counts pixels of its own bitmap. When reducing by 4, a length of 8 covers 2
    // target pixels.
    int target, source, length;
};

/// `enlargement` target pixels stand for `reduction` source pixels; one of the two is 1.
Extent Clip(Extent wanted, int targetSize, int sourceSize, int64_t enlargement, int64_t reduction) {
    int64_t target = wanted.target, source = wanted.source, length = wanted.length;
    if (target < 0) {
        // What falls before the target's edge is skipped in the source too: at an enlargement of
        // 3, a target of -6 hides 2 source pixels.
        const int64_t hidden = -target * reduction / enlargement;
        source += hidden;
        length -= hidden;
        target = 0;
    }
    if (source < 0) {
        // Conversely, a source of -8 reduced by 4 moves the target on by 2 pixels and shortens the
        // length by 8.
        target += -source * enlargement / reduction;
        length += source;
        source = 0;
    }
    // Only whole blocks count at the far edge: 10 free target pixels at an enlargement of 3 take 3
    // source pixels.
    length =
        std::min({length, sourceSize - source, std::max<int64_t>(targetSize - target, 0) / enlargement * reduction});
    // Also catches lengths that clipping has made zero or negative. The rest is cut to a multiple
    // of `reduction`: for 4, a length of 10 becomes 8.
    if (length < reduction) return {};
    return {static_cast<int>(target), static_cast<int>(source), static_cast<int>(length - length % reduction)};
}

// Read turns a source row into bytes and Write turns bytes into a target row, so the pasting
// methods can repeat or average bytes without regard to either depth.
class RowCopier {
public:
    RowCopier(PIXELS& target, const PIXELS& source, Extent across, Extent down, int enlargement, int reduction)
        : columns(Clip(across, target.x_size(), source.x_size(), enlargement, reduction)),
          rows(Clip(down, target.y_size(), source.y_size(), enlargement, reduction)),
          channels(target.bits_per_pixel() == kColorBits && source.bits_per_pixel() == kColorBits ? kColorBytes : 1),
          target_(target),
          source_(source),
          samples_(columns.length * channels) {}

    bool IsEmpty() const { return columns.length == 0 || rows.length == 0; }

    /// A row of the source rectangle, counted from its top.
    std::span<const uint8_t> Read(int row) {
        // The span returned refers to samples_, so the next call overwrites it.
        const uint8_t* bytes = source_.image_data(columns.source, rows.source + row);
        const int depth = source_.bits_per_pixel();
        if (depth == 8 * channels) {
            std::ranges::copy_n(bytes, std::ssize(samples_), samples_.begin());
        } else if (depth == kColorBits) {
            for (int x = 0; x < columns.length; ++x) samples_[x] = bytes[x * kColorBytes + kMiddleByte];
        } else {
            // The leftmost pixel is the highest bit: column 10 starts at bit 2 of its byte, tested
            // with 0x80 >> 2 = 0x20.
            for (int x = 0, bit = columns.source % 8; x < columns.length; ++x, ++bit) {
                samples_[x] = bytes[bit / 8] & (kHighBit >> bit % 8) ? 255 : 0;
            }
        }
        return samples_;
    }

    /// A row of the target rectangle, counted from its top.
    void Write(int row, std::span<const uint8_t> samples) const {
        uint8_t* bytes = target_.image_data(columns.target, rows.target + row);
        const int depth = target_.bits_per_pixel();
        if (depth == 8 * channels) {
            std::ranges::copy(samples, bytes);
        } else if (depth == kColorBits) {
            for (const uint8_t gray : samples) bytes = std::fill_n(bytes, kColorBytes, gray);
        } else {
            for (int bit = columns.target % 8; const uint8_t gray : samples) {
                uint8_t& byte = bytes[bit / 8];
                // Gray from 128 up sets the bit. The other seven are kept, as they may belong to
                // pixels outside the rectangle.
                byte = (byte & ~(kHighBit >> bit % 8)) | (gray & kHighBit) >> bit % 8;
                ++bit;
            }
        }
    }

    // These must stay declared before samples_, whose size is computed from them, since members
    // are initialised in the order of declaration.
    const Extent columns, rows;
    const int channels;

private:
    PIXELS& target_;
    const PIXELS& source_;
    std::vector<uint8_t> samples_;
};

}  // namespace

void PIXELS::paste_in(int x, int y, const PIXELS* source, int sourceX, int sourceY, int width, int height) {
    RowCopier copier(*this, *source, {x, sourceX, width}, {y, sourceY, height}, 1, 1);
    if (copier.IsEmpty()) return;
    // Within one buffer, a row must be read before it is overwritten.
    const bool fromTheBottom = source->buffer_ == buffer_ && y > sourceY;
    for (int step = 0; step < copier.rows.length; ++step) {
        // When moving down by one row, starting at the top would write row 0 over row 1 before row
        // 1 is read.
        const int row = fromTheBottom ? copier.rows.length - 1 - step : step;
        // Read copies the whole row first, so source and target may also overlap within a row.
        copier.Write(row, copier.Read(row));
    }
}

void PIXELS::enlarging_paste(int factor, int x, int y, const PIXELS* source, int sourceX, int sourceY, int width,
                             int height) {
    // Clip divides by the factor, so zero must not reach it.
    if (factor < 1) return;
    RowCopier copier(*this, *source, {x, sourceX, width}, {y, sourceY, height}, factor, 1);
    if (copier.IsEmpty()) return;
    // Each source row is widened once into this buffer and then written `factor` times.
    std::vector<uint8_t> widened(copier.columns.length * factor * copier.channels);
    for (int row = 0; row < copier.rows.length; ++row) {
        const std::span<const uint8_t> samples = copier.Read(row);
        auto out = widened.begin();
        for (auto pixel = samples.begin(); pixel != samples.end(); pixel += copier.channels) {
            for (int copy = 0; copy < factor; ++copy) out = std::copy_n(pixel, copier.channels, out);
        }
        for (int copy = 0; copy < factor; ++copy) copier.Write(row * factor + copy, widened);
    }
}

void PIXELS::reducing_paste(int factor, int x, int y, const PIXELS* source, int sourceX, int sourceY, int width,
                            int height, int rounding) try {
    if (factor < 1) return;
    RowCopier copier(*this, *source, {x, sourceX, width}, {y, sourceY, height}, 1, factor);
    if (copier.IsEmpty()) return;
    const int64_t area = int64_t{factor} * factor;
    // Added before the division, this rounds up, to the nearest or down. A 2 by 2 block with a sum
    // of 9 gives 12 / 4 = 3, 11 / 4 = 2 or 9 / 4 = 2.
    const int64_t offset = rounding < 0 ? area - 1 : rounding == 0 ? area / 2 : 0;
    // Clip has made the length a multiple of the factor, so this division loses no column.
    std::vector<int64_t> sums(copier.columns.length / factor * copier.channels);
    std::vector<uint8_t> means(sums.size());

    for (int band = 0; band < copier.rows.length / factor; ++band) {
        std::ranges::fill(sums, offset);
        for (int row = band * factor; row < (band + 1) * factor; ++row) {
            const uint8_t* sample = copier.Read(row).data();
            // A row runs from left to right, so it adds `factor` pixels to one block before going
            // on to the next. Each channel has its own sum.
            for (auto block = sums.begin(); block != sums.end(); block += copier.channels) {
                for (int column = 0; column < factor; ++column) {
                    for (int channel = 0; channel < copier.channels; ++channel) block[channel] += *sample++;
                }
            }
        }
        // Even when rounding up, a block of 255s gives (255 * area + area - 1) / area = 255, which
        // still fits a byte.
        std::ranges::transform(sums, means.begin(), [=](int64_t sum) { return static_cast<uint8_t>(sum / area); });
        copier.Write(band, means);
    }
} catch (const std::bad_alloc&) {
    // Without memory for the sums, nothing is copied.
}

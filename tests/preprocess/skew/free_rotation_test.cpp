// A turn by a small angle moves whole rows and columns by fractions of a pixel. The image is sheared in place along its
// rows, so it is held against a model that moves each column and each row on its own, from a copy.
#include <gtest/gtest.h>
#include <tav/image_settings.h>
#include <tav/deskew.hpp>
#include <tav/image.hpp>

#include <cmath>
#include <random>

#include "image/pixel_grid.h"
#include "support/started_library.h"

namespace tav::test {
namespace {

/// The bytes of one row or column of pixels, each pixel `channels` bytes.
using Line = std::vector<int>;

/// Moves the pixels of a line by `shift`, towards its end when positive. A pixel is blended from the two sources that
/// it lies between; the one that enters at the edge is blended with white, and the uncovered ones take the fill.
Line ShiftedLine(const Line& source, int channels, double shift, int fill) {
    const int count = static_cast<int>(source.size()) / channels;
    const double distance = std::abs(shift);
    const int whole = static_cast<int>(std::trunc(distance));
    const int fraction = static_cast<int>(std::trunc((distance - whole) * 65536));
    // Positions counted from the edge that the pixels move away from.
    const auto at = [&](int position) { return shift >= 0 ? position : count - 1 - position; };
    const auto blend = [&](int far, int near) { return (fraction * far + (65536 - fraction) * near) >> 16; };
    Line shifted(source.size());
    for (int position = 0; position < count; ++position) {
        for (int channel = 0; channel < channels; ++channel) {
            const auto byteOf = [&](int pixel) { return at(pixel) * channels + channel; };
            int& target = shifted[byteOf(position)];
            if (position < whole) {
                target = fill;
            } else if (position == whole) {
                target = blend(255, source[byteOf(0)]);
            } else {
                target = blend(source[byteOf(position - whole - 1)], source[byteOf(position - whole)]);
            }
        }
    }
    return shifted;
}

/// Rows of bytes, for a model that knows nothing of pixel packing.
using Bytes = std::vector<Line>;

Bytes BytesOf(const PixelGrid& grid, int channels) {
    Bytes bytes;
    for (const auto& row : grid) {
        Line& line = bytes.emplace_back();
        for (const int pixel : row)
            for (int channel = channels - 1; channel >= 0; --channel) line.push_back(pixel >> 8 * channel & 255);
    }
    return bytes;
}

/// Each row `i` of `height` moves by `i · rate - height · rate / 2`.
void ShiftRows(Bytes& bytes, int channels, double rate, int fill) {
    const int height = static_cast<int>(bytes.size());
    for (int row = 0; row < height; ++row)
        bytes[row] = ShiftedLine(bytes[row], channels, row * rate - height * rate / 2, fill);
}

/// Each column `j` of `width` moves down by `j · rate - width · rate / 2`.
void ShiftColumns(Bytes& bytes, int channels, double rate, int fill) {
    const int width = static_cast<int>(bytes[0].size()) / channels;
    for (int column = 0; column < width; ++column) {
        Line line;
        for (const Line& row : bytes)
            line.insert(line.end(), row.begin() + column * channels, row.begin() + (column + 1) * channels);
        line = ShiftedLine(line, channels, column * rate - width * rate / 2, fill);
        for (size_t row = 0; row < bytes.size(); ++row)
            std::copy_n(line.begin() + row * channels, channels, bytes[row].begin() + column * channels);
    }
}

/// Levels lines that fall by `tangent`: two shears for a small angle, three beyond.
void TurnModel(Bytes& bytes, int channels, double tangent, int fill) {
    const double rise = -tangent;
    if (rise == 0) return;
    if (std::abs(rise) < 0.18) {
        ShiftColumns(bytes, channels, rise, fill);
        ShiftRows(bytes, channels, -rise / (rise * rise + 1), fill);
        return;
    }
    const double cosine = 1 / std::sqrt(rise * rise + 1), sine = rise * cosine, rate = (cosine - 1) / sine;
    ShiftRows(bytes, channels, rate, fill);
    ShiftColumns(bytes, channels, sine, fill);
    ShiftRows(bytes, channels, rate, fill);
}

TEST(FreeRotation, SmallTurnsShiftEachColumnAndRowAsTheirModelDoes) {
    StartedLibrary library;
    std::mt19937 random(12);
    for (const int depth : {8, 24}) {
        for (const SIZE size : {SIZE{37, 23}, SIZE{6, 41}, SIZE{1, 1}}) {
            for (const double degrees : {2.5, -7.0, 10.0, 15.0, -30.0, 44.0}) {
                SCOPED_TRACE(testing::Message()
                             << depth << " bits, " << size.cx << " x " << size.cy << ", " << degrees);
                const PixelGrid grid = RandomGrid(size, depth, random);
                CImage image;
                Paint(image, grid, depth);
                const int channels = depth / 8, fill = static_cast<int>(ImgGetDeskewPadding(&image) & 255);
                // Below a full turn backwards, the angle is taken from a full turn forwards.
                const double tangent = std::tan((degrees < 0 ? degrees + 360 : degrees) * 0.017453292519444445);
                Bytes expected = BytesOf(grid, channels);
                TurnModel(expected, channels, tangent, fill);

                ASSERT_TRUE(ImageRotateA(&image, degrees));
                ASSERT_EQ(BytesOf(GridOf(image), channels), expected);
            }
        }
    }
}

}  // namespace
}  // namespace tav::test

/*
 * Turns pages of 1, 4, 8 or 24 bits into rows of red, green and blue bytes, either line by line
 * from a file or from an image in memory. Both ways end in ToRgb, so their results can be compared
 * directly. Images of repeatable noise are made and saved here as input for such comparisons.
 */
#include "imagefile/rgb_page.h"

#include <array>
#include <random>
#include <tav/locked_bitmap.hpp>

namespace tav::test {
namespace {

struct LineFormat {
    int width;
    int depth;
    const uint8_t* palette;
    bool blueFirst;
    int nibbleScale;
};

void ToRgb(const uint8_t* line, const LineFormat& format, uint8_t* rgb) {
    const int depth = format.depth;
    for (int x = 0; x < format.width; ++x) {
        // Pixels are packed from the high bits down: at 4 bits, x = 3 lies in byte 1 at bit offset
        // 4, so the shift is 8 - 4 - 4 = 0 and the low nibble is taken. At 24 bits the shift would
        // be negative, so it is skipped.
        const int value = depth > 8 ? 0 : line[x * depth / 8] >> (8 - depth - x * depth % 8) & ((1 << depth) - 1);
        for (int color = 0; color < 3; ++color, ++rgb) {
            if (depth == 24) {
                *rgb = line[3 * x + (format.blueFirst ? 2 - color : color)];
            } else if (depth == 1) {
                *rgb = value ? 0 : 255;
            } else {
                *rgb =
                    format.palette ? format.palette[3 * value + color] : value * (depth == 4 ? format.nibbleScale : 1);
            }
        }
    }
}

// Five interlaced rows come in the order 0, 4, 2, 1, 3, by the four passes of GIF.
std::vector<int> RowsInFileOrder(int height, bool interlaced) {
    using Passes = std::vector<std::pair<int, int>>;
    std::vector<int> rows;
    for (const auto& [first, step] : interlaced ? Passes{{0, 8}, {4, 8}, {2, 4}, {1, 2}} : Passes{{0, 1}})
        for (int row = first; row < height; row += step) rows.push_back(row);
    return rows;
}

tagTAVERR ReadLines(HIMF file, int pageNumber, RgbPage& page) {
    if (const tagTAVERR result = ImfLoadHeader(file, pageNumber, &page.header)) return result;
    int hasPalette = 0;
    std::array<uint8_t, 768> palette{};
    ImfGetImageAttrib(file, &page.attributes);
    ImfIsPalette(file, &hasPalette);
    ImfGetPalette(file, palette.data());

    const auto [width, height] = page.header.size;
    const LineFormat format{width, page.header.bitsPerPixel, hasPalette ? palette.data() : nullptr,
                            (page.attributes & IMF_ATTRIB_BGR) != 0, 17};
    std::vector<uint8_t> line(page.header.lineSize);
    for (size_t row : RowsInFileOrder(height, page.attributes & IMF_ATTRIB_INTERLACED)) {
        if (const tagTAVERR result = ImfLoadLine(file, line.data())) return result;
        // Interlaced rows arrive out of order, so the size only ever grows: row 2 after row 4 must
        // not cut row 4 off. When a line fails, the pixels end with the lowest row delivered so
        // far.
        page.pixels.resize(std::max(page.pixels.size(), 3 * (row + 1) * width));
        ToRgb(line.data(), format, &page.pixels[3 * row * width]);
    }
    return TAV_OK;
}

}  // namespace

RgbPage ReadRgbPage(const std::string& path, int pageNumber) {
    RgbPage page;
    HIMF file;
    page.result = ImfStart(path.c_str(), IMF_READ, &file, IMF_TYPE_DETECT);
    if (page.result != TAV_OK) return page;
    page.result = ReadLines(file, pageNumber, page);
    ImfEnd(file);
    return page;
}

RgbPixels RgbPixelsOf(CImage& image, int nibbleScale) {
    const LockedBitmap bitmap(image);
    const LineFormat format{image.Width(), image.BitsPerPixel(), image.GetPaletteAddress(),
                            (image.GetFormat() & IMAGE_BGR) != 0, nibbleScale};
    RgbPixels pixels(3 * image.Width() * image.Height());
    for (int y = 0; y < image.Height(); ++y) ToRgb(bitmap.Row(y), format, &pixels[3 * y * image.Width()]);
    return pixels;
}

ImagePtr NoiseImage(SIZE size, int depth, NoisePalette kind) {
    auto image = std::make_unique<CImage>();
    image->Create(size, {200, 300}, depth);
    std::mt19937 random(size.cx + depth);
    const LockedBitmap bitmap(*image);
    // std::ref is needed because generate_n takes its generator by value; with a copy, each row
    // would repeat the same noise.
    for (int y = 0; y < size.cy; ++y) std::generate_n(bitmap.Row(y), (size.cx * depth + 7) / 8, std::ref(random));

    std::array<uint8_t, 768> palette;
    // Dividing by 3 first gives each colour three equal parts, so it is a gray; 37 is odd, so all
    // 256 grays differ modulo 256.
    for (size_t i = 0; i < palette.size(); ++i) palette[i] = kind == NoisePalette::kColors ? random() : i / 3 * 37;
    if (kind != NoisePalette::kNone) image->SetPalette(palette.data());
    return image;
}

std::string EachEngine::Saved(CImage& image, IMF_FORMAT format) {
    // The count of names in the folder numbers the file, so each file saved moves the next to a
    // new name.
    const std::string path = folder_.Path("saved" + std::to_string(folder_.Names().size()));
    const tagTAVERR result = ImfSave(path.c_str(), format, image.Handle(), false);
    EXPECT_EQ(result, TAV_OK);
    return result == TAV_OK ? path : "";
}

}  // namespace tav::test

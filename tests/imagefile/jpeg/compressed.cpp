/*
 * Compresses pixels into a JPEG file held in memory, using libjpeg alone, and draws a repeatable
 * page of specks to feed it.
 */
#include "imagefile/jpeg/compressed.h"

#include <algorithm>
#include <cstdlib>

namespace tav::test {

std::string Compressed(RgbPixels pixels, SIZE size, J_COLOR_SPACE space, const Settings& adjust) {
    const int components = space == JCS_GRAYSCALE ? 1 : space == JCS_RGB ? 3 : 4;
    // Packs the reds to the front in place: pixel 2 moves from index 6 to 2, so no sample is
    // overwritten before it is read.
    for (size_t i = 0; components == 1 && i < pixels.size() / 3; ++i) pixels[i] = pixels[3 * i];
    pixels.resize(size.cx * size.cy * components);

    jpeg_error_mgr errors;
    jpeg_compress_struct record{};
    record.err = jpeg_std_error(&errors);
    jpeg_create_compress(&record);
    unsigned char* bytes = nullptr;
    unsigned long count = 0;
    jpeg_mem_dest(&record, &bytes, &count);
    record.image_width = size.cx;
    record.image_height = size.cy;
    record.input_components = components;
    record.in_color_space = space;
    jpeg_set_defaults(&record);
    // After the defaults, which would undo it, and before the start, which uses it.
    if (adjust) adjust(record);
    jpeg_start_compress(&record, TRUE);
    for (JSAMPROW row = pixels.data(); record.next_scanline < record.image_height; row += size.cx * components)
        jpeg_write_scanlines(&record, &row, 1);
    jpeg_finish_compress(&record);
    jpeg_destroy_compress(&record);
    const std::string file(bytes, bytes + count);
    // jpeg_mem_dest allocates the buffer, and the caller must free it.
    std::free(bytes);
    return file;
}

RgbPixels HalfWrittenPage(SIZE size) {
    RgbPixels pixels(3 * size.cx * size.cy, 0xFF);
    unsigned state = 7;
    for (int y = 16; y < size.cy / 2; ++y) {
        if (y % 24 >= 14) continue;
        for (int x = 16; x < size.cx - 16; ++x) {
            state = state * 1103515245 + 12345;
            // The top three bits are zero about once in eight.
            if (state >> 29 == 0) std::fill_n(&pixels[3 * (y * size.cx + x)], 3, 0x20);
        }
    }
    return pixels;
}

}  // namespace tav::test

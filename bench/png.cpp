// Reading and writing an A4 page at 300 dpi as PNG, beside libpng.
#include <benchmark/benchmark.h>
#include <png.h>
#include <tav/imagefile.h>

#include <cstdio>
#include <random>
#include <tav/locked_bitmap.hpp>

#include "support/page_image.h"
#include "support/started_library.h"
#include "support/temp_folder.h"

namespace {

using namespace tav::test;

/// A page of text, with the depth and the amplitude of its scanner noise as the benchmark's arguments.
struct Page {
    explicit Page(const benchmark::State& state) {
        TestPage text;
        text.Columns({200, 200, 2280, 3300}, 2, Prose(900));
        image = ToImage(text, state.range(0));
        const tav::LockedBitmap bitmap(*image);
        std::minstd_rand random;
        // An amplitude of 0 skips the loop and with it a division by zero. An amplitude of 8
        // changes only the lowest three bits, so 200 becomes 200 to 207.
        for (int y = 0; y < bitmap.Height() && state.range(1) > 0; ++y)
            for (BYTE& sample : std::span(bitmap.Row(y), bitmap.LineSize())) sample ^= random() % state.range(1);
    }

    void WriteWithLibpng() const {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, file);
        const int depth = image->BitsPerPixel();
        // PNG counts bits per channel: 24 bits per pixel are three channels of 8, while depths of
        // 1 and 8 pass unchanged as gray.
        png_set_IHDR(png, info, image->Width(), image->Height(), std::min(depth, 8),
                     depth == 24 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, 0, 0);
        png_write_info(png, info);
        const tav::LockedBitmap bitmap(*image);
        for (int y = 0; y < bitmap.Height(); ++y) png_write_row(png, bitmap.Row(y));
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
    }

    // Members are built in this order and destroyed in reverse. The library thus runs before the
    // image is made and until it is freed, and the folder exists before the path is taken from it.
    StartedLibrary library;
    TempFolder folder;
    std::string path = folder.Path("page.png");
    ImagePtr image;
};

void Decode(benchmark::State& state) {
    const Page page(state);
    // The file comes from libpng here as well as in the benchmark beside it, so both decoders read
    // the same kind of file.
    page.WriteWithLibpng();
    // Allocated once, outside the timing. The leading size_t keeps the product from being computed
    // as int.
    std::vector<BYTE> pixels(size_t{1} * page.image->LineSize() * page.image->Height());
    for (auto _ : state) {
        HIMF file = nullptr;
        // Zeroed, so that the loop over the lines has a defined bound even if no header was read.
        tagIMAGE header{};
        tagTAVERR result = ImfStart(page.path.c_str(), IMF_READ, &file, IMF_TYPE_DETECT);
        if (result == TAV_OK) result = ImfLoadHeader(file, 0, &header);
        // A failure ends the loop at once, and the result keeps the first error for the check
        // below.
        for (int y = 0; y < header.size.cy && result == TAV_OK; ++y)
            result = ImfLoadLine(file, &pixels[y * page.image->LineSize()]);
        // Called in each round, after a failed read too, so that no file stays open from one round
        // to the next.
        ImfEnd(file);
        if (result != TAV_OK) state.SkipWithError("the page was not read");
    }
}

void DecodeWithLibpng(benchmark::State& state) {
    const Page page(state);
    page.WriteWithLibpng();
    std::vector<BYTE> pixels(size_t{1} * page.image->LineSize() * page.image->Height());
    for (auto _ : state) {
        std::FILE* file = std::fopen(page.path.c_str(), "rb");
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_init_io(png, file);
        png_read_info(png, info);
        // The rows go into the same kind of buffer, with the same spacing, as in Decode.
        for (int y = 0; y < page.image->Height(); ++y) png_read_row(png, &pixels[y * page.image->LineSize()], nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
    }
}

void Encode(benchmark::State& state) {
    const Page page(state);
    for (auto _ : state) {
        // Each round starts without the file. Removing it is part of the time.
        std::remove(page.path.c_str());
        if (ImfSave(page.path.c_str(), FF_PNG, page.image->Handle(), false))
            state.SkipWithError("the page was not saved");
    }
}

void EncodeWithLibpng(benchmark::State& state) {
    const Page page(state);
    // Opening with "wb" empties the old file, so nothing has to be removed first. Reopening and
    // writing to disk count here as they do in Encode.
    for (auto _ : state) page.WriteWithLibpng();
}

void Pages(benchmark::internal::Benchmark* benchmark) {
    // Five runs: 1 bit without noise, then 8 and 24 bits, each with amplitudes 0 and 8.
    benchmark->ArgNames({"bits", "noise"})->Args({1, 0})->ArgsProduct({{8, 24}, {0, 8}})->Unit(benchmark::kMillisecond);
}

BENCHMARK(Decode)->Apply(Pages);
BENCHMARK(DecodeWithLibpng)->Apply(Pages);
BENCHMARK(Encode)->Apply(Pages);
BENCHMARK(EncodeWithLibpng)->Apply(Pages);

}  // namespace

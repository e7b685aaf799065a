// Binarising, despeckling and segmenting an A4 page of text at 300 dpi.
#include <benchmark/benchmark.h>

#include <random>
#include <tav/binarise.hpp>
#include <tav/color_binarise.hpp>
#include <tav/components.hpp>
#include <tav/contours.hpp>
#include <tav/despeckle.hpp>
#include <tav/locked_bitmap.hpp>

#include "support/page_image.h"

namespace {

using namespace tav::test;

// Times the steps that turn a scanned page into black and white and take it apart. Pages are drawn
// before the timed loops, so drawing does not count; what a step needs afresh in each round, such
// as a copy to clean or a result to delete, does count. The conversions run on pages with added
// grain, the other steps on black and white ones.
TestPage TextPage() {
    TestPage page;
    page.Columns({200, 200, 2280, 3300}, 2, Prose(900));
    return page;
}

/// With the grain of a scan: flat paper would be easier on the colour counts than real paper is.
ImagePtr ScannedPage(int bitsPerPixel) {
    ImagePtr image = ToImage(TextPage(), bitsPerPixel);
    const tav::LockedBitmap bitmap(*image);
    // The generator starts from its default seed, so every run gets the same grain.
    std::minstd_rand random;
    for (BYTE& byte : std::span(bitmap.Bits(), bitmap.LineSize() * bitmap.Height())) {
        // Black becomes 30 to 41 and white 221 to 232 (30 + 255 * 3 / 4 = 221), so the sum always
        // fits into a byte.
        byte = 30 + byte * 3 / 4 + random() % 12;
    }
    return image;
}

void Convert(benchmark::State& state, tagIMG_CONVERSION conversion) {
    CImage output;
    const ImagePtr page = ScannedPage(state.range(0));
    for (auto _ : state) ImgConvert2BW(page.get(), conversion, 50, 128, IMG_RESENH_NO, &output);
}

void ConvertByCells(benchmark::State& state) {
    CImage output;
    const ImagePtr page = ScannedPage(8);
    for (auto _ : state) ImgConvert2BWX(page.get(), 50, IMG_RESENH_NO, &output, nullptr);
}

void ConvertByColors(benchmark::State& state) {
    CImage gray;
    const ImagePtr page = ScannedPage(24);
    // The gray copy is an input of the colour method and is made once, outside the timing.
    gray.ConvertImageArea(page.get(), 8, nullptr);
    for (auto _ : state) {
        // Each round receives an image of its own and has to delete it, or memory would grow with
        // the number of rounds.
        CImage* output = nullptr;
        ColorBinarization(page.get(), &gray, &output, nullptr);
        delete output;
    }
}

/// The argument is the number of specks; 260000 are 3 per cent of the pixels.
void DespecklePage(benchmark::State& state) {
    TestPage page = TextPage();
    page.Speckle(state.range(0));
    const ImagePtr speckled = ToImage(page);
    for (auto _ : state) {
        CImage copy;
        // The copy is what gets cleaned, so every round meets the same specks. Its cost is part of
        // the time.
        copy.GetImageArea(speckled.get(), nullptr, nullptr, IMG_STRETCH_DELETE);
        Despeckle(&copy, nullptr);
    }
}

void FindComponents(benchmark::State& state) {
    const ImagePtr page = ToImage(TextPage());
    // The callback does nothing, which leaves the time of the search alone.
    for (auto _ : state) tav::ForEachComponent(*page, nullptr, [](const RECT&, POINT, int) { return true; });
}

void TraceContours(benchmark::State& state) {
    const ImagePtr page = ToImage(TextPage());
    const ContourCallback goOn = [](const Contour*, void*) { return 0; };
    for (auto _ : state) ImageSegmentContour(page.get(), nullptr, CONTOUR_MODE_TREE, goOn, nullptr);
}

// The arguments are bits per pixel, handed on to ScannedPage.
BENCHMARK_CAPTURE(Convert, adaptive, IMG_CONVERSION_AUTO)->Arg(8)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Convert, global, IMG_CONVERSION_GLOBAL)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertByCells)->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertByColors)->Unit(benchmark::kMillisecond);
// The run with 0 specks shows what copying and searching cost when there is nothing added to
// remove.
BENCHMARK(DespecklePage)->Arg(0)->Arg(260000)->Unit(benchmark::kMillisecond);
BENCHMARK(FindComponents)->Unit(benchmark::kMillisecond);
BENCHMARK(TraceContours)->Unit(benchmark::kMillisecond);

}  // namespace

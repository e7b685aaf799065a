// Decomposing a 1-bit A4 page at 300 dpi: ordinary pages, and two that are as hard as a page can be.
#include <benchmark/benchmark.h>
#include <tav/kernel.h>

#include <tav/decomposition.hpp>

#include "support/page_image.h"

namespace {

using namespace tav::test;

// Measures how long it takes to find the zones of a page. Each registration at the end pairs a
// drawing function with one of two entry points, and Locate does the rest. The page is drawn once,
// before the timing, and all rounds work on that one image.
TestPage TwoColumns() {
    TestPage page;
    page.Line({600, 300}, "A headline over two columns", {.points = 24, .bold = true});
    page.Columns({200, 450, 2280, 3300}, 2, Prose(1000));
    return page;
}

TestPage PictureAndTable() {
    TestPage page;
    page.Paragraph({200, 200, 1200, 1400}, Prose(250));
    page.Picture({1300, 200, 2280, 1400});
    page.Table({200, 1550, 2280, 2350}, CellTexts(8, {"North", "1204", "377", "12.5", "open"}));
    page.Columns({200, 2500, 2280, 3300}, 2, Prose(350));
    return page;
}

TestPage Halftone() {
    TestPage page;
    // The picture covers the page from edge to edge, so no margin is left.
    page.Picture({0, 0, page.Size().cx, page.Size().cy});
    return page;
}

TestPage Noise() {
    TestPage page;
    page.Speckle(400'000, 2);
    return page;
}

void Locate(benchmark::State& state, decltype(DecompLocate)* locate, TestPage (*draw)()) {
    TavInit(0);
    // The scope of the if frees the image before TavQuit.
    if (const ImagePtr image = ToImage(draw())) {
        for (auto _ : state) {
            if (locate(image.get(), 0, nullptr) != TAV_OK) state.SkipWithError("the decomposition failed");
        }
        // Read after the last round. A change in the zones shows that a new time belongs to a
        // different result.
        state.counters["zones"] = image->ZoneCount();
    }
    TavQuit();
}

BENCHMARK_CAPTURE(Locate, two_columns, DecompLocate, TwoColumns)->Unit(benchmark::kMillisecond);
// The same page as above, so the two entry points can be compared directly.
BENCHMARK_CAPTURE(Locate, two_columns_fast, DecompLocateFast, TwoColumns)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Locate, picture_and_table, DecompLocate, PictureAndTable)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Locate, halftone, DecompLocate, Halftone)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Locate, noise, DecompLocate, Noise)->Unit(benchmark::kMillisecond);

}  // namespace

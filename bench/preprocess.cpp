// The preprocessing sequence, and its two large steps, on an A4 page of text at 300 dpi that is skewed by 1.5 degrees.
#include <benchmark/benchmark.h>
#include <tav/image_ops.h>
#include <tav/kernel.h>
#include <tav/preprocess.h>

#include <tav/deskew.hpp>

#include "support/page_image.h"

namespace {

using namespace tav::test;

constexpr int kSlope = 26;

/// Times `step` on a fresh image each time. The argument of every benchmark is the depth.
template <class Step>
void OnSkewedPage(benchmark::State& state, Step step) {
    TavInit(0);
    TestPage page;
    page.Columns({200, 200, 2280, 3300}, 2, Prose(900));
    page.Skew(1.5);
    for (auto _ : state) {
        state.PauseTiming();
        const ImagePtr image = ToImage(page, state.range(0));
        state.ResumeTiming();
        if (!step(*image)) state.SkipWithError("The page was not handled as it should be.");
    }
    TavQuit();
}

void WholeSequence(benchmark::State& state) {
    OnSkewedPage(state, [](CImage& image) { return ImgPreprocess(image.Handle()) == TAV_OK && image.GetSlope() != 0; });
}

void DetectSkew(benchmark::State& state) {
    OnSkewedPage(state, [](CImage& image) {
        POINT vector;
        return ImageSkewDetect(&image, IMG_ROTATE_AUTO, &vector) && vector.x != 0;
    });
}

void Deskew(benchmark::State& state) {
    OnSkewedPage(state, [](CImage& image) { return ImgDeskew(image.Handle(), kSlope) == TAV_OK; });
}

BENCHMARK(WholeSequence)->Arg(1)->Arg(8)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(DetectSkew)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Deskew)->Arg(1)->Arg(8)->Arg(24)->Unit(benchmark::kMillisecond);

}  // namespace

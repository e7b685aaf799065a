// Turning, scaling and packing an A4 page of text at 300 dpi.
#include <benchmark/benchmark.h>

#include <tav/enlarge.hpp>

#include "support/page_image.h"

namespace {

using namespace tav::test;

/// The argument of every benchmark is the depth.
ImagePtr TextPage(const benchmark::State& state) {
    TestPage page;
    page.Columns({200, 200, 2280, 3300}, 2, Prose(900));
    return ToImage(page, state.range(0));
}

void Turn(benchmark::State& state, tagIMG_ROTATE rotation) {
    const ImagePtr image = TextPage(state);
    // The page is not renewed, so each round turns what the one before has left. Quarter turns
    // therefore meet it upright and on its side by turns.
    for (auto _ : state) ImageRotate(image.get(), rotation);
}

void Shrink(benchmark::State& state, tagIMG_STRETCHMODE mode) {
    // Kept across the rounds, so later ones find an image that already holds a result.
    CImage small;
    const ImagePtr image = TextPage(state);
    // Whole division drops the remainder: a width of 2480 becomes 620.
    const SIZE size = {image->Width() / 4, image->Height() / 4};
    for (auto _ : state) small.GetImageArea(image.get(), nullptr, &size, mode);
}

void Double(benchmark::State& state) {
    CImage large;
    const ImagePtr image = TextPage(state);
    for (auto _ : state) ImgDup(&large, image.get(), nullptr);
}

void PackAndUnpack(benchmark::State& state) {
    const ImagePtr image = TextPage(state);
    // Unpacking runs only if packing succeeded, and it brings the page back to the state in which
    // the next round needs it. The result is handed to DoNotOptimize so that the compiler must
    // produce it.
    for (auto _ : state) benchmark::DoNotOptimize(image->Compress() && image->Decompress());
}

BENCHMARK_CAPTURE(Turn, quarter, IMG_ROTATE_RIGHT)->Arg(1)->Arg(8)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Turn, half, IMG_ROTATE_DOWN)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
// Merging is timed at 1 bit only, averaging at all three depths.
BENCHMARK_CAPTURE(Shrink, merged, IMG_STRETCH_OR)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Shrink, averaged, IMG_STRETCH_GRAY)->Arg(1)->Arg(8)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(Double)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(PackAndUnpack)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

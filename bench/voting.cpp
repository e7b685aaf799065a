// Aligning and voting two readings of a page that differ in every twentieth letter.
#include <benchmark/benchmark.h>
#include <tav/diagnostics.h>
#include <tav/kernel.h>
#include <tav/vote.h>

#include <tav/vote_sync.hpp>

#include "support/test_page.h"
#include "voting/vote_letters.h"

namespace {

using namespace tav;
using namespace tav::test;

constexpr size_t kLineLength = 80;

/// The argument of every benchmark is the number of letters.
struct Readings {
    explicit Readings(const benchmark::State& state) {
        std::string text = Prose(state.range(0) / 3);
        for (size_t at = kLineLength; (at = text.find(' ', at)) != text.npos; at += kLineLength) text[at] = '\n';
        first = GridLetters(text);
        first.resize(state.range(0));
        second = first;
        for (size_t i = 0; i < second.size(); i += 20) second[i].code = '#'_chr;
    }

    Letters first;
    Letters second;
};

void Align(benchmark::State& state) {
    const Readings readings(state);
    const CVoteRes first = ResultOf(readings.first);
    const CVoteRes second = ResultOf(readings.second);
    for (auto _ : state) {
        CVSynchManager alignments;
        benchmark::DoNotOptimize(alignments.getSynch(&first, &second).WordView().GetDiffPartNum());
    }
}

void Vote(benchmark::State& state) {
    const auto [first, second] = Readings(state);
    TavInit(0);
    _VoteInit();
    for (auto _ : state) {
        tagLETTER* voted = nullptr;
        WORD count = 0;
        if (_VotePlusA(nullptr, nullptr, first.data(), first.size(), second.data(), second.size(), &voted, &count, 0, 0,
                       0, 0) != TAV_OK) {
            state.SkipWithError("the vote failed");
        }
        TavDiagFree(voted);
    }
}

BENCHMARK(Align)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(Vote)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

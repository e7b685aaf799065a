// Aligning and voting readings of a page, any two of which differ in every twentieth letter.
#include <benchmark/benchmark.h>
#include <tav/charset.h>
#include <tav/diagnostics.h>
#include <tav/kernel.h>
#include <tav/vote.h>
#include <tav/wordcheck.h>

#include <tav/vote_sync.hpp>

#include "support/page_image.h"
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
        // The search starts 80 places after the last break and takes the next blank, so words stay
        // whole and a full line holds 80 characters or slightly more.
        for (size_t at = kLineLength; (at = text.find(' ', at)) != text.npos; at += kLineLength) text[at] = '\n';
        first = GridLetters(text);
        // Brings the reading to exactly the benchmark's argument, however much text the prose
        // gave.
        first.resize(state.range(0));
        second = third = first;
        size_t offset = 0;
        for (Letters* reading : {&first, &second, &third}) {
            // The offset carries over between readings, so they start at 13, 26 and 39 and, in
            // steps of 40, never alter the same place. Two readings thus differ in two places of
            // 40, save where the letter was a q already, and two of the three still agree
            // everywhere.
            for (size_t i = offset += 13; i < reading->size(); i += 40) (*reading)[i].code = 'q'_chr;
        }
    }

    Letters first;
    Letters second;
    Letters third;
};

void Align(benchmark::State& state) {
    const Readings readings(state);
    const CVoteRes first = ResultOf(readings.first);
    const CVoteRes second = ResultOf(readings.second);
    for (auto _ : state) {
        // Built anew in each pass, so that no alignment is carried over; its construction and
        // destruction are timed too.
        CVSynchManager alignments;
        benchmark::DoNotOptimize(alignments.getSynch(&first, &second).WordView().GetDiffPartNum());
    }
}

/// With the English dictionary, on a page of one zone.
void Vote(benchmark::State& state, bool withThird) {
    const Readings readings(state);
    const auto& [first, second, third] = readings;
    TavInit(0);
    _VoteInit();
    const ImagePtr image = BlankImage({2000, 1000});
    AppendZone(*image, {0, 0, 2000, 1000});
    ChrSetZoneCharset(1);
    image->SetZoneCharSetMask(0, 1);
    HCHK check = nullptr;
    // The dictionary is added only once the handle was attached; after an error here the timed
    // loop makes no pass.
    if (ChkAttachDicts(nullptr, 0, &check) != TAV_OK || ChkAddLangDicts(check, LANG_ENGLISH) != TAV_OK) {
        state.SkipWithError("no dictionary");
    }
    for (auto _ : state) {
        tagLETTER* voted = nullptr;
        WORD count = 0;
        // A vote of two still passes the third pointer, but with a length of 0.
        if (_VotePlusB(image->Handle(), check, first.data(), first.size(), second.data(), second.size(), third.data(),
                       withThird ? third.size() : 0, &voted, &count) != TAV_OK) {
            state.SkipWithError("the vote failed");
        }
        // Each pass overwrites the counter, so the last one is reported; counting and freeing fall
        // within the measured time.
        state.counters["changed"] = std::count_if(voted, voted + count, IsChangedByVote);
        TavDiagFree(voted);
    }
    ChkFreeCheckHandle(check);
}

void VoteOfTwo(benchmark::State& state) { Vote(state, false); }
void VoteOfThree(benchmark::State& state) { Vote(state, true); }

// With 5000 letters, each reading has 125 places set to q.
BENCHMARK(Align)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(VoteOfTwo)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(VoteOfThree)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

// The vote of a zone template's items on its vertical shift, held against a sweep over the readings written out plainly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "layout/pagetools/shift_votes.h"

namespace tav::test {
namespace {

/// The ends of the readings are swept in order, starts before ends at one position; among equal starts the earlier
/// reading comes first, among equal ends the later one. A count of open readings is kept for each item.
std::vector<ShiftCandidate> VoteAsWritten(const std::vector<Observation>& seen, int items, bool narrowsSideways) {
    struct End {
        int at;
        bool ends;
        int order;
        int reading;
    };
    std::vector<End> ends;
    for (int i = 0; i < std::ssize(seen); ++i) {
        ends.push_back({seen[i].dy.low, false, i, i});
        ends.push_back({seen[i].dy.high, true, -i, i});
    }
    std::ranges::sort(ends, [](const End& a, const End& b) {
        if (a.at != b.at) return a.at < b.at;
        if (a.ends != b.ends) return !a.ends;
        return a.order < b.order;
    });
    std::vector<int> openCount(items, 0);
    std::vector<bool> isOpen(seen.size(), false);
    std::vector<ShiftCandidate> candidates;
    for (std::size_t e = 0; e < ends.size(); ++e) {
        const End& end = ends[e];
        const int item = seen[end.reading].item;
        isOpen[end.reading] = !end.ends;
        openCount[item] += end.ends ? -1 : 1;
        if (end.ends) continue;
        ShiftCandidate candidate{end.at, {-100, 100}};
        for (int i = 0; i < items; ++i) {
            candidate.supporters.push_back(openCount[i] > 0);
            candidate.support += openCount[i] > 0;
        }
        if (candidate.support < items / 2 + 1) continue;
        const End& next = ends[e + 1];
        if (end.at <= 0 && next.at >= 0)
            candidate.dy = 0;
        else if (seen[next.reading].item == item)
            candidate.dy = (end.at + next.at) / 2;
        if (narrowsSideways) {
            for (int i = 0; i < items; ++i) {
                if (openCount[i] != 1) continue;
                for (std::size_t r = 0; r < seen.size(); ++r) {
                    if (!isOpen[r] || seen[r].item != i) continue;
                    candidate.dx.low = std::max(candidate.dx.low, seen[r].dx.low);
                    candidate.dx.high = std::min(candidate.dx.high, seen[r].dx.high);
                }
            }
        }
        if (!candidates.empty() && candidates.back().dy == candidate.dy && candidates.back().dx == candidate.dx)
            candidates.back() = candidate;
        else
            candidates.push_back(candidate);
    }
    std::ranges::stable_sort(candidates, [](const ShiftCandidate& a, const ShiftCandidate& b) {
        if (a.support != b.support) return a.support > b.support;
        return std::abs(a.dy) < std::abs(b.dy);
    });
    return candidates;
}

TEST(ShiftVotes, AreThoseOfASweepOverTheReadings) {
    // Ranges on a coarse grid, so that ends meet, readings repeat and the sweep crosses 0 on a reading's end.
    std::minstd_rand random(35);
    const auto step = [&](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)) * 10; };
    int differing = 0, proposed = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        const int items = 1 + trial % 7;
        std::vector<Observation> seen;
        for (int i = 0, count = static_cast<int>(random() % (3 * items + 1)); i < count; ++i) {
            const int top = step(-10, 9), dxLow = step(-10, 9);
            seen.push_back({static_cast<int>(random() % items), {dxLow, dxLow + step(-1, 8)}, {top, top + step(0, 6)}});
        }
        const bool narrowsSideways = trial % 3 != 0;
        const std::vector<ShiftCandidate> expected = VoteAsWritten(seen, items, narrowsSideways);
        differing += VoteOnShifts(seen, items, narrowsSideways) != expected;
        proposed += !expected.empty();
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(proposed, 1000);
}

}  // namespace
}  // namespace tav::test

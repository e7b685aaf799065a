/*
 * Finds the shifts that most items allow by walking through the ends of their vertical ranges in
 * order. A range that begins opens its observation and one that ends closes it, and after each
 * opening Propose() counts the items with something open. The events point into the caller's
 * observations.
 */
#include "layout/pagetools/shift_votes.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace tav {
namespace {

ShiftCandidate Propose(int dy, const std::vector<std::vector<const Observation*>>& open, bool narrowsSideways) {
    ShiftCandidate candidate = {dy, kAnyShift};
    for (const auto& ofItem : open) {
        candidate.supporters.push_back(!ofItem.empty());
        // An item counts once, however many of its readings are open.
        candidate.support += !ofItem.empty();
        if (narrowsSideways && ofItem.size() == 1) candidate.dx = candidate.dx.Within(ofItem.front()->dx);
    }
    return candidate;
}

}  // namespace

std::vector<ShiftCandidate> VoteOnShifts(std::span<const Observation> observations, int itemCount,
                                         bool narrowsSideways) {
    struct Event {
        int dy;
        bool ends;
        const Observation* observation;
    };
    std::vector<Event> events;
    for (const Observation& seen : observations) events.push_back({seen.dy.low, false, &seen});
    // What starts last ends first, so that equal ranges propose their middle.
    for (auto seen = observations.rbegin(); seen != observations.rend(); ++seen)
        events.push_back({seen->dy.high, true, &*seen});
    // At equal shifts beginnings come before ends, so ranges that share a single value still meet.
    std::ranges::stable_sort(events, {}, [](const Event& event) { return std::pair(event.dy, event.ends); });

    std::vector<ShiftCandidate> candidates;
    std::vector<std::vector<const Observation*>> open(itemCount);
    for (auto event = events.begin(); event != events.end(); ++event) {
        const int item = event->observation->item;
        if (event->ends) {
            std::erase(open[item], event->observation);
            continue;
        }
        open[item].push_back(event->observation);
        // There is a next event, because the end of this range is still to come. That needs ranges
        // that are not empty; Record() drops the others.
        const Event& next = event[1];
        const int middle = next.observation->item == item ? (event->dy + next.dy) / 2 : event->dy;
        // One range from 4 to 8 proposes 6, but one from -3 to 5 proposes 0, as no shift is
        // preferred wherever it fits.
        ShiftCandidate candidate = Propose(event->dy <= 0 && next.dy >= 0 ? 0 : middle, open, narrowsSideways);
        if (candidate.support <= itemCount / 2) continue;
        if (!candidates.empty() && candidates.back().dy == candidate.dy && candidates.back().dx == candidate.dx)
            candidates.pop_back();
        candidates.push_back(std::move(candidate));
    }
    std::ranges::stable_sort(candidates, {}, [](const ShiftCandidate& candidate) {
        return std::pair(-candidate.support, std::abs(candidate.dy));
    });
    return candidates;
}

}  // namespace tav

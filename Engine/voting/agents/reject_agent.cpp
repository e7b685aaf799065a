/*
 * Replaces characters that the first engine rejected with the second engine's reading, and removes
 * tiny rejects that have no partner. DoAgent stores the results, fetches the alignment and hands
 * each differing part to one Walk, which either takes over a run of objects or drops a speck. The
 * Walk remembers where its last proposal ended and which word and line marks it left there, so the
 * parts must be visited from front to back.
 */
#include <map>
#include <optional>
#include <tav/vote_helpers.hpp>
#include <tav/vote_reject_agent.hpp>
#include <tav/vote_sync.hpp>

#include "voting/alignment/object_range.h"

using namespace tav;

namespace {

// Larger sizes share the last counter, so the table in AverageSize has 256 entries.
constexpr WORD kLargestSize = 255;
constexpr WORD kNoSize = 0xFFFF;
/// Two runs settle within a few rounds, unless crossing links make them go round in a circle.
constexpr int kMostRounds = 64;

/// Objects of both results that cover the same place.
struct RunPair {
    UINT first, count;
    UINT source = 0, sourceCount = 0;

    UINT End() const { return first + count; }
    UINT SourceEnd() const { return source + sourceCount; }
    bool operator==(const RunPair&) const = default;
};

}  // namespace

/// One pass over the differences.
class CVAgentReject::Walk {
public:
    // The agent must already hold both results, as they are dereferenced here.
    Walk(CVAgentReject& agent, const CVoteSync& sync)
        : agent_(agent),
          first_(*agent.GetFirst()),
          second_(*agent.GetSecond()),
          firstLinks_(sync.GetArray(&first_)),
          secondLinks_(sync.GetArray(&second_)) {}

    void Visit(ObjectRange part) {
        for (UINT object = part.first; object < part.end; ++object) {
            if (!firstLinks_.HasAny(object, DIFF_TEXT | DIFF_MISSING) || first_.FirstCode(object) != CHR_REJECTED)
                continue;
            if (firstLinks_.GetSyncNum(object) > 0) {
                // The 1 taken off is put back by the loop. A returned end of 7 sets object to 6
                // and the walk goes on at 7; a returned 0 at object 4 leaves it at 4, and 5
                // follows.
                object = std::max(object + 1, TakeSecondReading(object, part.end)) - 1;
            } else if (IsSmall(first_[object], first_[object].zone)) {
                RemoveSpeck(object);
            }
        }
    }

private:
    // The sizes of a zone are worked out once and kept, since each calculation goes over the whole
    // result. Both measures must be at most half the usual, rounded down: with a usual width of 21
    // the limit is 10.
    bool IsSmall(const CVoteObj& object, WORD zone) {
        const auto [entry, isNew] = usualSizes_.try_emplace(zone);
        auto& [width, height] = entry->second;
        if (isNew) AverageSize(&first_, width, height, zone);
        return object.width <= width / 2 && object.height <= height / 2;
    }

    /// The object before it takes over its word end and line end.
    void RemoveSpeck(UINT speck) {
        // If the object before was itself just changed, its marks in the result are out of date
        // and the remembered ones count. This also covers speck 0, which has no object before it,
        // because changedUpTo_ starts at 0.
        const BYTE before = speck == changedUpTo_ ? marksAtChange_ : first_[speck - 1].marks;
        // A mark that the object before already carries is not passed on again. In a row of specks
        // each one sees what the last one handed over.
        const BYTE passedOn = first_[speck].marks & ~before & VOTE_MARK_BORDERS;
        agent_.AddObjFromRes(speck, 1, VOTE_NO_INDEX, 0, passedOn, false);
        changedUpTo_ = speck + 1;
        marksAtChange_ = before | passedOn;
    }

    /// Returns the end of the objects that have been dealt with, or 0.
    UINT TakeSecondReading(UINT object, UINT partEnd) {
        const UINT rejects = CountRejectsFrom(object);
        const UINT rejectedObjects = first_.GetObjFromString(first_[object].stringStart + rejects) - object;
        std::optional<RunPair> runs = Settled({object, rejectedObjects});
        // Several rejects can settle into the same run. Once a run from object 5 has been judged,
        // a reject at 6 that leads back to 5 is turned away, whatever the verdict was.
        if (!runs || runs->first < nextCandidate_) return 0;
        nextCandidate_ = runs->first + 1;
        if (IsSecondWorse(*runs, object, rejects)) return 0;

        if (runs->End() >= partEnd) {
            // The run is cut at the end of the part, and the shorter run needs its partners looked
            // up again. If they form no run, the rest of the part is given up.
            runs->count = partEnd - runs->first;
            if (!GetSyncObjs(&firstLinks_, runs->first, runs->count, runs->source, runs->sourceCount)) return partEnd;
        }
        agent_.AddObjFromRes(runs->first, runs->count, runs->source, runs->sourceCount, 0, false);
        changedUpTo_ = runs->End();
        // A settled run has at least one partner, so there is a last object to read the marks
        // from.
        marksAtChange_ = second_[runs->SourceEnd() - 1].marks;
        if (IsFollowedByUnpairedObject(*runs)) KeepOwnBreak(*runs);
        return runs->End();
    }

    UINT CountRejectsFrom(UINT object) const {
        const WCHAR* const codes = first_.GetStringIndexP(object);
        // The count is bounded by the objects left and by the codes left, as both are indexed with
        // it.
        const UINT most = std::min(first_.GetObjNum() - object, first_.GetLength() - first_[object].stringStart);
        UINT count = 0;
        while (count < most && codes[count] == CHR_REJECTED && !firstLinks_.HasAny(object + count, DIFF_ORDER)) ++count;
        return count;
    }

    /// Grows both runs until each is the other's partner.
    std::optional<RunPair> Settled(RunPair runs) const {
        // From object 5 alone the partners may be 3 and 4, and these lead back to 5 and 6. The
        // next round starts with both objects, finds the same runs again and so returns them. As
        // the source starts out empty, at least two rounds are needed.
        for (int round = 0; round < kMostRounds; ++round) {
            const RunPair before = runs;
            if (!GetSyncObjs(&firstLinks_, runs.first, runs.count, runs.source, runs.sourceCount) ||
                !GetSyncObjs(&secondLinks_, runs.source, runs.sourceCount, runs.first, runs.count)) {
                break;
            }
            if (runs == before) return runs;
        }
        return std::nullopt;
    }

    /// It has more rejects, or is mostly crumbs.
    bool IsSecondWorse(const RunPair& runs, UINT object, UINT rejects) {
        if (std::ranges::count(second_.Text(runs.source, runs.sourceCount), CHR_REJECTED) > rejects) return true;
        const auto isCrumb = [&](const CVoteObj& other) { return IsSmall(other, first_[object].zone); };
        // A single partner is not judged by its size. With three partners the limit is 3 / 2 = 1,
        // so two crumbs are enough to refuse the reading.
        const UINT partners = firstLinks_.GetSyncNum(object);
        return partners != 1 &&
               std::ranges::count_if(second_.Objects(runs.source, runs.sourceCount), isCrumb) > partners / 2;
    }

    bool IsFollowedByUnpairedObject(const RunPair& runs) const {
        return runs.End() < first_.GetObjNum() && runs.SourceEnd() < second_.GetObjNum() &&
               (firstLinks_.HasAny(runs.End(), DIFF_MISSING) || secondLinks_.HasAny(runs.SourceEnd(), DIFF_MISSING));
    }

    /// The second engine's break belongs to another neighbour.
    void KeepOwnBreak(const RunPair& runs) {
        const BYTE own = first_[runs.End() - 1].marks;
        for (const BYTE mark : {VOTE_MARK_LINE_END, VOTE_MARK_WORD_END}) {
            // Each of the two marks on which the engines differ gets its own proposal with a count
            // of 0, placed at the end of the run, so no object is replaced.
            if ((own ^ marksAtChange_) & mark) agent_.AddObjFromRes(runs.End(), 0, 0, 0, mark, false);
        }
        // A speck removed right after this run must see the marks that were restored, not those of
        // the second engine.
        marksAtChange_ = own;
    }

    CVAgentReject& agent_;
    // The results have to be declared before the link tables, because members are initialised in
    // this order and the tables are looked up by result.
    const CVoteRes& first_;
    const CVoteRes& second_;
    const CVSyncArray& firstLinks_;
    const CVSyncArray& secondLinks_;
    std::map<WORD, std::pair<WORD, WORD>> usualSizes_;  ///< by zone
    UINT nextCandidate_ = 0;                            ///< runs that start before it have been judged
    /// Where the last proposal ends, and the marks that it leaves on the object before. The page starts after a break.
    UINT changedUpTo_ = 0;
    BYTE marksAtChange_ = VOTE_MARK_BORDERS;
};

bool CVAgentReject::DoAgent(CVSynchManager& alignments, CVoteRes* first, CVoteRes* second, CVoteRes*) {
    // Walk reads the results from the agent, so they are set before it is built.
    SetResults(first, second, nullptr);
    const CVoteSync& sync = alignments.getSynch(first, second);
    const CGetVSync& view = sync.VoteView();
    Walk walk(*this, sync);
    for (UINT part = 0; part < view.GetDiffPartNum(); ++part) walk.Visit(DifferingObjects(view, part, *first));
    return true;
}

// Gives the commonest size, not the mean: widths of 10, 10 and 40 yield 10, so a few large objects
// do not shift it. Of equally common sizes the smallest wins, as max_element returns the first.
void CVAgentReject::AverageSize(const CVoteRes* result, WORD& width, WORD& height, WORD zone) {
    if (!result) throw VOTE_POINTER_INVALID;
    const auto commonest = [&](WORD CVoteObj::*measure) {
        std::array<UINT, kLargestSize + 1> counts{};
        for (const CVoteObj& object : result->Objects()) {
            if (object.zone == zone) ++counts[std::min(object.*measure, kLargestSize)];
        }
        const auto peak = std::ranges::max_element(counts);
        // In a zone without objects all counters are 0, and the peak would wrongly report a size
        // of 0.
        return *peak == 0 ? kNoSize : static_cast<WORD>(peak - counts.begin());
    };
    width = commonest(&CVoteObj::width);
    height = commonest(&CVoteObj::height);
}

CVoteAgent* CreateRejectAgent() { return new (std::nothrow) CVAgentReject; }

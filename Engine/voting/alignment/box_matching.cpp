// Linking the objects of two results by their boxes, line by line, and the questions about lines and links.
#include <ctime>
#include <tav/vote_sync.hpp>

#include "platform/stop.h"
#include "voting/alignment/object_range.h"

namespace {

/// Lines are of much the same length, so the search starts from a proportional guess.
UINT LineOf(const CVArray<UINT>& lineStarts, UINT objectCount, UINT object) {
    auto line = static_cast<UINT>(uint64_t{lineStarts.GetSize()} * object / objectCount);
    while (lineStarts[line] > object) --line;
    while (line + 1 < lineStarts.GetSize() && lineStarts[line + 1] <= object) ++line;
    return line;
}

}  // namespace

// Takes over the results and their lines but neither links nor views, so IsAligned() is false for
// the copy until tables are allocated for it.
CVoteSync& CVoteSync::operator=(const CVoteSync& other) {
    // Free() would otherwise wipe the very data that is to be copied.
    if (this == &other) return *this;
    Free();
    workingSide_ = other.workingSide_;
    for (VoteSide side : VOTE_SIDES) {
        Side(side).result = other.Side(side).result;
        Side(side).lineStarts = other.Side(side).lineStarts;
        Side(side).lineBoxes = other.Side(side).lineBoxes;
    }
    return *this;
}

void CVoteSync::Free() {
    voteView_.reset();
    wordView_.reset();
    voteWordView_.reset();
    for (SideData& side : sides_) side = SideData();
    candidateLines_.clear();
    workingSide_ = VOTE_SIDE_NONE;
}

// Free() runs before the null check, so a failed call leaves the object empty instead of with its
// former alignment. The results must be set before the two last steps, which read them.
void CVoteSync::Initialize(const CVoteRes* first, const CVoteRes* second) {
    Free();
    if (!first || !second) throw VOTE_POINTER_INVALID;
    Side(VOTE_SIDE_FIRST).result = first;
    Side(VOTE_SIDE_SECOND).result = second;
    FindLines();
    AllocArrs();
}

void CVoteSync::FindLines() {
    for (SideData& side : sides_) {
        const std::span<const CVoteObj> objects = side.result->Objects();
        UINT start = 0;
        CVRect box = CVRect::Nothing();
        for (UINT i = 0; i < objects.size(); ++i) {
            // An object without width or height still belongs to its line but does not stretch the
            // line's box.
            if (objects[i].width && objects[i].height) box.Union(box, objects[i]);
            // The last object closes its line even when it carries no line end, so no object is
            // left outside the lines. If objects 1 and 3 of five end lines, the starts are 0, 2
            // and 4.
            if (objects[i].EndsLine() || i + 1 == objects.size()) {
                side.lineStarts.Add(std::exchange(start, i + 1));
                side.lineBoxes.Add(std::exchange(box, CVRect::Nothing()));
            }
        }
    }
}

void CVoteSync::AllocArrs() {
    for (SideData& side : sides_) {
        side.links = std::make_unique<CVSyncArray>();
        side.links->Alloc(side.result->GetObjNum());
    }
}

// ---- Matching ----

void CVoteSync::Syncronize(const CVoteRes* first, const CVoteRes* second) {
    Initialize(first, second);
    for (VoteSide side : VOTE_SIDES) {
        if (const UINT count = Result(side).GetObjNum()) MatchRange(side, 0, count);
    }
    // Until this has run, nothing bounds the partners of the last object in either table.
    CloseSynchronize();
}

// Matches a part of each result and gives up at the first direction that finds a partner outside
// the other part. New records go behind those already in the tables, not to index `start`, and
// they stay there when the answer is false.
bool CVoteSync::SyncronizeFrom(UINT start1, UINT count1, UINT start2, UINT count2) {
    const auto matchesWithin = [this](VoteSide side, UINT start, UINT count, UINT otherStart, UINT otherCount) {
        if (count == 0) return true;
        MatchRange(side, start, count);
        // With otherStart 10 and otherCount 5, partners 10 through 14 are accepted and 15 is
        // refused.
        if (lowestPartner_ < otherStart || highestPartner_ >= otherStart + otherCount) return false;
        Links(side).EndRange();
        return true;
    };
    return matchesWithin(VOTE_SIDE_FIRST, start1, count1, start2, count2) &&
           matchesWithin(VOTE_SIDE_SECOND, start2, count2, start1, count1);
}

void CVoteSync::MatchRange(VoteSide side, UINT start, UINT count) {
    workingSide_ = side;
    // SyncronizeFrom() judges a single range by these two, so they must not carry over from an
    // earlier call.
    lowestPartner_ = VOTE_NO_INDEX;
    highestPartner_ = 0;
    OneWaySync(start, count);
}

void CVoteSync::OneWaySync(UINT start, UINT count) {
    if (count == 0) return;
    SideData& side = Side(workingSide_);
    if (uint64_t{start} + count > side.result->GetObjNum()) throw VOTE_ARRAYINDEX_INVALID;
    UINT line = LineOf(side.lineStarts, side.result->GetObjNum(), start);
    FindSyncLines(&side.lineBoxes[line]);
    for (const CVoteObj& object : side.result->Objects(start, count)) {
        // An object that overlaps nothing needs a record too, because records are found by object
        // index.
        side.links->NewHash();
        FindMatchLineObjs(side.links.get(), &object);
        // The candidate lines serve a whole line of objects and are searched again only when the
        // next one begins. The comparison keeps the end of the last line from reading past the
        // boxes.
        if (object.EndsLine() && ++line < side.LineCount()) FindSyncLines(&side.lineBoxes[line]);
    }
}

void CVoteSync::FindSyncLines(const CVRect* lineBox) {
    tav::ThrowIfStopped();
    const SideData& other = Side(OtherSide(workingSide_));
    candidateLines_.clear();
    for (UINT line = 0; line < other.LineCount(); ++line) {
        if (lineBox->Meets(other.lineBoxes[line])) candidateLines_.push_back(line);
    }
}

void CVoteSync::FindMatchLineObjs(CVSyncArray* links, const CVoteObj* object) {
    const SideData& other = Side(OtherSide(workingSide_));
    const CVoteObj* const candidates = other.result->GetObjs();
    const CVRect box = object->Rect();
    for (UINT line : candidateLines_) {
        for (UINT i = other.LineStart(line), end = other.LineStart(line + 1); i < end; ++i) {
            const CVRect candidate = candidates[i].Rect();
            if (!IsRectsOverlapped(&box, &candidate)) continue;
            // Partners are stored by left edge and not by index, so the extremes could not be read
            // off the ends of an object's list.
            lowestPartner_ = std::min(lowestPartner_, i);
            highestPartner_ = std::max(highestPartner_, i);
            links->InsertInCurr(i, candidate.left, other.result);
        }
    }
}

void CVoteSync::Append(const CVoteSync& source, UINT start1, UINT count1, UINT start2, UINT count2) {
    CVSyncArray& first = Links(VOTE_SIDE_FIRST);
    CVSyncArray& second = Links(VOTE_SIDE_SECOND);
    // Both shifts must be taken before either table grows. If the first table has 10 records and
    // start1 is 4, the source's object 4 becomes 10 here, so partners 4 and up named in the second
    // table move by 6.
    const auto firstMovesBy = static_cast<int>(first.GetRecordCount() - start1);
    const auto secondMovesBy = static_cast<int>(second.GetRecordCount() - start2);
    first.Append(source.Links(VOTE_SIDE_FIRST), start1, count1, secondMovesBy);
    second.Append(source.Links(VOTE_SIDE_SECOND), start2, count2, firstMovesBy);
}

void CVoteSync::CloseSynchronize() {
    for (VoteSide side : VOTE_SIDES) Links(side).Close(Result(side).GetObjNum(), Result(OtherSide(side)).GetObjNum());
}

void CVoteSync::MakeDifferences(const CVoteRes* first, const CVoteRes* second, LONG* syncTime, LONG* totalTime) {
    const std::clock_t start = std::clock();
    Syncronize(first, second);
    if (syncTime) *syncTime = static_cast<LONG>(std::clock() - start);
    Differ();
    // Counted from the same start as the matching time, which is therefore included.
    if (totalTime) *totalTime = static_cast<LONG>(std::clock() - start);
}

// ---- Questions ----

bool CVoteSync::IsAligned() const {
    return std::ranges::all_of(sides_, [](const SideData& side) { return side.result && side.links; });
}

const CVSyncArray& CVoteSync::GetArray(const CVoteRes* result, const CVoteRes** other) const {
    const VoteSide side = SideOf(result);
    if (other) *other = GetResult(OtherSide(side));
    return Links(side);
}

void CVoteSync::GetLine(const CVoteRes* result, UINT object, UINT* first, UINT* end, UINT* line) const {
    const SideData& side = Side(SideOf(result));
    if (object >= side.result->GetObjNum()) throw VOTE_ARRAYINDEX_INVALID;
    const UINT found = LineOf(side.lineStarts, side.result->GetObjNum(), object);
    if (first) *first = side.LineStart(found);
    if (end) *end = side.LineStart(found + 1);
    if (line) *line = found;
}

// `start` and `count` name objects of the other result, and the answer is a run of objects in
// `result`. A pointer that is not the second result is taken for the first.
UINT CVoteSync::GetSyncPairs(UINT start, UINT count, const CVoteRes* result, UINT& length) const {
    const VoteSide side = result == GetResult(VOTE_SIDE_SECOND) ? VOTE_SIDE_SECOND : VOTE_SIDE_FIRST;
    const CVSyncArray& links = Links(OtherSide(side));
    if (uint64_t{start} + count > links.GetRecordCount()) throw VOTE_ARRAYINDEX_INVALID;
    if (count > 0) {
        // The run goes from the lowest to the highest partner, with unlinked objects in between:
        // partners 7 and 4 give first 4 and length 4.
        const tav::ObjectRange partners = tav::RangeAround(links.Partners(start, count));
        length = partners.Count();
        return partners.IsEmpty() ? VOTE_NO_INDEX : partners.first;
    }
    // A count of zero asks about the place before `start`. If object 2 has first partner 5 and
    // object 3 has 8, the gap before 3 holds 6 and 7. Behind the last object, the closing entry
    // supplies the end.
    const tav::ObjectRange gap = {start == 0 ? 0 : *links.GetFirstItem(start - 1) + 1, *links.GetFirstItem(start)};
    // A single linked object in the gap makes the length zero, though the index is still returned.
    length = Links(side).Partners(gap.first, gap.Count()).empty() ? gap.Count() : 0;
    return gap.first;
}

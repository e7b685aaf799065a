// Aligning a text layer with the recognised page. The boxes of a text layer need not lie on the ink, so two lines that
// clearly belong together, but whose boxes do not fit, are linked by their text.
#include <tav/vote_sync.hpp>
#include <utility>

#include "voting/alignment/object_range.h"
#include "voting/pdfmerge/edit_script.h"

using namespace tav;
using namespace tav::pdfmerge;

namespace {

// How a line is to be linked.
constexpr char kByText = 's';
constexpr char kByBoxes = '.';

// If the smaller area is 1000, a shared area of up to 880 leads to linking by text, and 881 to
// linking by boxes.
constexpr uint64_t kFittingPercent = 88;
constexpr size_t kLongestAnchor = 15;

// No length is needed, since a std::string ends in a null character that equals neither mark.
// Called at the end of the marks, it returns the same index.
UINT EndOfRun(const std::string& marks, UINT from, char mark) {
    while (marks[from] == mark) ++from;
    return from;
}

/// Walks one text and its script, and fills the link table of its objects.
class ScriptCursor {
public:
    ScriptCursor(const CVoteRes& result, CVSyncArray& links, UINT firstObject, std::string_view script)
        : result_(result), links_(links), script_(script), object_(firstObject), code_(result[object_].stringStart) {}

    bool HasEnded() const { return script_.empty(); }
    bool HasPartner() const { return !HasEnded() && script_.front() != kInsertedCode; }

    void LinkWith(ScriptCursor& other) {
        // Both sides take their partner before either moves on, because each reads the other's
        // current object.
        TakePartner(other);
        other.TakePartner(*this);
        Advance();
        other.Advance();
    }
    void SkipToEqual() {
        for (; !HasEnded() && script_.front() != kEqualCode; Advance()) OpenRecord();
    }

private:
    void OpenRecord() {
        // True only at the first code of an object, so an object gets one record, even if it finds
        // no partner. One with the codes 10 and 11 opens its record at 10, and at 11 the
        // comparison fails.
        if (result_[object_].stringStart >= code_) links_.NewHash();
    }
    void TakePartner(const ScriptCursor& other) {
        OpenRecord();
        links_.InsertInCurr(other.object_, other.result_[other.object_].left, &other.result_);
    }
    void Advance() {
        script_.remove_prefix(1);
        if (++code_ >= result_[object_ + 1].stringStart) ++object_;
    }

    const CVoteRes& result_;
    CVSyncArray& links_;
    std::string_view script_;
    UINT object_;
    UINT code_;
};

/// Whether there are more equal codes than stretches of difference.
bool AreSimilar(const EditScripts& scripts) {
    const auto skipDifference = [](std::string_view& script) {
        script.remove_prefix(std::min(script.find(kEqualCode), script.size()));
    };
    std::string_view first = scripts.first;
    std::string_view second = scripts.second;
    size_t equal = 0;
    size_t differences = 0;
    // Five equal codes around one changed stretch give 5 against 1, however long the stretch is,
    // while two empty scripts give 0 against 0 and are not similar. Both scripts must have the
    // same number of equal codes, or the loop would stand still with one empty and the other at an
    // equal code.
    while (!first.empty() || !second.empty()) {
        if (first.starts_with(kEqualCode) && second.starts_with(kEqualCode)) {
            first.remove_prefix(1);
            second.remove_prefix(1);
            ++equal;
        } else {
            skipDifference(first);
            skipDifference(second);
            ++differences;
        }
    }
    return differences < equal;
}

/// False, with nothing linked, when the texts have too little in common.
bool LinkByText(CVoteSync& sync, ObjectRange pdfObjects, ObjectRange readObjects) {
    const CVoteRes& pdf = sync.Result(VOTE_SIDE_FIRST);
    const CVoteRes& read = sync.Result(VOTE_SIDE_SECOND);
    EditScripts scripts;
    DiffTexts(scripts, pdf.Text(pdfObjects.first, pdfObjects.Count()),
              read.Text(readObjects.first, readObjects.Count()), kLongestAnchor);
    // Decided before a cursor touches the link tables, so that the caller can still link the same
    // lines by boxes.
    if (!AreSimilar(scripts)) return false;

    ScriptCursor first(pdf, sync.Links(VOTE_SIDE_FIRST), pdfObjects.first, scripts.first);
    ScriptCursor second(read, sync.Links(VOTE_SIDE_SECOND), readObjects.first, scripts.second);
    while (!first.HasEnded() || !second.HasEnded()) {
        while (first.HasPartner() && second.HasPartner()) first.LinkWith(second);
        // As soon as one side has a code without a counterpart, both go on to their next equal
        // code, where they are in step again. The codes passed over stay unlinked.
        first.SkipToEqual();
        second.SkipToEqual();
    }
    return true;
}

}  // namespace

void CVoteSync::SynchronizePDF(const CVoteRes* pdf, const CVoteRes* recognised) {
    Initialize(pdf, recognised);
    const auto marksOf = [this](VoteSide side) {
        std::string marks(Side(side).LineCount(), '\0');
        workingSide_ = side;
        NormSynchBorders(marks.data());
        return marks;
    };
    const auto objectsOf = [this](VoteSide side, UINT line, UINT endLine) {
        return ObjectRange{Side(side).LineStart(line), Side(side).LineStart(endLine)};
    };
    const auto linkByBoxes = [&](VoteSide side, UINT line, UINT endLine) {
        const ObjectRange objects = objectsOf(side, line, endLine);
        workingSide_ = side;
        OneWaySync(objects.first, objects.Count());
    };

    const std::string marks1 = marksOf(VOTE_SIDE_FIRST);
    const std::string marks2 = marksOf(VOTE_SIDE_SECOND);
    for (UINT line1 = 0, line2 = 0; line1 < marks1.size() || line2 < marks2.size();) {
        const UINT textEnd1 = EndOfRun(marks1, line1, kByText);
        const UINT textEnd2 = EndOfRun(marks2, line2, kByText);
        if (line1 < textEnd1 && line2 < textEnd2 &&
            LinkByText(*this, objectsOf(VOTE_SIDE_FIRST, line1, textEnd1),
                       objectsOf(VOTE_SIDE_SECOND, line2, textEnd2))) {
            line1 = textEnd1;
            line2 = textEnd2;
        }
        const UINT end1 = EndOfRun(marks1, textEnd1, kByBoxes);
        const UINT end2 = EndOfRun(marks2, textEnd2, kByBoxes);
        linkByBoxes(VOTE_SIDE_FIRST, std::exchange(line1, end1), end1);
        linkByBoxes(VOTE_SIDE_SECOND, std::exchange(line2, end2), end2);
    }
    CloseSynchronize();
}

void CVoteSync::NormSynchBorders(char* marks) {
    const VoteSide side = workingSide_;
    const UINT lineCount = Side(side).LineCount();
    std::fill_n(marks, lineCount, kByBoxes);
    marks[lineCount] = '\0';
    for (UINT line = 0; line < lineCount; ++line) {
        // Only a pair of lines that meet each other and no third can be linked by text.
        CVArray<UINT> ours;
        CVArray<UINT> theirs;
        ours.Add(line);
        LineSynch(&theirs, ours);
        if (theirs.GetSize() != 1) continue;
        workingSide_ = OtherSide(side);
        // The list already holds the line itself, and LineSynch adds only lines not yet listed, so
        // a size of 1 means that no second line of this side meets the partner.
        LineSynch(&ours, theirs);
        // The side is restored before the next test can leave the round, as IntersectArea and the
        // following rounds rely on it.
        workingSide_ = side;
        if (ours.GetSize() != 1) continue;

        UINT ourArea = 0;
        UINT theirArea = 0;
        const uint64_t shared = IntersectArea(&ourArea, &theirArea, line, theirs[0]);
        // This also holds when the line boxes meet but none of their objects do, since 0 <= 0.
        if (100 * shared <= kFittingPercent * std::min(ourArea, theirArea)) marks[line] = kByText;
    }
}

void CVoteSync::LineSynch(CVArray<UINT>* otherLines, const CVArray<UINT>& workingLines) {
    const SideData& other = Side(OtherSide(workingSide_));
    for (UINT working : workingLines | std::views::reverse) {
        const CVRect& box = Side(workingSide_).lineBoxes[working];
        for (UINT line = other.LineCount(); line-- > 0;) {
            if (box.Meets(other.lineBoxes[line]) && std::ranges::count(*otherLines, line) == 0) otherLines->Add(line);
        }
    }
}

UINT CVoteSync::IntersectArea(UINT* workingArea, UINT* otherArea, UINT workingLine, UINT otherLine) {
    const auto objectsOf = [](const SideData& side, UINT line) {
        return side.result->Objects(side.LineStart(line), side.LineStart(line + 1) - side.LineStart(line));
    };
    const std::span<const CVoteObj> others = objectsOf(Side(OtherSide(workingSide_)), otherLine);
    std::vector<bool> otherMatched(others.size());
    UINT shared = 0;
    *workingArea = *otherArea = 0;
    for (const CVRect box : objectsOf(Side(workingSide_), workingLine)) {
        bool matched = false;
        for (size_t i = 0; i < others.size(); ++i) {
            const CVRect otherBox = others[i];
            if (!IsRectsOverlapped(&box, &otherBox)) continue;
            CVRect common;
            common.Intersect(box, otherBox);
            shared += common.GetArea();
            // An object counts once in the area of its side, though it may share ground with
            // several. A box of 100 over two boxes of 50 gives 100 for both areas and 100 shared.
            // Objects that meet nothing are left out, so letters found on one side only do not
            // spoil the fit.
            if (!otherMatched[i]) *otherArea += otherBox.GetArea();
            otherMatched[i] = matched = true;
        }
        if (matched) *workingArea += box.GetArea();
    }
    return shared;
}

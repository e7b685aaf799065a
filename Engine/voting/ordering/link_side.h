// One result's share of a difference part: its fragments in the order reached so far, and the lines that they make.
#pragma once

#include <optional>
#include <tav/vote_sync.hpp>
#include <vector>

#include "voting/ordering/fragment.h"

namespace tav {

/// The position before the first fragment, and that of no fragment.
inline constexpr int kFront = -1;

/// Where the characters of a line lie, on average.
struct line_average {
    CVRect Band() const { return CVRect::FromEdges(0, top, 0, bottom); }

    UINT top = 0;
    UINT bottom = 0;
    UINT base = 0;
};

class LinkSide {
public:
    /// Starts without fragments.
    LinkSide(const CVoteSync& sync, VoteSide side, ObjectRange objects);

    // ---- Fragments, by their position in the list ----

    void collectLinkFragmentsP();
    int Count() const { return static_cast<int>(fragments.size()); }
    CFragment& operator[](int position) { return fragments[position]; }
    const CFragment& operator[](int position) const { return fragments[position]; }
    void Insert(int position, const CFragment& fragment) { fragments.insert(fragments.begin() + position, fragment); }
    /// Moves `count` fragments to just after the one at `target`, and returns where they then start. They stay
    /// where they are when the target is one of them.
    int MoveAfter(int start, int count, int target);
    /// kFront when no fragment holds the object.
    int PositionHolding(UINT object) const;

    // ---- Objects and words ----

    const CVoteObj& FirstObject(const CFragment& fragment) const { return result[fragment.first]; }
    const CVoteObj& LastObject(const CFragment& fragment) const { return result[std::max(fragment.End(), 1u) - 1]; }
    std::u16string_view Text(ObjectRange objects) const { return result.Text(objects.first, objects.Count()); }
    std::u16string_view Text(const CFragment& fragment) const { return Text(fragment.Objects()); }
    /// The word that holds the fragment's first object.
    ObjectRange WordOf(const CFragment& fragment) const { return WordAround(result, fragment.first); }
    UINT LetterCount(ObjectRange objects) const;
    bool IsGoodWord(ObjectRange objects) const;
    bool HasPartners(UINT object) const { return links.GetSyncNum(object) > 0; }
    /// The last partner of the nearest object before `object` that has any.
    std::optional<UINT> LastPartnerBefore(UINT object) const;

    // ---- The lines as the engine read them ----

    int ReadLineCount() const { return static_cast<int>(lineStarts_.GetSize()); }
    int ReadLineOf(UINT object) const;
    /// The same, but the result's last line is taken for the one before it.
    int InnerReadLineOf(UINT object) const { return std::max(std::min(ReadLineOf(object), ReadLineCount() - 2), 0); }
    ObjectRange ReadLineObjects(int line) const;
    std::optional<CVRect> ReadLineBox(int line) const;
    bool StartsReadLine(UINT object) const { return ReadLineObjects(ReadLineOf(object)).first == object; }

    // ---- The lines as the fragments make them. Those after the part are numbered on from the part's last. ----

    void calculateLinesfromFragments();
    /// For the line before the part if there is one, the part's lines, and the line after them if there is one.
    const std::vector<line_average>& LineAverages() const { return lineAverages_; }
    std::optional<CVRect> getLineRect(int line) const;
    /// The box around what a line has in a region; CVRect::Nothing() when it has nothing there.
    CVRect getLineSubRect(const CVRect& region, int line) const;
    int getLineIndex(int position) const;
    int getLineIndexOfObject(UINT object) const;
    /// Whether two objects are on one line, or on lines that run side by side.
    bool lines_cover(UINT a, UINT b) const;

    const CVoteRes& result;
    const CVSyncArray& links;
    const ObjectRange part;
    std::vector<CFragment> fragments;
    int firstLine = 0;  ///< the read lines that hold the part
    int lastLine = 0;

private:
    bool IsPartLine(int line) const { return line >= firstLine && line < firstLine + std::ssize(partLineBoxes_); }
    /// How many lines the part has lost by the moves so far.
    int LostLines() const { return lastLine - firstLine + 1 - static_cast<int>(partLineBoxes_.size()); }
    int ReadLineFor(int outsideLine) const { return outsideLine < firstLine ? outsideLine : outsideLine + LostLines(); }

    const CVArray<UINT>& lineStarts_;
    const CVArray<CVRect>& lineBoxes_;
    std::vector<CVRect> partLineBoxes_;
    std::vector<line_average> lineAverages_;
};

/// Both sides of a difference part.
class LinkPart {
public:
    LinkPart(const CVoteSync& sync, const VoteDiffPart& part)
        : first(sync, VOTE_SIDE_FIRST, {part.start[0], part.end[0]}),
          second(sync, VOTE_SIDE_SECOND, {part.start[1], part.end[1]}) {}

    LinkSide first;
    LinkSide second;
};

}  // namespace tav

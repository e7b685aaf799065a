// Tables without rule lines that show as sections side by side, and the merging of such sections into rows.
#include <algorithm>

#include "layout/pipeline/links.h"
#include "layout/pipeline/section_pair_score.h"
#include "layout/pipeline/steps.h"

namespace tav::pipeline {
namespace {

constexpr int kLeastPairScore = 100;

// Filters a copy of the chain, so the links of the section itself stay as they were.
Chain PresentMembers(const Pipeline& pipe, const Region& section) {
    Chain members = MembersOf(pipe, section);
    std::erase_if(members, [](const Region* r) { return !r->IsPresent(); });
    return members;
}

// `chainLink` leads to the first member and is kNoRegion in an empty section, which has to be
// ruled out before the lookup.
bool StartsWithSpanOrCaption(const Pipeline& pipe, const Region& section) {
    return section.chainLink != kNoRegion && IsSpanOrCaption(pipe.At(section.chainLink));
}

/// Neither text of the page's columns, nor across them, nor a ruled table.
bool MayBeTableColumn(const Pipeline& pipe, const Region& section) {
    return section.type == RegionType::Section && !section.IsTestedTable() && !StartsWithSpanOrCaption(pipe, section);
}

/// Merges the regions that share rows, and makes those rows the members of `section`. A merged row is of `type`, or a
/// table when one of its cells was. True when anything was merged.
bool FormRows(Pipeline& pipe, Region& section, Chain cells, RegionType type) {
    // The sort is stable, so cells with equal tops keep the order in which the caller listed them.
    // That can decide which region lives on as the row.
    std::ranges::stable_sort(cells, {}, [](const Region* r) { return r->rect.top; });
    Chain rows;
    bool merged = false;
    for (auto next = cells.begin(); next != cells.end();) {
        Chain row{*next};
        RECT bounds = (*next)->rect;
        // The bounds grow with each cell, so a row can chain: cells at rows 0-20, 15-40 and 35-50
        // become one, though the first and last share nothing. A cell that starts exactly at the
        // bottom, such as 20-40 after 0-20, opens a new row.
        for (++next; next != cells.end() && (*next)->rect.top < bounds.bottom; ++next) {
            row.push_back(*next);
            bounds = Union(bounds, (*next)->rect);
        }
        // Rule lines go into the rows that they touch, but never stand for one.
        const auto first = std::ranges::find_if(row, [&](const Region* r) { return pipe.InText(r); });
        if (first == row.end()) continue;
        Region& head = **first;
        rows.push_back(&head);
        // A cell alone in its row keeps its own type and rectangle, and does not count as a merge.
        if (row.size() == 1) continue;

        // The head is still in `row` here, so a head that was a table itself keeps the merged row
        // a table.
        head.type = std::ranges::any_of(row, [](const Region* r) { return IsTable(*r); }) ? RegionType::Table : type;
        head.rect = bounds;
        // The head must leave the list before the rest is dropped, or the merged row would go with
        // its cells.
        row.erase(first);
        DropAll(row);
        merged = true;
    }
    SetMembers(pipe, section, rows);
    return merged;
}

// The cells of `kept` are listed first, so they win ties in the sort of FormRows. The result is
// true when at least two cells fell into one row.
bool MergeSections(Pipeline& pipe, Region& kept, Region& other, RegionType type) {
    if (!pipe.TryMergeNonText(kept, other)) return false;
    Chain cells = PresentMembers(pipe, kept);
    for (Region* member : PresentMembers(pipe, other)) cells.push_back(member);
    return FormRows(pipe, kept, std::move(cells), type);
}

// ---- A pair of sections at the end of a wider one ----

/// The more alike the two are in width, the lower they must be, on their own or against the block that they adjoin.
bool IsShapedLikeRow(const RECT& left, const RECT& right, const RECT& adjoining, int inch) {
    // The 1 keeps the divisions below from dividing by zero when both boxes are flat or have no
    // width.
    const int height = std::max({Height(left), Height(right), 1});
    const int twentiethsApart = AbsDiff(Width(left), Width(right)) * 20 / std::max({Width(left), Width(right), 1});
    const int lowness = 2 * inch / height;
    const int lownessBesideBlock = 2 * Height(adjoining) / height;
    // Widths less than a tenth apart are refused at any height. With an inch of 300, widths of 400
    // and 300 are 5 twentieths apart, and a height of 250 gives a lowness of 600 / 250 = 2, which
    // passes the third test.
    if (twentiethsApart <= 1) return false;
    if (twentiethsApart <= 3) return lowness > 9 || lownessBesideBlock > 4;
    if (twentiethsApart <= 9) return lowness > 1 || lownessBesideBlock > 2;
    return lowness > 0 || lownessBesideBlock > 0;
}

// Looks for two sections side by side just above or below `section`, both inside the columns that
// are free for it, and merges them into rows.
bool TryEndPair(Pipeline& pipe, const Region& section, Side side) {
    Region* next = pipe.SeparatorNeighbour(section, side);
    const RECT& outer = section.saved;
    if (!next || Gap(section.rect, side, next->rect) >= pipe.inch / 2 || !WithinColumns(next->rect, outer, -1)) {
        return false;
    }
    // The partner on the left is tried first. If there is none, or it reaches the left limit of
    // the free columns, `next` becomes the left half and its right neighbour must end short of the
    // right limit.
    Region* left = pipe.SeparatorNeighbour(*next, Side::Left);
    Region* right = next;
    if (!left || left->rect.left <= outer.left) {
        left = next;
        right = pipe.SeparatorNeighbour(*next, Side::Right);
        if (!right || right->rect.right >= outer.right) return false;
    }
    for (const Region* half : {left, right}) {
        if (IsSpanOrCaption(*half) || StartsWithSpanOrCaption(pipe, *half) || half->IsTestedTable()) return false;
    }

    Chain members = MembersOf(pipe, section);
    std::erase_if(members, [](const Region* r) { return !r->IsAlive(); });
    // The adjoining block is taken from the front or back of this list, so it must not be empty.
    if (members.empty()) return false;
    // Members are chained from top to bottom, so the last one faces a pair below and the first one
    // a pair above.
    const Region& adjoining = side == Side::Below ? *members.back() : *members.front();
    const int height = std::max(Height(left->rect), Height(right->rect));
    const int gap = Gap(left->rect, Side::Right, right->rect);
    if (!IsShapedLikeRow(left->rect, right->rect, adjoining.rect, pipe.inch) || gap > 3 * height) return false;

    // Halves that are close together or low continue the adjoining text and take its type; others
    // become a table. With an inch of 300 that means a gap under 60 or a height under 150.
    const bool isBrokenLine = gap < pipe.inch / 5 || height < pipe.inch / 2;
    return MergeSections(pipe, *left, *right, isBrokenLine ? adjoining.type : RegionType::Table);
}

bool MergeEndPairs(Pipeline& pipe) {
    if (pipe.IsSingleFlow()) return false;
    // This predicate does the merging itself, so the search ends at the first pair merged. The
    // sections are then rebuilt before the next search, since the old ones no longer fit the text.
    const auto mergesAPair = [&](const Region& s) {
        return TryEndPair(pipe, s, Side::Below) || TryEndPair(pipe, s, Side::Above);
    };
    return RepeatWhileChanging([&] {
        if (!pipe.AliveSections().First(mergesAPair)) return false;
        BuildSections(pipe);
        return true;
    });
}

// ---- Labels left of a section ----

bool HoldsLabelsOf(const Pipeline& pipe, const Region& labels, const RECT& body) {
    const int inch = pipe.inch;
    // Labels may begin at most five sixths of the body's width to its left, and not outside the
    // text area. For a body at 1200 that is 900 wide, the limit is 1200 - 750 = 450.
    if (labels.rect.left < std::max<int>(pipe.textArea.left, body.left - 5 * Width(body) / 6)) return false;
    if (!MayBeTableColumn(pipe, labels) || !WithinRows(labels.rect, Inflated(body, 0, inch / 5))) return false;
    int tallBlocks = 0;
    int blockHeight = 0;
    for (const Region* member : MembersOf(pipe, labels)) {
        // Members up to an inch wide pass as labels uncounted; wider ones look like running text
        // and are limited below.
        if (!member->IsAlive() || Width(member->rect) <= inch) continue;
        tallBlocks += Height(member->rect) > 2 * inch;
        blockHeight += Height(member->rect);
    }
    return tallBlocks <= 1 && blockHeight <= Height(body) / 2;
}

bool MergeLabelSections(Pipeline& pipe) {
    if (pipe.IsSingleFlow()) return false;
    bool merged = false;
    for (Region& body : pipe.AliveSections()) {
        if (Width(body.rect) < pipe.inch || StartsWithSpanOrCaption(pipe, body)) continue;
        Region* labels = pipe.SeparatorNeighbour(body, Side::Left);
        if (!labels || !HoldsLabelsOf(pipe, *labels, body.rect)) continue;
        const RegionType type = Height(body.rect) < pipe.inch ? RegionType::TextPiece : RegionType::Table;
        // The body takes in the labels and keeps its place in the loop. `|=` makes the call even
        // after an earlier merge.
        merged |= MergeSections(pipe, body, *labels, type);
    }
    return merged;
}

// ---- Sections whose tops and bottoms line up ----

RegionLinks PairSectionsSideBySide(Pipeline& pipe) {
    // Sections that lie wholly in the outer sixth of an inch of the text area, or beyond it, are
    // not paired.
    const RECT body = Inflated(pipe.textArea, -pipe.inch / 6, 0);
    const auto mayPair = [&](const Region& s) {
        return s.type == RegionType::Section && !s.IsTestedTable() && Height(s.rect) >= pipe.inch / 4 &&
               s.rect.left <= body.right;
    };
    RegionLinks pairs(pipe);
    for (Region& left : pipe.AliveSections()) {
        Region* right =
            mayPair(left) && left.rect.right >= body.left ? pipe.SeparatorNeighbour(left, Side::Right) : nullptr;
        // The score marks the free rows beside the left section, which its row takes later, whether or not the two
        // make a pair.
        if (right && mayPair(*right) && SectionPairScore(pipe, left, *right) >= kLeastPairScore &&
            !StartsWithSpanOrCaption(pipe, left) && !StartsWithSpanOrCaption(pipe, *right) &&
            !pairs.IsFollower(*right)) {
            // A section follows at most one other, but a follower may itself be the left one of a
            // further pair, so rows of three or more sections can form.
            pairs.Link(left, *right);
        }
    }
    return pairs;
}

bool MergeSectionRow(Pipeline& pipe, Region& first, const Chain& partners) {
    const Chain members = PresentMembers(pipe, first);
    if (members.empty()) return false;
    RECT target = first.rect;
    RECT freeRows = first.saved;
    for (const Region* partner : partners) {
        // A partner may have been dropped while an earlier row was merged.
        if (!partner->IsAlive()) continue;
        target = Union(target, partner->rect);
        freeRows = Intersection(freeRows, partner->saved);
    }
    target.top = std::max(target.top, freeRows.top);
    target.bottom = std::min(target.bottom, freeRows.bottom);
    // Clipping to the free rows may cut off the first member, from which the gathering starts.
    // Rows 100-900 clipped to 200-800 become 150-800 again if that member begins at 150.
    target = Union(target, members.front()->rect);

    auto gathered = pipe.GatherOverlapping(*members.front(), target, GatherRules::Yes);
    // Gathering can reach beyond the target. More than half an inch of that gives up the row,
    // before any section is dropped.
    if (!gathered || !Contains(Inflated(target, pipe.inch / 2, pipe.inch / 2), gathered->rect)) return false;
    // Text gathered from other sections moves into `first`, so those sections are dropped. Rule
    // lines are passed over here.
    for (const Region* cell : gathered->others) {
        if (pipe.InText(cell) && cell->section != pipe.IndexOf(first)) pipe.At(cell->section).Drop();
    }
    gathered->others.insert(gathered->others.begin(), members.front());
    return FormRows(pipe, first, std::move(gathered->others), RegionType::Table);
}

bool AbsorbIntoTable(Pipeline& pipe, Region& table, Side side) {
    const Region* neighbour = pipe.TextNeighbour(table, side);
    if (!neighbour || !IsTable(*neighbour)) return false;
    const RECT& own = table.rect;
    const RECT& other = neighbour->rect;
    // Two tables of one width side by side are the columns of the page.
    const bool sideways = side == Side::Left || side == Side::Right;
    // Widths of 600 and 570 count as equal, since 15 * 30 is below 600; 600 and 540 do not.
    if (sideways && 15 * AbsDiff(Width(own), Width(other)) < std::max(Width(own), Width(other))) return false;

    const int slack = pipe.inch / 2;
    const RECT united = Union(own, other);
    // If both tables already span the columns of their union to within half an inch, joining them
    // would add no width.
    if (SameColumns(own, united, slack) && SameColumns(other, united, slack)) return false;
    const auto gathered = pipe.GatherOverlapping(table, united, GatherRules::Yes);
    if (!gathered || gathered->Count() <= 2 || !WithinColumns(gathered->rect, united, slack)) return false;
    UnionChain(table, gathered->others);
    return true;
}

// Each side is tried with the rectangle as the sides before it left it.
bool GrowTablesSideways(Pipeline& pipe) {
    bool grew = false;
    for (Region& table : pipe.AliveText()) {
        if (!IsTable(table)) continue;
        for (const Side side : {Side::Below, Side::Above, Side::Left, Side::Right}) {
            grew |= AbsorbIntoTable(pipe, table, side);
        }
    }
    return grew;
}

// All pairs are found before the first row is merged, so the links refer to sections that merging
// may drop on the way. Tables grow afterwards, when the new rows can take part.
bool PairSectionsOnce(Pipeline& pipe) {
    const RegionLinks pairs = PairSectionsSideBySide(pipe);
    bool changed = false;
    for (Region& first : pipe.AliveSections()) {
        if (pairs.IsHead(first)) changed |= MergeSectionRow(pipe, first, pairs.Followers(first));
    }
    changed |= GrowTablesSideways(pipe);
    changed |= GrowTables(pipe);
    return changed;
}

bool PairSections(Pipeline& pipe) {
    if (pipe.IsSingleFlow()) {
        GrowTables(pipe);
        return false;
    }
    return RepeatWhileChanging([&] {
        if (!PairSectionsOnce(pipe)) return false;
        // BuildSections discards the old sections, so the pairs have to be found afresh in each
        // round.
        BuildSections(pipe);
        return true;
    });
}

}  // namespace

// Repeats the three steps together, as a merge in one can give another new sections to work on.
// `|=` runs every step in each round, even when an earlier one has changed something.
void SectionTables(Pipeline& pipe) {
    RepeatWhileChanging([&] {
        bool changed = MergeEndPairs(pipe);
        changed |= MergeLabelSections(pipe);
        changed |= PairSections(pipe);
        return changed;
    });
}

}  // namespace tav::pipeline

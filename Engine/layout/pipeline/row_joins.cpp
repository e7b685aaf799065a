// The steps that join pieces of text which stand side by side.
#include <algorithm>

#include "layout/pipeline/links.h"
#include "layout/pipeline/steps.h"

namespace tav::pipeline {
namespace {

// ---- Fragments of one line ----

/// How the top or the bottom edges of two fragments meet. Ascenders and descenders put one at the other's middle.
enum class EdgeMatch { None, Level, AtMiddle };

// The level test comes first, so a pair that passes both tests counts as Level. The middle test is
// tried both ways round, because either fragment may be the taller one.
EdgeMatch MatchEdges(const RECT& a, const RECT& b, LONG RECT::*edge, int tolerance) {
    if (Near(a.*edge, b.*edge, tolerance)) return EdgeMatch::Level;
    const bool atMiddle = Near(CenterY(a), b.*edge, tolerance) || Near(a.*edge, CenterY(b), tolerance);
    return atMiddle ? EdgeMatch::AtMiddle : EdgeMatch::None;
}

// Two AtMiddle matches are not enough: a piece shifted by half its height would pass at both
// edges, though it sits on another line.
bool OneLevelOneMatching(EdgeMatch top, EdgeMatch bottom) {
    return top != EdgeMatch::None && bottom != EdgeMatch::None &&
           (top == EdgeMatch::Level || bottom == EdgeMatch::Level);
}

/// The smaller the gap, the less exactly the rows need to agree.
bool SameTextLine(const RECT& left, const RECT& right, int inch) {
    // The gap is an absolute difference, so a slight overlap is treated like an equally small gap.
    // At 100 pixels to the inch, gaps up to 20 need rows that agree to 2, gaps up to 10 allow
    // edges that are 6 off, and gaps up to 5 allow 10.
    const int gap = AbsDiff(left.right, right.left);
    if (gap > inch / 5) return false;
    if (SameRows(left, right, inch / 50)) return true;
    if (gap > inch / 10) return false;

    EdgeMatch top = MatchEdges(left, right, &RECT::top, inch / 15);
    EdgeMatch bottom = MatchEdges(left, right, &RECT::bottom, inch / 15);
    if (OneLevelOneMatching(top, bottom)) return true;
    if (gap > inch / 20) return false;

    // Only an edge that found no match is tried again with the wider tolerance. One that matched
    // before keeps its result, be it Level or AtMiddle.
    if (top == EdgeMatch::None) top = MatchEdges(left, right, &RECT::top, inch / 10);
    if (bottom == EdgeMatch::None) bottom = MatchEdges(left, right, &RECT::bottom, inch / 10);
    return OneLevelOneMatching(top, bottom);
}

/// Whether a piece is the next line of a column that comes down from at least two inches above.
bool ContinuesColumnAbove(const Pipeline& pipe, const Region& piece) {
    const RECT& box = piece.rect;
    // These start values stand for "nothing aligned yet": with alignedBottom still 0, the final
    // test fails for a piece two inches or more down the page.
    int alignedTop = kFarAway;
    int alignedBottom = 0;
    // Climbs from neighbour to neighbour. A gap of more than half an inch, or a piece that starts
    // clearly further left, ends the column; a piece that starts further right is passed over
    // without counting as aligned.
    for (const Region* lower = &piece;;) {
        const Region* upper = pipe.TextNeighbour(*lower, Side::Above);
        if (!upper || Gap(lower->rect, Side::Above, upper->rect) > pipe.inch / 2) return false;
        if (upper->rect.left < box.left - pipe.inch / 10) return false;
        if (Near(upper->rect.left, box.left, pipe.inch / 10)) {
            alignedTop = std::min<int>(alignedTop, upper->rect.top);
            alignedBottom = std::max<int>(alignedBottom, upper->rect.bottom);
        }
        // The climb has come far enough, so the aligned pieces decide. At 100 pixels to the inch
        // and a box top of 500, this is reached at a piece whose top is 300 or less; the aligned
        // pieces must then reach below 480 and span more than 100 from top to bottom.
        if (upper->rect.top <= box.top - 2 * pipe.inch) {
            return alignedBottom > box.top - pipe.inch / 5 && alignedBottom - alignedTop > pipe.inch;
        }
        lower = upper;
    }
}

/// The region whose top left corner is nearest to the top right corner of `piece`.
Region* NearestStartRight(const Pipeline& pipe, const Region& piece) {
    Region* nearest = nullptr;
    int least = kFarAway;
    for (Region& other : pipe.Alive()) {
        // Measures over every living region and not just text, so a graphic that is nearer than
        // the next word is returned and keeps the caller from joining across it. Of two equally
        // near regions the first one stays.
        const int distance = AbsDiff(piece.rect.right, other.rect.left) + AbsDiff(piece.rect.top, other.rect.top);
        if (&other == &piece || distance >= least) continue;
        nearest = &other;
        least = distance;
    }
    return nearest;
}

// ---- Rows within a column set ----

/// The column that holds the centre of a region which keeps to the set, or null.
const Column* ColumnOfRegion(const Pipeline& pipe, const ColumnSet& set, const RECT& box) {
    // Only the left and right of this rectangle matter, hence the zero rows. The columns must be
    // in order from left to right, here and in the search below.
    const RECT extent{set.columns.front().rect.left, 0, set.columns.back().rect.right, 0};
    if (!WithinColumns(box, extent, pipe.inch / 20)) return nullptr;
    // Takes the first column that ends right of the centre, so a centre in the gap between two
    // columns belongs to the right one: with columns 0 to 200 and 220 to 400, a centre at 210
    // gives the second.
    const auto column = std::ranges::find_if(set.columns, [&](const Column& c) { return c.rect.right > CenterX(box); });
    return column == set.columns.end() ? nullptr : &*column;
}

/// The pieces that follow `first` in its row, up to the end of a column.
Chain RestOfColumnRow(const Pipeline& pipe, const ColumnSet& set, const Region& first) {
    const int slack = pipe.inch / 10;
    Chain rest;
    for (const Region* current = &first;; current = rest.back()) {
        const RECT& box = current->rect;
        Region* next = pipe.TextNeighbour(*current, Side::Right);
        // The column is looked up anew for the current piece, because the row may have moved on
        // into another column through a piece that overruns a column's right edge.
        const Column* column = ColumnOfRegion(pipe, set, box);
        if (!next || !next->IsAlive() || !IsPiece(*next) || !column) break;

        // The row ends where a piece stops at its column's right edge, or stops short of it while
        // the next piece starts with the following column. The test against the last column must
        // precede column[1], which would otherwise read past the end.
        const bool endsWithColumn = Near(box.right, column->rect.right, slack);
        const bool nextStartsColumn = box.right < column->rect.right && column != &set.columns.back() &&
                                      next->rect.left > column[1].rect.left - slack;
        if (endsWithColumn || nextStartsColumn || Gap(box, Side::Right, next->rect) > pipe.inch) break;
        rest.push_back(next);
    }
    return rest;
}

// Goes down the column with a probe one pixel high. `column` must be an element of `set.columns`,
// since its address is compared with what ColumnOfRegion returns.
void JoinColumnRow(Pipeline& pipe, const ColumnSet& set, const Column& column) {
    int y = set.rect.top;
    while (Region* piece = pipe.Neighbour(RECT{column.rect.left, y, column.rect.right, y + 1}, Side::Below)) {
        // Moved before any of the tests below, so that a piece which is skipped is also left
        // behind by the next probe.
        y = piece->rect.bottom;
        if (y > set.rect.bottom) return;
        if (!pipe.InText(piece) || !piece->IsAlive() || !IsPiece(*piece)) continue;
        if (piece->rect.left < column.rect.left - pipe.inch / 20) continue;
        const Column* own = ColumnOfRegion(pipe, set, piece->rect);
        // A piece centred in an earlier column is left to that column's turn. One centred in a
        // later column is accepted, as it starts here and reaches across.
        if (!own || own < &column) continue;

        // The probe may have hit the middle of a row. Going back to its leftmost piece within this
        // column lets the chain be collected from left to right.
        while (Region* left = pipe.TextNeighbour(*piece, Side::Left)) {
            if (ColumnOfRegion(pipe, set, left->rect) != &column) break;
            piece = left;
        }
        const Chain rest = piece->IsAlive() ? RestOfColumnRow(pipe, set, *piece) : Chain();
        if (rest.empty()) continue;
        pipe.TryMergeChain(*piece, rest);
        // The merged piece may end lower than the one that the probe hit; the maximum keeps the
        // probe from moving up again.
        y = std::max<int>(y, piece->rect.bottom);
    }
}

// ---- Headlines ----

bool IsWideLine(const RECT& box, int inch) { return Height(box) < inch && Width(box) > 2 * inch; }

bool JoinPieceBesideLine(Pipeline& pipe, Region& line, int widestGap) {
    const int slack = pipe.inch / 10;
    for (Region& piece : pipe.AliveText()) {
        const bool inRows = WithinRows(piece.rect, Inflated(line.rect, 0, slack - 1));
        // Pieces of nearly equal width look like neighbouring columns and stay apart. This also
        // rules out the line itself, whose width differs from its own by 0.
        if (!inRows || AbsDiff(Width(piece.rect), Width(line.rect)) <= slack) continue;
        const auto adjoins = [&](Side side) { return StrictlyBetween(Gap(line.rect, side, piece.rect), 0, widestGap); };
        // The pair is handed to SameColumnPair with the left piece first, which is why the
        // arguments swap between the two sides.
        const bool belongs = (adjoins(Side::Left) && !SameColumnPair(pipe, piece, line)) ||
                             (adjoins(Side::Right) && !SameColumnPair(pipe, line, piece));
        // Stops at the first merge, because the line's rectangle has changed and the gaps must be
        // measured again. The caller repeats the call until nothing more joins.
        if (belongs && pipe.TryMerge(line, piece)) return true;
    }
    return false;
}

/// The pieces of the row next above or below a wide line, from the left.
Chain RowBeside(const Pipeline& pipe, const Region& line, Side side) {
    const Region* nearest = pipe.TextNeighbour(line, side);
    if (!nearest || line.rect.top > 3 * pipe.pageHeight / 4) return {};
    if (Height(nearest->rect) > std::min(pipe.inch, 2 * Height(line.rect))) return {};

    // With both rectangles turned to face down, the tests below can treat a row above the line
    // like one beneath it.
    const RECT from = FacingDown(line.rect, side);
    Chain row = pipe.AliveText().Where([&](const Region& piece) {
        const RECT to = FacingDown(piece.rect, side);
        if (!ShareColumns(from, to) || to.top <= from.top || to.bottom <= from.bottom) return false;
        // The space between line and piece, in the columns they share. It is turned back to page
        // coordinates for the overlap test, and any region in it disqualifies the piece.
        const RECT between{std::max(from.left, to.left), from.bottom, std::min(from.right, to.right), to.top};
        return SameRows(piece.rect, nearest->rect, pipe.inch / 8) &&
               !pipe.decomp.OverlapsAnyRegion(FacingDown(between, side));
    });
    // LooksLikeNextLine and MergeRow take the front as the left end and the back as the right end,
    // and compare gaps between consecutive pieces, so they depend on this order.
    std::ranges::stable_sort(row, {}, [](const Region* r) { return r->rect.left; });
    return row;
}

/// Pieces of one height, aligned with the line as a whole: the words of another line of the same headline.
bool LooksLikeNextLine(const Chain& row, const RECT& line, int inch) {
    if (row.size() < 2) return false;
    const RECT& first = row.front()->rect;
    const auto isAsHigh = [&](const Region* r) { return Near(Height(r->rect), Height(first), inch / 8); };
    const RECT extent{first.left, first.top, row.back()->rect.right, first.bottom};
    return std::ranges::all_of(row, isAsHigh) &&
           (Near(line.left, first.left, inch / 10) || Centred(line, extent, inch));
}

void MergeRow(Pipeline& pipe, const Chain& row) {
    // Follows the letter size up to a limit: at 100 pixels to the inch, pieces 40 high may be 26
    // apart, and pieces 60 high 33 rather than 40. The row must not be empty, which
    // LooksLikeNextLine has made sure of.
    const int widestGap = std::min(pipe.inch / 3, 2 * Height(row.front()->rect) / 3);
    const auto standApart = [&](const Region* a, const Region* b) {
        return Gap(a->rect, Side::Right, b->rect) > widestGap || SameColumnPair(pipe, *a, *b);
    };
    // All or nothing: a single pair that stands apart leaves the whole row as it was.
    if (std::ranges::adjacent_find(row, standApart) != row.end()) return;
    pipe.TryMergeChain(*row.front(), {row.begin() + 1, row.end()});
}

/// Joins a line with the row whose two ends lie under (or over) its own.
void JoinLabelRow(Pipeline& pipe, Region& line, Side side) {
    constexpr int kFewestPiecesOfTallRow = 4;
    const RECT& box = line.rect;
    // Rectangles exclude their bottom, so the row just below the line is `bottom` itself, and the
    // one just above is `top - 1`.
    const int y = side == Side::Below ? box.bottom : box.top - 1;
    const Region* left = pipe.TextNeighbour(RECT{box.left, y, box.left + 1, y + 1}, side);
    const Region* right = pipe.TextNeighbour(RECT{box.right - 1, y, box.right, y + 1}, side);
    // One region under both ends is no row of labels, nor are two regions that share no rows.
    if (!left || !right || left == right || OverlapY(left->rect, right->rect) < 0) return;
    if (std::max(left->rect.top, right->rect.top) - box.bottom > pipe.inch) return;

    // Nothing is altered until the tests on the gathered group have passed, so a refusal leaves
    // the line and its neighbours untouched. A group of few pieces may be only half an inch high,
    // while a fuller one may reach two inches.
    const auto row = pipe.GatherOverlapping(line, Union(box, Union(left->rect, right->rect)), GatherRules::No);
    if (!row || Height(row->rect) > (row->Count() < kFewestPiecesOfTallRow ? pipe.inch / 2 : 2 * pipe.inch)) return;
    if (std::ranges::any_of(row->others, [&](const Region* r) { return ExceedsBothWays(r->rect, pipe.inch); })) return;
    line.rect = row->rect;
    DropAll(row->others);
}

// ---- A single flow ----

/// Bits of `orderKey`: the sides of a block on which nothing stands.
enum FreeSide : uint8_t { kFreeLeft = 1, kFreeRight = 2, kFreeBothSides = 3 };

/// The regions in the rows of `block` that start left of it, or end right of it.
Chain MaterialBeside(const Pipeline& pipe, const RECT& block, Side side) {
    // A region wider than the block can stick out on both sides and is then found for either. The
    // block itself never qualifies, as the comparisons are strict.
    return pipe.Present().Where([&](const Region& r) {
        return ShareRows(r.rect, block) && (side == Side::Left ? r.rect.left < block.left : r.rect.right > block.right);
    });
}

int64_t AreaBeside(const Pipeline& pipe, const RECT& block, Side side) {
    int64_t area = 0;
    for (const Region* region : MaterialBeside(pipe, block, side)) area += Area(region->rect);
    return area;
}

/// Marks the free sides of the blocks as it goes.
bool HasLittleSideMaterial(Pipeline& pipe) {
    int64_t sideArea = 0;
    for (Region& block : pipe.AliveText()) {
        const int64_t own = Area(block.rect);
        const int64_t left = AreaBeside(pipe, block.rect, Side::Left);
        const int64_t right = AreaBeside(pipe, block.rect, Side::Right);
        // What is larger than the block has the block as its side material, and counts it in its own turn.
        if (left < own) sideArea += left;
        if (right < own) sideArea += right;
        if (left >= own && right >= own) sideArea += std::min(left, right);
        // The sum runs over the blocks, and more than half a square inch ends the search. At 100
        // pixels to the inch, blocks that add 3000 and 2500 exceed the limit of 5000. Blocks
        // visited after that point get no mark, so the marks are of use only after a true result.
        if (sideArea > pipe.SquareInches(1) / 2) return false;
        block.orderKey = (left == 0 ? kFreeLeft : 0) | (right == 0 ? kFreeRight : 0);
    }
    return true;
}

bool AbsorbSideMaterial(Pipeline& pipe, Region& block, Side side) {
    const Chain material = MaterialBeside(pipe, block.rect, side);
    if (material.empty()) return false;
    const RECT bounds = BoundsOf(material);
    // Material that is low compared with the block, or two inches or more away, stays on its own.
    // The false result leaves the side marked as occupied.
    if (Height(bounds) <= Height(block.rect) / 3 || Gap(block.rect, side, bounds) >= 2 * pipe.inch) return false;
    if (!pipe.TryMergeChain(block, material)) return false;
    if (std::ranges::any_of(material, [](const Region* r) { return IsTable(*r); })) block.type = RegionType::Table;
    return true;
}

/// The pieces that follow `first` both in its row and in the order of the array.
Chain ShortLineRun(const Pipeline& pipe, Region& first) {
    const bool isLine = Height(first.rect) < pipe.inch / 2;
    const int heightLimit = isLine ? pipe.inch / 2 : 2 * pipe.inch;
    const int gapLimit = isLine ? pipe.inch : pipe.inch / 50;
    Chain run;
    if (Height(first.rect) >= heightLimit) return run;
    // Goes on only while the right neighbour is also the next element of the array. That
    // comparison is made before current[1] is read, so the read cannot pass the end.
    for (Region* current = &first; pipe.Neighbour(*current, Side::Right) == current + 1; ++current) {
        Region& next = current[1];
        if (!IsPiece(next) || Height(next.rect) >= heightLimit) break;
        if (Gap(current->rect, Side::Right, next.rect) >= gapLimit) break;
        run.push_back(&next);
    }
    return run;
}

}  // namespace

void JoinLineFragments(Pipeline& pipe) {
    // Links are only noted during the loop and united afterwards, so every comparison sees the
    // fragments with their original rectangles.
    RegionLinks links(pipe);
    for (const Region& piece : pipe.AliveText()) {
        if (Height(piece.rect) >= pipe.inch / 2) continue;
        Region* next = NearestStartRight(pipe, piece);
        if (!pipe.InText(next) || links.IsFollower(*next) || !SameTextLine(piece.rect, next->rect, pipe.inch)) continue;
        // When both pieces continue a column from above, they are lines of two adjacent columns,
        // however well their rows agree.
        if (!ContinuesColumnAbove(pipe, piece) || !ContinuesColumnAbove(pipe, *next)) links.Link(piece, *next);
    }
    links.UniteChains();
}

void MergeBands(Pipeline& pipe) {
    pipe.decomp.layoutMode = LayoutMode::SingleFlow;
    for (Region& band : pipe.PresentText()) {
        bool isLoneTable = band.IsTestedTable();
        for (Region& other : pipe.PresentTextAfter(band)) {
            if (ShareRows(band.rect, other.rect)) {
                // The band grows at once, so the regions after this one are compared with the
                // enlarged rows. A tested table that takes in a neighbour loses its type.
                UnionChain(band, {&other});
                isLoneTable = false;
            }
            if (!isLoneTable) band.type = RegionType::Text;
        }
    }
    // Underlines and rules must be absorbed before the loop below, which drops whatever is neither
    // text nor graphics.
    AbsorbUnderlines(pipe);
    AbsorbRuleBelow(pipe);
    for (Region& region : pipe.PresentNonText()) {
        if (!region.IsGraphics()) region.Drop();
    }
    pipe.Pack();
}

void JoinColumnRows(Pipeline& pipe) {
    if (!pipe.HasColumns()) return;
    for (const ColumnSet& set : pipe.columnSets) {
        for (const Column& column : set.columns) JoinColumnRow(pipe, set, column);
    }
}

void JoinWideLines(Pipeline& pipe) {
    for (Region& line : pipe.AliveText()) {
        if (!IsWideLine(line.rect, pipe.inch)) continue;
        const int widestGap = std::max(3 * Height(line.rect) / 5, pipe.inch / 6);
        RepeatWhileChanging([&] { return JoinPieceBesideLine(pipe, line, widestGap); });
    }
}

void JoinRowsAtWideLines(Pipeline& pipe) {
    for (const Region& line : pipe.AliveText()) {
        if (!IsWideLine(line.rect, pipe.inch)) continue;
        for (const Side side : {Side::Below, Side::Above}) {
            const Chain row = RowBeside(pipe, line, side);
            if (LooksLikeNextLine(row, line.rect, pipe.inch)) MergeRow(pipe, row);
        }
    }
}

void JoinLabelRows(Pipeline& pipe) {
    for (const Side side : {Side::Below, Side::Above}) {
        // One side is finished for the whole page before the other begins. A line that has grown
        // to an inch or more on the first pass is left out of the second.
        for (Region& line : pipe.AliveText()) {
            if (Height(line.rect) < pipe.inch && line.type != RegionType::SpanningText) JoinLabelRow(pipe, line, side);
        }
    }
}

void JoinBesideRegions(Pipeline& pipe) {
    // The order matters: HasLittleSideMaterial sets the orderKey marks that the loop reads, and it
    // runs only while the layout is undecided.
    if (pipe.decomp.layoutMode != LayoutMode::Unknown || !HasLittleSideMaterial(pipe)) return;
    for (Region& block : pipe.AliveText()) {
        if (!(block.orderKey & kFreeLeft) && AbsorbSideMaterial(pipe, block, Side::Left)) block.orderKey |= kFreeLeft;
        if (!(block.orderKey & kFreeRight) && AbsorbSideMaterial(pipe, block, Side::Right))
            block.orderKey |= kFreeRight;
        if (block.orderKey == kFreeBothSides && IsPiece(block)) block.type = RegionType::Text;
    }
    // One block with an occupied side is enough to make the page a flow with side material.
    const bool materialLeft = pipe.AliveText().First([](const Region& r) { return r.orderKey != kFreeBothSides; });
    pipe.decomp.layoutMode = materialLeft ? LayoutMode::FlowWithSideMaterial : LayoutMode::SingleFlow;
}

void JoinShortLineRuns(Pipeline& pipe) {
    if (pipe.IsSingleFlow()) return;
    bool merged = false;
    for (Region& first : pipe.PresentText()) {
        const Chain run = IsPiece(first) ? ShortLineRun(pipe, first) : Chain();
        if (!run.empty()) merged |= pipe.TryMergeChain(first, run);
    }
    if (!merged) return;
    // Merged runs are wider than their pieces were, which can change what lines up vertically, so
    // a vertical joining step follows, chosen by the layout mode.
    if (pipe.decomp.layoutMode == LayoutMode::FlowWithSideMaterial) {
        JoinCloseBelow(pipe);
    } else {
        JoinVerticalNeighbours(pipe);
    }
}

}  // namespace tav::pipeline

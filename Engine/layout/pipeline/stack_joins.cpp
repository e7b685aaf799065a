// The steps that join pieces of text which stand one above the other.
#include <algorithm>

#include "layout/pipeline/links.h"
#include "layout/pipeline/steps.h"

namespace tav::pipeline {
namespace {

// Joins stacked text into lines, paragraphs and columns by changing regions of the shared Pipeline
// in place. Some steps merge as they go, while others first collect links or runs from the
// unchanged layout and then act on them. The repeated steps rely on their helpers to return true
// only after a real change, since that result decides whether another pass follows. Passes are
// repeated because a merge moves the edges of a region and so gives it new neighbours.
constexpr int kFewestParagraphLines = 4;
/// With more lines than this in runs, their spacing is taken to be that of the page.
constexpr int kLinesThatSetTheSpacing = 6;

bool IsLastLineOf(const Pipeline& pipe, const Region& line, const RECT& block) {
    const int gap = Gap(block, Side::Below, line.rect);
    if (Height(line.rect) >= pipe.inch / 4 || gap >= pipe.inch / 15) return false;
    if (!Near(line.rect.left, block.left, pipe.inch / 15) || line.rect.right >= block.right) return false;
    const Region* next = pipe.TextNeighbour(line, Side::Below);
    // The line must be strictly nearer to the block than to the text after it. With 8 pixels on
    // both sides it is left alone, as it may belong to either.
    return !next || gap < Gap(line.rect, Side::Below, next->rect);
}

/// As high as the line above, or twice as high, or half.
bool HasSimilarHeight(int upper, int lower, int inch) {
    constexpr int kHalfHeightTolerance = 15;  // in pixels at any resolution
    if (Near(upper, lower, inch / 15)) return true;
    // At 300 pixels per inch, an upper line of 40 accepts a lower one of 85, since 85 is within 20
    // of 80. An upper one of 80 accepts 35, since 80 is within 15 of 70.
    return upper < lower ? Near(lower, 2 * upper, inch / 15) : Near(upper, 2 * lower, kHalfHeightTolerance);
}

bool JoinNextFlatLine(Pipeline& pipe, Region& line) {
    const int inch = pipe.inch;
    const RECT& upper = line.rect;
    for (Region& other : pipe.AliveText()) {
        const RECT& lower = other.rect;
        // The strict lower bound on the top keeps the line from matching itself. Lines that
        // overlap a little still follow one another.
        const bool follows =
            Height(lower) < inch / 2 && StrictlyBetween(lower.top, upper.top, upper.bottom + inch / 10);
        const bool aligned = Near(lower.left, upper.left, inch / 15) || CentreOffset(lower, upper) < inch / 8;
        // The upper height grows with each merge. Two lines of 40 with a gap of 10 make 90, which
        // still takes a third line of 40 as half its height; the resulting 140 takes no fourth.
        if (follows && aligned && HasSimilarHeight(Height(upper), Height(lower), inch) && pipe.TryMerge(line, other)) {
            return true;
        }
    }
    return false;
}

/// Ascenders or descenders that came off a block.
Region* ThinStripAt(const Pipeline& pipe, const Region& block, Side side) {
    Region* strip = pipe.TextNeighbour(block, side);
    const bool hugs = strip && Gap(block.rect, side, strip->rect) < pipe.inch / 50 &&
                      Height(strip->rect) < pipe.inch / 15 && WithinColumns(strip->rect, block.rect, pipe.inch / 15);
    return hugs ? strip : nullptr;
}

/// The lower either is, the more their right edges may differ.
bool ContinuesBlock(const RECT& upper, const RECT& lower, int inch) {
    if (!Near(lower.left, upper.left, inch / 10) || Gap(upper, Side::Below, lower) >= inch / 10) return false;
    const int ragged = AbsDiff(lower.right, upper.right);
    // At 300 pixels per inch, right edges 120 apart need one of the two to be under 100 high, and
    // edges 250 apart need the lower to be under 60, as with a short last line.
    return ragged < inch / 6 || (ragged < inch / 2 && std::min(Height(upper), Height(lower)) < inch / 3) ||
           (ragged < inch && Height(lower) < inch / 5);
}

bool JoinBlockBelow(Pipeline& pipe, Region& upper) {
    Region* lower = pipe.TextNeighbour(upper, Side::Below);
    if (!lower || !ContinuesBlock(upper.rect, lower->rect, pipe.inch)) return false;
    const auto eitherIs = [&](RegionType type) { return upper.type == type || lower->type == type; };
    // Tables and captions are ruled out before TryMerge is called, so a refusal on type changes
    // nothing.
    if (eitherIs(RegionType::Table) || eitherIs(RegionType::Caption) || !pipe.TryMerge(upper, *lower)) return false;
    // Both types are read after the merge, so the lower region must still hold its own type then.
    // Text wins over column text, and anything else becomes a text piece.
    upper.type = eitherIs(RegionType::Text)         ? RegionType::Text
                 : eitherIs(RegionType::ColumnText) ? RegionType::ColumnText
                                                    : RegionType::TextPiece;
    return true;
}

// ---- Evenly spaced lines ----

bool IsPlainText(const Region& r) { return IsPiece(r) || r.type == RegionType::Text; }

struct LineRun {
    Chain lines;
    // Distance between the last two lines, or 0 while the run has a single line.
    int lastGap = 0;
};

/// The evenly spaced, left-aligned lines at the front of `members`; at least the first member.
LineRun LeadingLineRun(const Pipeline& pipe, std::span<Region* const> members) {
    const int inch = pipe.inch;
    const int tallest = pipe.IsSingleFlow() ? 4 * inch : inch / 2;
    const auto isLine = [&](const Region& r) {
        return (IsPlainText(r) || IsColumnText(r)) && Height(r.rect) <= tallest;
    };

    LineRun run{{members.front()}};
    // A first member that is no line still comes back as a run of one, so that the caller's loop
    // moves on. The span must not be empty.
    if (!isLine(*members.front())) return run;
    int firstGap = 0;
    for (Region* line : members.subspan(1)) {
        const int gap = Gap(run.lines.back()->rect, Side::Below, line->rect);
        // Later gaps are compared with the first one, not with the one before, so the spacing
        // cannot drift. At 300 pixels per inch, a gap of 30 after a first gap of 20 is accepted,
        // but a following 40 is not.
        if (run.lines.size() == 1) firstGap = gap;
        if (!isLine(*line) || !Near(line->rect.left, members.front()->rect.left, inch / 5)) break;
        if (gap > inch / 5 || !Near(gap, firstGap, inch / 20)) break;
        run.lines.push_back(line);
        run.lastGap = gap;
    }
    return run;
}

std::vector<LineRun> FindLineRuns(const Pipeline& pipe) {
    std::vector<LineRun> runs;
    for (const Region& section : pipe.AliveSections()) {
        const Chain members = MembersOf(pipe, section);
        for (std::span<Region* const> rest = members; !rest.empty();) {
            LineRun run = LeadingLineRun(pipe, rest);
            // The size is needed before the run is moved into the list below.
            rest = rest.subspan(run.lines.size());
            if (std::ssize(run.lines) >= kFewestParagraphLines) runs.push_back(std::move(run));
        }
    }
    // Sorting by the address of the first line replaces the order of the sections, so the runs are
    // later merged in address order.
    std::ranges::sort(runs, {}, [](const LineRun& run) { return run.lines.front(); });
    return runs;
}

bool JoinLineAtSpacing(Pipeline& pipe, Region& upper, int spacing) {
    Region* lower = pipe.TextNeighbour(upper, Side::Below);
    // Only the lower of the two heights is limited to an inch, so a paragraph that has grown tall
    // can still take its next line.
    return lower && IsPlainText(*lower) && AbsDiff(lower->rect.left, upper.rect.left) <= pipe.inch &&
           Near(Gap(upper.rect, Side::Below, lower->rect), spacing, pipe.inch / 15) &&
           std::min(Height(upper.rect), Height(lower->rect)) <= pipe.inch && pipe.TryMerge(upper, *lower);
}

// ---- Pieces of one column ----

/// None when the two are not to be merged.
RegionType DecompMergedType(RegionType a, RegionType b) {
    if (a == b) return a;
    // The order decides mixed pairs: column text with a table gives column text, and a table with
    // a text piece gives a table. Text with a text piece has no dominant type and gives None.
    for (const RegionType dominant : {RegionType::ColumnText, RegionType::Table}) {
        if (a == dominant || b == dominant) return dominant;
    }
    return RegionType::None;
}

struct AlignedPair {
    RECT united;
    bool trimmed;  ///< blank overhangs were left out to keep clear of other regions
};

/// One rectangle for two stacked pieces that runs into no region besides those which they overlap already.
std::optional<AlignedPair> AlignPair(const Pipeline& pipe, const RECT& a, const RECT& b) {
    const auto unionIsFree = [&](const RECT& united) {
        // Regions that overlap either piece already do not count as obstacles, which also exempts
        // the two pieces themselves.
        return !pipe.Present().First(
            [&](const Region& r) { return Overlaps(r.rect, united) && !Overlaps(r.rect, a) && !Overlaps(r.rect, b); });
    };
    const RECT whole = Union(a, b);
    if (unionIsFree(whole)) return AlignedPair{whole, false};

    // Only the wider piece gives up a blank overhang: a narrower one that sticks out keeps its edge. Two pieces of one
    // width may each give up theirs.
    const RECT common = Intersection(a, b);
    const RECT& leftmost = a.left < b.left ? a : b;
    const RECT& rightmost = a.right > b.right ? a : b;
    // The comparison is by address, so leftmost and rightmost must remain references to a or b;
    // with copies, the wrong width would be compared.
    const auto isWider = [&](const RECT& r) { return Width(r) >= Width(&r == &a ? b : a); };
    RECT trimmed = whole;
    // For pieces spanning 100 to 900 and 150 to 700, the first is leftmost and wider. If the strip
    // from 100 to 150 in its rows is blank, the left edge moves to 150.
    if (isWider(leftmost) && !pipe.decomp.AnyMarkInPageRect({whole.left, leftmost.top, common.left, leftmost.bottom})) {
        trimmed.left = common.left;
    }
    if (isWider(rightmost) &&
        !pipe.decomp.AnyMarkInPageRect({common.right, rightmost.top, whole.right, rightmost.bottom})) {
        trimmed.right = common.right;
    }
    // The whole union has already failed, so a pair from which nothing could be trimmed is refused
    // without a second search.
    if (trimmed == whole || !unionIsFree(trimmed)) return std::nullopt;
    return AlignedPair{trimmed, true};
}

/// Other text may be indented against column text, but hardly stick out of it.
bool KeepsToColumnText(const Region& a, const Region& b, int inch) {
    if (IsColumnText(a) == IsColumnText(b)) return true;
    const RECT& column = IsColumnText(a) ? a.rect : b.rect;
    const RECT& other = IsColumnText(a) ? b.rect : a.rect;
    // Positive differences are indents and negative ones stick out. At 300 pixels per inch, the
    // other text may be indented by about 60 but stick out by only about 15 on each side.
    return Between(other.left - column.left, -inch / 20, inch / 5) &&
           Between(column.right - other.right, -inch / 20, inch / 5);
}

/// Gives a piece and the next one the same edges, and merges them when they touch. True when that changed either.
bool JoinColumnPiece(Pipeline& pipe, RegionLinks& links, Region& upper) {
    Region* lower = links.Next(upper);
    if (!lower) return false;
    const bool sameEdges = upper.rect.left == lower->rect.left && upper.rect.right == lower->rect.right;
    const int gap = Gap(upper.rect, Side::Below, lower->rect);
    // Pieces with equal edges go on to a merge only at a gap of 0. Otherwise the link is kept and
    // no change is reported.
    if (lower->IsPresent() && sameEdges && gap != 0) return false;

    const auto pair = lower->IsPresent() ? AlignPair(pipe, upper.rect, lower->rect) : std::nullopt;
    if (!pair || !KeepsToColumnText(upper, *lower, pipe.inch)) {
        // Cutting the link settles a pair that cannot be aligned or whose lower piece is gone, so
        // later passes do not try it again.
        links.SetNext(upper, nullptr);
        return false;
    }
    // Trimmed edges are not applied yet: they take effect only if the pieces really merge.
    if (!pair->trimmed) {
        upper.rect.left = lower->rect.left = pair->united.left;
        upper.rect.right = lower->rect.right = pair->united.right;
    }
    const RegionType type = DecompMergedType(upper.type, lower->type);
    // Without a merge, only newly matched edges count as a change. Reporting true for an unchanged
    // pair would keep the caller repeating without end.
    if (gap > pipe.inch / 50 || type == RegionType::None) return !pair->trimmed && !sameEdges;

    upper.rect = pair->united;
    upper.type = type;
    // The link to the piece after the lower one is taken over before the lower is dropped, so A,
    // B, C becomes A, C and the chain goes on.
    links.SetNext(upper, links.Next(*lower));
    lower->Drop();
    return true;
}

}  // namespace

void JoinAlignedBelow(Pipeline& pipe) {
    RegionLinks links(pipe);
    for (const Region& upper : pipe.AliveText()) {
        Region* lower = IsPiece(upper) ? pipe.TextNeighbour(upper, Side::Below) : nullptr;
        if (lower && lower->IsAlive() && SameColumns(upper.rect, lower->rect, pipe.inch / 6) &&
            Gap(upper.rect, Side::Below, lower->rect) < pipe.inch / 15) {
            links.Link(upper, *lower);
        }
    }
    links.UniteChains();
}

void AttachLastLine(Pipeline& pipe) {
    for (Region& block : pipe.AliveText()) {
        if (Width(block.rect) <= pipe.inch || Height(block.rect) <= pipe.inch / 2) continue;
        Region* line = pipe.TextNeighbour(block, Side::Below);
        if (line && IsLastLineOf(pipe, *line, block.rect)) pipe.TryMerge(block, *line);
    }
}

void JoinFlatLines(Pipeline& pipe) {
    for (Region& line : pipe.AliveText()) {
        // The height is tested only before the first join, so a stack may grow beyond half an inch
        // while it collects lines.
        if (Height(line.rect) < pipe.inch / 2) RepeatWhileChanging([&] { return JoinNextFlatLine(pipe, line); });
    }
}

void JoinStackedBlocks(Pipeline& pipe) {
    RepeatWhileChanging([&] {
        bool merged = false;
        for (Region& block : pipe.AliveText()) {
            if (Width(block.rect) <= pipe.inch || Height(block.rect) <= pipe.inch / 2) continue;
            Region* strip = ThinStripAt(pipe, block, Side::Below);
            // A strip below goes first; the one above is looked for when none is found below,
            // which a later pass may bring about.
            if (!strip) strip = ThinStripAt(pipe, block, Side::Above);
            if (strip) merged |= pipe.TryMerge(block, *strip);
        }
        return merged;
    });
}

void JoinCloseBelow(Pipeline& pipe) {
    for (Region& upper : pipe.AliveText()) {
        Region* lower = pipe.TextNeighbour(upper, Side::Below);
        if (!lower || Gap(upper.rect, Side::Below, lower->rect) >= pipe.inch / 20) continue;
        if (pipe.TryMerge(upper, *lower) && IsTable(*lower)) upper.type = RegionType::Table;
    }
}

void JoinVerticalNeighbours(Pipeline& pipe) {
    RepeatWhileChanging([&] {
        bool merged = false;
        for (Region& upper : pipe.AliveText()) merged |= JoinBlockBelow(pipe, upper);
        return merged;
    });
}

void JoinParagraphLines(Pipeline& pipe) {
    // The runs come from the members of the sections, so these must be built before this step.
    // Finding every run before merging keeps the measured gaps unaffected by the joins.
    const std::vector<LineRun> runs = FindLineRuns(pipe);
    bool merged = false;
    int lineCount = 0;
    int gapSum = 0;
    for (const LineRun& run : runs) {
        merged |= pipe.TryMergeChain(*run.lines.front(), {run.lines.begin() + 1, run.lines.end()});
        lineCount += static_cast<int>(run.lines.size());
        gapSum += run.lastGap;
    }
    if (pipe.IsSingleFlow() && lineCount > kLinesThatSetTheSpacing) {
        // This averages one gap per run. Two runs of four lines with last gaps of 18 and 22 give 8
        // lines and a spacing of 20. A line count above the limit also means that there is at
        // least one run, so the divisor is not zero.
        const int spacing = gapSum / static_cast<int>(runs.size());
        for (Region& upper : pipe.PresentText()) {
            if (IsPlainText(upper))
                merged |= RepeatWhileChanging([&] { return JoinLineAtSpacing(pipe, upper, spacing); });
        }
    }
    if (merged) BuildSections(pipe);
}

void JoinColumnPieces(Pipeline& pipe) {
    RegionLinks links(pipe);
    for (const Region& upper : pipe.AliveText()) {
        const RECT& box = upper.rect;
        // Each piece is linked to the first match that starts below its top and near its bottom
        // edge, or to nothing, which ends the chain. The links are not searched for again while
        // pieces grow; they are only passed on or cut.
        links.SetNext(upper, pipe.AliveText().First([&](const Region& r) {
            return r.rect.top > box.top && Near(r.rect.top, box.bottom, pipe.inch / 10) && ShareColumns(r.rect, box) &&
                   SameColumns(r.rect, box, pipe.inch / 2);
        }));
    }
    RepeatWhileChanging([&] {
        bool changed = false;
        for (Region& upper : pipe.AliveText()) changed |= JoinColumnPiece(pipe, links, upper);
        return changed;
    });
}

}  // namespace tav::pipeline

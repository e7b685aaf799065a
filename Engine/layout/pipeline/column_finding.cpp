// Finds the column sets of a page: blocks of one width that stand side by side.
#include <algorithm>
#include <numeric>

#include "layout/pipeline/steps.h"
#include "layout/pipeline/weighted_mean.h"

namespace tav::pipeline {
namespace {

constexpr int kMostColumnSets = 2;
constexpr int kMostColumns = 20;
constexpr int kMostWideTextHeight = 32767;
/// With so many blocks a width has its full support.
constexpr int kBlocksOfFullSupport = 4;
/// Two column sets that are further apart get a rule line between them, in the lower half of this distance.
constexpr int kSetClearance = 4;

/// Values of a text region's `mark` while the columns are looked for.
enum Candidate { kNoCandidate = 0, kWideText = 1, kBesideItsLike = 3 };

class ColumnFinder {
public:
    explicit ColumnFinder(Pipeline& pipe) : pipe_(pipe), inch_(pipe.inch) {}

    void Run() {
        MarkColumnCandidates();
        pipe_.columnSets.clear();
        while (std::ssize(pipe_.columnSets) < kMostColumnSets) {
            const int width = DominantWidth();
            if (width == 0) break;
            AddColumnSet(width, BuildColumnSet(width));
        }
        SeparateColumnSets();
        for (std::size_t set = 0; set < pipe_.columnSets.size(); ++set) ExtendColumnSet(set);
        for (const Region& frame : pipe_.AliveFrames()) FramedTwoColumns(frame.saved);
        if (pipe_.decomp.layoutMode == LayoutMode::Unknown) TwoColumnLayout();
    }

private:
    auto Candidates() const {
        return pipe_.Text([](const Region& r) { return r.mark != kNoCandidate; });
    }
    bool IsBlock(const RECT& box) const { return Width(box) > inch_ && Height(box) > inch_ / 2; }
    bool StartsAt(const RECT& box, int x) const { return StrictlyBetween(box.left, x - inch_ / 5, x + inch_ / 2); }

    void MarkColumnCandidates();
    int DominantWidth() const;
    std::optional<int> ColumnStart(int width) const;
    std::optional<Column> FitColumn(int x, int width) const;
    std::vector<Column> BuildColumnSet(int width);
    void AddColumnSet(int width, std::vector<Column> columns);
    void GrowColumnSet(ColumnSet& set);
    int BandReach(RECT band, Side side) const;
    void SeparateColumnSets();
    std::optional<Column> ColumnInStrip(const RECT& strip) const;
    bool InsertColumn(std::size_t set, bool atFront, const Column& column);
    void ExtendColumnSet(std::size_t set);
    void FramedTwoColumns(const RECT& inside);
    Region* PartnerColumnOf(const Region& left) const;
    void TwoColumnLayout();

    Pipeline& pipe_;
    const int inch_;
    int wideTextHeight_ = 0;  ///< what the support for a column is measured against
    int columnCount_ = 0;
    /// For each column set, the place at which it was found. The columns of all sets count towards kMostColumns in
    /// that order, whatever the order of the sets.
    std::vector<std::size_t> foundAt_;
};

void ColumnFinder::MarkColumnCandidates() {
    int height = 0;
    for (Region& text : pipe_.decomp.TextPartition()) {
        const bool isWide = text.IsPresent() && IsPiece(text) && Width(text.rect) > inch_;
        text.mark = isWide ? kWideText : kNoCandidate;
        if (isWide) height += Height(text.rect);
    }
    wideTextHeight_ = std::min(std::max(height, pipe_.pageHeight / 4), kMostWideTextHeight);

    for (Region& left : pipe_.AliveText()) {
        if (!IsBlock(left.rect)) continue;
        for (Region& right : pipe_.AliveText()) {
            if (Height(right.rect) > inch_ / 2 && StartsAt(right.rect, left.rect.right) &&
                ShareRows(left.rect, right.rect) && Near(Width(left.rect), Width(right.rect), inch_ / 5)) {
                left.mark = right.mark = kBesideItsLike;
            }
        }
    }
}

/// The width that most of the paired blocks have; 0 when they are too few to be columns.
int ColumnFinder::DominantWidth() const {
    const Chain paired = Candidates().Where([](const Region& r) { return r.mark == kBesideItsLike && IsPiece(r); });
    struct {
        int width = 0;
        int support = 0;
        int count = 0;
    } best;
    for (auto block = paired.begin(); block != paired.end(); ++block) {
        decltype(best) own{Width((*block)->rect), Height((*block)->rect), 1};
        for (const Region* later : std::span(block + 1, paired.end())) {
            const int difference = AbsDiff(Width(later->rect), own.width);
            if (difference >= inch_ / 5) continue;
            own.support += (difference < inch_ / 20 ? 2 : 1) * Height(later->rect);
            ++own.count;
        }
        if (own.support > best.support) best = own;
    }
    if (best.width == 0) return 0;
    // Narrow blocks side by side are as likely to be a table.
    const int support = best.support / (2 * inch_ / best.width + 1);
    const int weighted = std::min(best.count, kBlocksOfFullSupport) * support / kBlocksOfFullSupport;
    return wideTextHeight_ / 5 < weighted ? best.width : 0;
}

std::optional<int> ColumnFinder::ColumnStart(int width) const {
    const Chain blocks =
        Candidates().Where([&](const Region& r) { return IsBlock(r.rect) && Near(Width(r.rect), width, inch_ / 5); });
    return blocks.empty() ? std::nullopt : std::optional<int>(BoundsOf(blocks).left);
}

/// The column of the candidates that start at or shortly after `x` and have about that width.
std::optional<Column> ColumnFinder::FitColumn(int x, int width) const {
    const Chain members = Candidates().Where(
        [&](const Region& r) { return StartsAt(r.rect, x) && Near(Width(r.rect), width, inch_ / 4); });
    if (members.empty()) return std::nullopt;
    Column column{BoundsOf(members)};
    column.rect.left = MeanByHeight(members, [](const RECT& r) { return r.left; });
    column.rect.right = MeanByHeight(members, [](const RECT& r) { return r.right; });
    return column;
}

std::vector<Column> ColumnFinder::BuildColumnSet(int width) {
    std::vector<Column> columns;
    for (std::optional<int> x = ColumnStart(width); x && columnCount_ < kMostColumns; ++columnCount_) {
        const std::optional<Column> column = FitColumn(*x, width);
        if (!column) break;
        columns.push_back(*column);
        x = column->rect.right;
    }
    return columns;
}

int MeanColumnGap(const std::vector<Column>& columns) {
    WeightedMean mean;
    for (std::size_t i = 1; i < columns.size(); ++i) {
        const int gap = Gap(columns[i - 1].rect, Side::Right, columns[i].rect);
        const int commonRows = OverlapY(columns[i - 1].rect, columns[i].rect);
        if (gap > 0 && commonRows > 0) mean.Add(gap, commonRows);
    }
    return mean.Value();
}

void ColumnFinder::AddColumnSet(int width, std::vector<Column> columns) {
    RECT bounds = columns.empty() ? RECT{} : columns.front().rect;
    for (const Column& column : columns) bounds = Union(bounds, column.rect);
    const int meanGap = MeanColumnGap(columns);
    GrowColumnSet(pipe_.columnSets.emplace_back(ColumnSet{bounds, width, meanGap, std::move(columns)}));
    pipe_.decomp.layoutMode = LayoutMode::Columns;
}

/// Uses up the candidates that the set overlaps; those that fit a column become its text.
void ColumnFinder::GrowColumnSet(ColumnSet& set) {
    RepeatWhileChanging([&] {
        const RECT before = set.rect;
        for (Region& text : Candidates()) {
            if (!Overlaps(text.rect, set.rect)) continue;
            text.mark = kNoCandidate;
            if (!IsPiece(text) || !MatchesColumn(pipe_, set, text.rect)) continue;
            text.type = RegionType::ColumnText;
            set.rect = Union(set.rect, text.rect);
        }
        return !(set.rect == before);
    });
}

/// Where the regions end that hang together with `band` upwards or downwards.
int ColumnFinder::BandReach(RECT band, Side side) const {
    LONG RECT::*const edge = side == Side::Below ? &RECT::bottom : &RECT::top;
    RepeatWhileChanging([&] {
        const int before = band.*edge;
        for (const Region* region : pipe_.Present().Overlapping(band)) band.*edge = Union(band, region->rect).*edge;
        return band.*edge != before;
    });
    return band.*edge;
}

/// Draws a rule line between a column set and one below it, so that the upper one is read to its end first.
void ColumnFinder::SeparateColumnSets() {
    std::vector<ColumnSet>& sets = pipe_.columnSets;
    foundAt_.resize(sets.size());
    std::iota(foundAt_.begin(), foundAt_.end(), 0);
    std::ranges::stable_sort(foundAt_, {}, [&](std::size_t found) { return sets[found].rect.top; });
    std::vector<ColumnSet> byTop;
    for (const std::size_t found : foundAt_) byTop.push_back(std::move(sets[found]));
    sets = std::move(byTop);
    for (std::size_t i = 1; i < sets.size(); ++i) {
        const RECT& upper = sets[i - 1].rect;
        const RECT& lower = sets[i].rect;
        if (Gap(upper, Side::Below, lower) <= kSetClearance || OverlapX(upper, lower) <= 0) continue;

        const RECT common = Intersection(upper, lower);
        const auto rows = [&](int top, int bottom) { return RECT{common.left, top, common.right, bottom}; };
        const int upperEnd = BandReach(rows(upper.bottom, upper.bottom + 1), Side::Below);
        const int lowerStart = BandReach(rows(lower.top, lower.top + 1), Side::Above);
        if (lowerStart - upperEnd <= kSetClearance) continue;

        Region rule;
        rule.type = RegionType::Rule;
        rule.subkind = kHorizontalRule;
        rule.state = RegionState::Alive;
        rule.saved = rows(upperEnd + kSetClearance / 2, upperEnd + kSetClearance);
        if (Region* added = pipe_.AppendRegion(rule, rule.saved)) pipe_.MoveToNonText(*added);
    }
}

/// The column of the tallest candidate in the strip, if that is a good part of the page high.
std::optional<Column> ColumnFinder::ColumnInStrip(const RECT& strip) const {
    const Chain inStrip = Candidates().Overlapping(strip);
    if (Width(strip) <= 2 * inch_ || inStrip.empty()) return std::nullopt;
    const RECT& tallest = std::ranges::max(inStrip, {}, [](const Region* r) { return Height(r->rect); })->rect;
    if (Height(tallest) <= pipe_.pageHeight / 3) return std::nullopt;
    return FitColumn(tallest.left, Width(tallest));
}

/// Gives a set another first or last column. The columns of all sets are one list of at most kMostColumns: the last
/// of the list is lost to make room, and a column that would come after the end is not added.
bool ColumnFinder::InsertColumn(std::size_t set, bool atFront, const Column& column) {
    std::vector<ColumnSet>& sets = pipe_.columnSets;
    const auto foundOrder = [&](const ColumnSet& s) { return foundAt_[&s - sets.data()]; };
    int place = atFront ? 0 : std::ssize(sets[set].columns);
    int total = 0;
    ColumnSet* holdsLast = nullptr;
    for (ColumnSet& other : sets) {
        total += std::ssize(other.columns);
        if (foundOrder(other) < foundAt_[set]) place += std::ssize(other.columns);
        if (!other.columns.empty() && (!holdsLast || foundOrder(other) > foundOrder(*holdsLast))) holdsLast = &other;
    }
    if (place >= kMostColumns) return false;
    if (total >= kMostColumns) holdsLast->columns.pop_back();
    std::vector<Column>& columns = sets[set].columns;
    columns.insert(atFront ? columns.begin() : columns.end(), column);
    return true;
}

/// Adds a column of another width at either side.
void ColumnFinder::ExtendColumnSet(std::size_t set) {
    RECT& box = pipe_.columnSets[set].rect;
    const std::optional<Column> first = ColumnInStrip({0, box.top, box.left, box.bottom});
    const std::optional<Column> last = ColumnInStrip({box.right, box.top, pipe_.pageWidth, box.bottom});
    const bool addsFirst = first && InsertColumn(set, true, *first);
    if (addsFirst) box.left = first->rect.left;
    const bool addsLast = last && InsertColumn(set, false, *last);
    if (addsLast) box.right = last->rect.right;
    if (addsFirst || addsLast) GrowColumnSet(pipe_.columnSets[set]);
}

/// A large frame may hold two columns of its own.
void ColumnFinder::FramedTwoColumns(const RECT& inside) {
    if (Width(inside) <= 4 * inch_ || Height(inside) <= 2 * inch_) return;
    const int centre = CenterX(inside);
    int columnHeight = 0;
    int otherHeight = 0;
    int leftHeight = 0;
    int rightHeight = 0;
    Chain halves;
    for (Region* text : pipe_.AliveText().Inside(inside)) {
        const RECT& box = text->rect;
        (IsColumnText(*text) ? columnHeight : otherHeight) += Height(box);
        const bool isLeft = box.left < inside.left + inch_ / 4 && Near(box.right, centre, inch_ / 8);
        const bool isRight = box.right > inside.right - inch_ / 4 && Near(box.left, centre, inch_ / 8);
        if (!IsPiece(*text) || (!isLeft && !isRight)) continue;
        (isLeft ? leftHeight : rightHeight) += Height(box);
        halves.push_back(text);
    }
    if (otherHeight / 2 < columnHeight || otherHeight < 2 * inch_) return;
    if (std::min(leftHeight, rightHeight) < otherHeight / 4) return;
    for (Region* text : halves) text->type = RegionType::ColumnText;
}

/// The block of about the same width that stands right of `left` and ends the row, or null.
Region* ColumnFinder::PartnerColumnOf(const Region& left) const {
    if (!IsPiece(left) || !IsBlock(left.rect)) return nullptr;
    Region* right = pipe_.TextNeighbour(left, Side::Right);
    const bool pairs = right && IsPiece(*right) && IsBlock(right->rect) &&
                       Gap(left.rect, Side::Right, right->rect) <= inch_ &&
                       AbsDiff(Width(left.rect), Width(right->rect)) <= inch_ / 2;
    return pairs && !pipe_.TextNeighbour(*right, Side::Right) ? right : nullptr;
}

/// Two columns whose widths differ too much for a column set of one width.
void ColumnFinder::TwoColumnLayout() {
    for (Region& text : pipe_.decomp.TextPartition()) text.mark = text.IsPresent() ? kWideText : kNoCandidate;
    WeightedMean leftWidth;
    WeightedMean rightWidth;
    for (Region& left : pipe_.PresentText()) {
        Region* right = PartnerColumnOf(left);
        if (!right) continue;
        left.mark = right->mark = kBesideItsLike;
        leftWidth.Add(Width(left.rect), Height(left.rect));
        rightWidth.Add(Width(right->rect), Height(right->rect));
    }
    if (std::min(leftWidth.Weight(), rightWidth.Weight()) < wideTextHeight_ / 6) return;

    const std::optional<int> start = ColumnStart(leftWidth.Value());
    const std::optional<Column> first = start ? FitColumn(*start, leftWidth.Value()) : std::nullopt;
    const std::optional<Column> second = first ? FitColumn(first->rect.right, rightWidth.Value()) : std::nullopt;
    if (second) AddColumnSet(leftWidth.Value(), {*first, *second});
}

}  // namespace

void FindColumns(Pipeline& pipe) { ColumnFinder(pipe).Run(); }

}  // namespace tav::pipeline

// The blocks above the columns: which of them are the table's header, and which a title or other text.
#include <algorithm>
#include <cstdlib>
#include <ranges>

#include "tables/borderless/grid_builder.h"
#include "tables/edge_contact.h"

namespace tav::borderless {
namespace {

/// From this many columns on, a row that fills more than half of them is never a title.
constexpr int kManyColumns = 4;
/// The gap between a title and its table, in hundredths of the character size.
constexpr int kTitleGap = 272;

}  // namespace

/// Goes up from the columns, giving the blocks their cells and parting the header into bands at its gaps.
class GridBuilder::HeaderWalk {
public:
    explicit HeaderWalk(GridBuilder& builder)
        : builder_(builder),
          judged_(builder.page_.IsPageScope()),
          rulesInData_(builder.CountFullRuleLines(builder.startTop_, builder.extent_.bottom - builder.snap_.cy)),
          rulesInMiddle_(builder.CountFullRuleLines(builder.extent_.top, builder.startTop_)),
          rulesAbove_(builder.CountFullRuleLines(builder.Rect().top, builder.extent_.top)),
          headerRule_(builder.FindHeaderRule()) {}

    bool Run() {
        const NGBLOCK* const stop = Walk();
        if (!PassesColumnTest()) return false;
        SplitTopLine(stop);
        return true;
    }

private:
    /// Gives the block that ended the walk, if one did.
    const NGBLOCK* Walk() {
        size_t cut = builder_.cuts_.size();
        for (const NGBLOCK* block : std::views::reverse(builder_.page_.blocks)) {
            if (block->rect.top < builder_.Rect().top) return block;
            if (cut == 0 || builder_.cuts_[cut - 1].block != block) continue;
            --cut;
            if (IsSubstantial(*block) && block->rect.bottom < builder_.startTop_ && !TakeBlock(cut)) return block;
        }
        return nullptr;
    }

    bool TakeBlock(size_t cut) {
        const std::vector<NGCUT>& cuts = builder_.cuts_;
        const NGBLOCK& block = *cuts[cut].block;
        const RECT& extent = builder_.extent_;
        const int snap = builder_.snap_.cx;
        if (judged_ && block.rect.left <= extent.left + snap && block.rect.right >= extent.right - snap) return false;

        if (cut + 1 < cuts.size() && cuts[cut + 1].FollowsGap()) {
            if (!CrossGap(cut)) return false;
        } else if (!hasHeaderRow_) {
            SplitAtHeaderRule(block);
        }
        builder_.PlaceBlock(block);
        return true;
    }

    bool CrossGap(size_t cut) {
        const std::vector<NGCUT>& cuts = builder_.cuts_;
        const RECT& rect = cuts[cut].block->rect;
        const RECT reach = Inflated(builder_.extent_, builder_.page_.dpi.cx, 0);
        if (judged_ && (rect.left < reach.left || rect.right > reach.right)) return false;
        if (!PassesColumnTest()) return false;

        int bandBottom = rect.bottom;
        for (size_t i = cut; i > 0 && !cuts[i].FollowsGap(); --i) {
            bandBottom = std::max(bandBottom, cuts[i - 1].block->rect.bottom);
        }
        const RowLine line =
            builder_.RowSplitPosition(bandBottom, cuts[cut + 1].block->rect.top, Prefer::Lower, kContentEdge);
        Split(line);
        // The first rule lies under the header, and the second on top of it.
        if (line.marks & kFullyRuled) ++rulesCrossed_;
        return !judged_ || rulesCrossed_ < 2;
    }

    /// Where a column runs up into the header there is no gap, and only a rule shows where the data begin.
    void SplitAtHeaderRule(const NGBLOCK& block) {
        const int dataTop = builder_.startTop_;
        if (rulesInData_ == 0 && rulesInMiddle_ < 2 && rulesInMiddle_ + rulesAbove_ > 0) {
            const RowLine line = builder_.RowSplitPosition(block.rect.top, dataTop, Prefer::Upper, kContentEdge);
            if (line.marks & kFullyRuled) Split(line);
        }
        if (headerRule_ && block.rect.top < *headerRule_ && *headerRule_ < dataTop) Split({*headerRule_, kContentEdge});
    }

    void Split(const RowLine& line) {
        builder_.grid_.SplitWholeRow(line.y, line.marks);
        hasHeaderRow_ = true;
    }

    /// The columns are judged once, before a separate band of the header is added to them.
    bool PassesColumnTest() {
        if (!tableLike_) tableLike_ = !judged_ || builder_.IsTableLike();
        return *tableLike_;
    }

    void SplitTopLine(const NGBLOCK* stop) {
        const int areaTop = builder_.Rect().top;
        const int top = builder_.extent_.top;
        const bool stopBounds = stop && stop->rect.bottom > areaTop && stop->rect.bottom < top;
        const int upper = stopBounds ? stop->rect.bottom : std::max(top - builder_.page_.dpi.cy, areaTop);
        const RowLine line = builder_.RowSplitPosition(upper, top, Prefer::Lower, kContentEdge);
        Split({std::max(line.y, areaTop), line.marks});
    }

    GridBuilder& builder_;
    const bool judged_;
    const int rulesInData_;
    const int rulesInMiddle_;  ///< between the tops of the highest and the lowest column
    const int rulesAbove_;
    const std::optional<int> headerRule_;
    std::optional<bool> tableLike_;
    bool hasHeaderRow_ = false;
    int rulesCrossed_ = 0;
};

bool GridBuilder::BuildHeader() {
    inHeader_ = true;
    return HeaderWalk(*this).Run();
}

int GridBuilder::CountFullRuleLines(int top, int bottom) const {
    return page_.rules.CountFullWidth({extent_.left, top, extent_.right, bottom}, snap_.cx);
}

/// A header is often underlined column by column.
std::optional<int> GridBuilder::FindHeaderRule() {
    std::vector<int> edges{extent_.left};
    for (const PageGrid::ColumnPiece& piece : grid_.ColumnPieces()) {
        if (edges.back() < piece.x && piece.x < extent_.right) edges.push_back(piece.x);
    }
    edges.push_back(extent_.right);
    const int columnLines = static_cast<int>(edges.size()) - 2;
    const int firstMiddle = (edges[0] + edges[1]) / 2;
    const int lastMiddle = (edges[columnLines] + edges[columnLines + 1]) / 2;

    struct Level {
        int y;
        RECT bounds;
        int pieces;
    };
    std::vector<Level> levels;
    for (const Rule& rule : page_.rules.horizontal) {
        if (!Meets(rule.bounds, RECT{extent_.left, Rect().top, extent_.right, startTop_})) continue;
        if (levels.empty() || std::abs(rule.MiddleY() - levels.back().y) > snap_.cy / 2) {
            levels.push_back({rule.MiddleY(), rule.bounds, 0});
        }
        levels.back().bounds = Union(levels.back().bounds, rule.bounds);
        ++levels.back().pieces;
    }
    std::erase_if(levels, [&](const Level& level) {
        return level.bounds.left >= firstMiddle || level.bounds.right <= lastMiddle;
    });

    const auto best = std::ranges::max_element(levels, {}, &Level::pieces);
    if (best == levels.end() || best->pieces < columnLines) return {};
    if (std::ranges::count(levels, best->pieces, &Level::pieces) > 1) return {};
    return best->y;
}

bool GridBuilder::FindTableTop() {
    firstLineY_ = extent_.top;
    std::vector<RowLine> lines = grid_.RowLines();
    std::erase_if(lines, [&](const RowLine& line) { return line.y > extent_.bottom - snap_.cy; });
    const auto dataTop =
        std::find_if(lines.rbegin(), lines.rend(), [](const RowLine& line) { return line.marks & kContentEdge; });
    if (dataTop == lines.rend()) return true;

    int64_t sizeSum = 0;
    int cells = 0;
    for (const Cell& cell : grid_.Cells()) {
        const NGCOLUMN* column = ColumnOf(cell);
        if (!column || cell.rect.top < dataTop->y) continue;
        sizeSum += column->characterSize;
        ++cells;
    }
    if (cells == 0) return !page_.IsPageScope();

    extent_.top = TopOfHeader({lines.begin(), dataTop.base()}, static_cast<int>(sizeSum / cells));
    firstLineY_ = dataTop->y;
    for (const RowLine& line : lines) {
        if (line.y >= extent_.top && line.marks & kFullyRuled) firstLineY_ = line.y;
    }
    return true;
}

/// `lines` are the row lines down to the top of the data. The header takes in band after band up to the first title.
int GridBuilder::TopOfHeader(std::span<const RowLine> lines, int characterSize) {
    std::vector<int> bandTops;
    for (const RowLine& line : lines) {
        if (line.marks & kContentEdge || line.y <= Rect().top) bandTops.push_back(line.y);
    }
    const int dataTop = bandTops.back();
    auto top = bandTops.end() - 1;
    for (size_t cut = cuts_.size(); cut-- > 0;) {
        const RECT& rect = cuts_[cut].block->rect;
        if (rect.top >= dataTop) continue;
        const bool startsBand = rect.bottom < *top && top != bandTops.begin() && top[-1] > rect.top;
        if (startsBand) --top;
        if (rect.top < extent_.top) break;
        if (IsTitle(cut, characterSize, *top, startsBand)) return *top;
    }
    // There is no title, so the topmost band belongs to the header too.
    while (top != bandTops.begin() && *top > extent_.top + snap_.cy) --top;
    return *top;
}

bool GridBuilder::IsTitle(size_t cut, int characterSize, int lineBelow, bool startsBand) {
    const NGBLOCK& block = *cuts_[cut].block;
    const RECT& rect = block.rect;
    const NGCUT* const next = cut + 1 < cuts_.size() ? &cuts_[cut + 1] : nullptr;
    const int open = cuts_[cut].openCount;
    const int openBelow = next ? next->openCount : 0;
    if (columnEstimate_ >= kManyColumns && columnEstimate_ / 2 < std::min(open, openBelow)) return false;

    const bool isAlone = open == 1 && openBelow == 1;
    const bool isLarger = block.characterSize - characterSize > characterSize / 4;
    const bool isCentered = isAlone && std::abs(CenterX(rect) - CenterX(extent_)) <= 2 * characterSize;
    const bool isSetOff = startsBand && next && next->block->rect.top - rect.bottom > characterSize * kTitleGap / 100;
    const bool runsOverColumns = isAlone && std::abs(rect.left - extent_.left) <= characterSize &&
                                 grid_.CellAt({rect.left, lineBelow}).rect.right < rect.right;
    const auto makesLongLine = [&](const NGBLOCK* neighbour) {
        return open < 3 && neighbour && -OverlapX(rect, neighbour->rect) < 2 * block.characterSize &&
               4 * Width(Union(rect, neighbour->rect)) > 3 * Width(extent_);
    };
    return isLarger || isCentered || isSetOff || runsOverColumns || makesLongLine(block.leftNeighbour) ||
           makesLongLine(block.rightNeighbour);
}

}  // namespace tav::borderless

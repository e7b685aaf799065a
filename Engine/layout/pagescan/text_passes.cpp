#include "layout/pagescan/text_passes.h"

#include <algorithm>
#include <cstdlib>

#include "layout/pagescan/grid_scales.h"
#include "layout/pagescan/rule_pieces.h"
#include "layout/pagescan/tracing.h"
#include "layout/rules/rule_checks.h"
#include "platform/stop.h"

namespace tav {
namespace {

constexpr int kMostPasses = 32;
/// Later, a rule can no longer be told from a line of text.
constexpr int kPassesThatFindRules = 2;
/// A page with this much text, in square inches, may have the full budget of pieces.
constexpr int kFullPageTextArea = 40;
constexpr int kFullBudget = 100;

class TextPasses {
public:
    TextPasses(CDecomp& decomp, ReducedBitmap ink)
        : decomp_(decomp), scales_(decomp), ink_(std::move(ink)), unscanned_(decomp.grid) {}

    int Run() {
        if (!FirstTextPass()) RepeatTextPasses();
        return passes_;
    }

private:
    int PieceCount() const { return decomp_.regionCount - decomp_.baseCount; }
    bool IsSettled() const { return !decomp_.IsFull() && PieceCount() < budget_ && !TooManyOverlaps(); }

    /// Also sets the budget by how much text there is. Gives whether one dilation was enough. A full array ends it, as
    /// it ends every pass, before a rule below could be taken from the ink without a place to keep it.
    bool FirstTextPass() {
        BeginPass();
        decomp_.marks = std::make_unique<ReducedBitmap>(ink_);
        Dilate();
        int64_t textArea = 0;
        const auto isFull = [&] { return decomp_.IsFull(); };
        for (int y = 0; y < ink_.Height() && !isFull(); ++y) textArea += ScanRow(y, isFull);

        const int64_t fullArea =
            int64_t{decomp_.unit} * decomp_.unit * kFullPageTextArea / (decomp_.reduction.cx * decomp_.reduction.cy);
        if (textArea < fullArea) budget_ = std::max<int>(budget_ / 4, textArea * budget_ / fullArea);
        return IsSettled();
    }

    void RepeatTextPasses() {
        for (bool settled = false; !settled && passes_ < kMostPasses;) {
            decomp_.regionCount = decomp_.baseCount;
            BeginPass();
            Dilate();
            settled = ScanWithinBudget() && IsSettled();
        }
    }

    void BeginPass() {
        ThrowIfStopped();
        ++passes_;
        BlankRulePieces();
    }

    void Dilate() {
        ink_.DilateReduced(unscanned_);
        ink_ = unscanned_;
    }

    /// Gives up as soon as the array is full or the pieces reach the budget, and after a row, once the pass no longer
    /// looks for rules, when the budget is clearly too small. The last pass stops only at a full array: no pass follows
    /// it, so the text below the point where it would give up would have no pieces.
    bool ScanWithinBudget() {
        const bool isLast = passes_ == kMostPasses;
        const bool watchesRows = passes_ > kPassesThatFindRules && !isLast;
        const auto givesUp = [&] { return decomp_.IsFull() || (!isLast && PieceCount() >= budget_); };
        for (int y = 0; y < ink_.Height(); ++y) {
            ScanRow(y, givesUp);
            if (givesUp()) return false;
            const bool overspent = 3 * y < ink_.Height() && 2 * PieceCount() > budget_;
            if (watchesRows && overspent) return false;
        }
        return true;
    }

    /// Takes the components that begin in a row, and gives the area of their boxes. Stops before a component once
    /// `stops` holds.
    template <class Stops>
    int64_t ScanRow(int y, Stops stops) {
        const int width = unscanned_.Width();
        int64_t area = 0;
        for (int x = unscanned_.NextSet(y, 0, width); x < width && !stops();) {
            const RECT box = TraceBlobBox(unscanned_, {x, y});
            unscanned_.ClearRect(MarkBox(box));
            ClassifyTextComponent(box);
            area += Area(box);
            x = unscanned_.NextSet(y, box.right, width);
        }
        return area;
    }

    /// A dotted or broken rule becomes one component only through the dilation.
    void ClassifyTextComponent(const RECT& box) {
        RECT rect = ToPage(box, decomp_.reduction);
        const RECT undilated = Inflated(box, -passes_, -passes_);
        if (passes_ <= kPassesThatFindRules && scales_.IsLineShaped(Width(undilated), Height(undilated)) &&
            HasStraightProfile(box) && RuleBand(decomp_, rect)) {
            ink_.ClearRect(box);
            AddRulePiece(decomp_, rect, RuleAlong(box));
        } else {
            decomp_.AppendRectRegion(rect);
        }
    }

    /// Whether the rows of a flat component, or the columns of a steep one, are all about equally long.
    bool HasStraightProfile(const RECT& box) const {
        const bool flat = Width(box) > Height(box);
        const int thickness = flat ? Height(box) : Width(box);
        int changes = 0;
        int previous = 0;
        for (int i = 0; i < thickness; ++i) {
            const int count = ink_.CountInkInRect(flat ? RECT{box.left, box.top + i, box.right, box.top + i + 1}
                                                       : RECT{box.left + i, box.top, box.left + i + 1, box.bottom});
            if (previous > 0) changes += std::abs(count - previous);
            previous = count;
        }
        return changes < thickness;
    }

    /// Keeps a white channel along every rule and frame side, so that text does not grow across it.
    void BlankRulePieces() {
        constexpr int kBefore = 1;
        constexpr int kAfter = 3;
        for (const DECOMPREGION& piece : decomp_.Regions()) {
            if (!piece.IsRuleOrFrame()) continue;
            const RECT r = ToGrid(piece.rect, decomp_.reduction);
            const bool horizontal =
                piece.subkind == kHorizontalRule || piece.subkind == kFrameTop || piece.subkind == kFrameBottom;
            ink_.ClearRect(horizontal ? RECT{r.left - passes_, r.top - kBefore, r.right + passes_, r.top + kAfter}
                                      : RECT{r.left - kBefore, r.top - passes_, r.left + kAfter, r.bottom + passes_});
        }
    }

    bool TooManyOverlaps() const {
        const auto regions = decomp_.Regions();
        const auto isPiece = [](const DECOMPREGION& r) { return r.IsPresent() && r.type == RegionType::TextPiece; };
        int pairs = 0;
        for (std::size_t i = 0; i < regions.size(); ++i) {
            if (!isPiece(regions[i])) continue;
            pairs += std::ranges::count_if(regions.subspan(i + 1), [&](const DECOMPREGION& other) {
                return isPiece(other) && Overlaps(regions[i].rect, other.rect);
            });
        }
        return decomp_.regionCount < 2 * pairs;
    }

    CDecomp& decomp_;
    const GridScales scales_;
    ReducedBitmap ink_;
    ReducedBitmap unscanned_;  ///< the components of this pass that have not been taken yet
    int passes_ = 0;
    int budget_ = kFullBudget;  ///< a pass must make fewer pieces than this
};

}  // namespace

int FindTextPieces(CDecomp& decomp, ReducedBitmap ink) { return TextPasses(decomp, std::move(ink)).Run(); }

}  // namespace tav

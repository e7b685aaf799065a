#include "tables/ruled/white_rows.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "tables/ruled/region_table.h"

namespace tav {
namespace {

constexpr std::size_t kMostPendingGaps = 255;
/// A ruled header is left in one piece when the table has no more rows than this.
constexpr int kMostRowsWithHeaderRule = 3;

/// White space between two rows, on the page.
struct RowGap {
    int top, height;
};

/// The words that have been gathered into a row. Its edges are their means, weighted by width.
class WordRow {
public:
    explicit WordRow(const RECT& word)
        : weight_(Width(word)), top_(word.top), centre_(CenterY(word)), bottom_(word.bottom), lowest_(word.bottom) {}

    bool Takes(const RECT& word, int lineHeight) const {
        return 10 * (word.top - top_) < 8 * lineHeight || (centre_ >= word.top && CenterY(word) < bottom_);
    }

    void Add(const RECT& word) {
        const int64_t pull = 2 * Width(word), total = std::max<int64_t>(weight_ + pull, 1);
        const auto draw = [&](int& mean, int value) { mean = (mean * weight_ + value * pull) / total; };
        draw(top_, word.top);
        draw(centre_, CenterY(word));
        draw(bottom_, word.bottom);
        weight_ += Width(word);
        lowest_ = std::max(lowest_, word.bottom);
    }

    /// Or, where they interlock, the band that both share.
    RowGap GapTo(const RECT& word) const { return {std::min(lowest_, word.top), std::abs(word.top - lowest_)}; }

private:
    int64_t weight_;
    int top_, centre_, bottom_;
    int lowest_;
};

class RowCutter {
public:
    RowCutter(const CDecomp& decomp, const DECOMPREGION& region)
        : region_(region), table_(*region.table), inch_(decomp.dpi.cy) {
        table_.GetNumRows(rowCount_);
    }

    tagTAVERR Cut(std::span<const RECT> words) {
        if (5 * rowCount_ > 3 * region_.lineCount) return TAV_OK;
        if (const std::optional<int> header = HeaderRule())
            words = {std::ranges::lower_bound(words, *header, {}, &RECT::top), words.end()};
        if (words.empty()) return TAV_OK;
        if (const tagTAVERR error = CutClearGaps(words)) return error;

        // The doubtful gaps are cut only when they bring the rows to about the number of text lines.
        if (rowCount_ >= region_.lineCount || 10 * (rowCount_ + std::ssize(pending_)) > 11 * region_.lineCount)
            return TAV_OK;
        for (const RowGap gap : pending_)
            if (const tagTAVERR error = SplitRowAtGap(gap)) return error;
        return TAV_OK;
    }

private:
    std::optional<int> HeaderRule() {
        int y = 0;
        table_.StartNextHSplitter();
        if (rowCount_ > kMostRowsWithHeaderRule || table_.GetNextHSplitter(y) != TAV_OK) return std::nullopt;
        return y < Height(region_.rect) / 3 ? std::optional(region_.rect.top + y) : std::nullopt;
    }

    /// Not a dot or a dash.
    bool Counts(const RECT& word) const {
        return Height(word) >= inch_ / 20 || 10 * Height(word) >= 7 * region_.lineHeight;
    }

    /// Notes the gaps between rows that crowd each other as pending.
    tagTAVERR CutClearGaps(std::span<const RECT> words) {
        RECT previous = words.front();
        WordRow row(previous);
        for (const RECT& word : words.subspan(1)) {
            if (!Counts(word)) continue;
            const bool clearlyBelow = word.top >= previous.bottom && word.top - previous.top >= region_.lineHeight;
            if (clearlyBelow) {
                if (const tagTAVERR error = SplitRowAtGap({previous.bottom, word.top - previous.bottom})) return error;
                row = WordRow(word);
            } else if (row.Takes(word, region_.lineHeight)) {
                row.Add(word);
            } else {
                const RowGap gap = row.GapTo(word);
                if (RowLineIn(gap) && pending_.size() < kMostPendingGaps) pending_.push_back(gap);
                row = WordRow(word);
            }
            previous = word;
        }
        return TAV_OK;
    }

    /// The table row in the middle of the gap, as far as that keeps clear of the row lines that are there.
    std::optional<int> RowLineIn(RowGap gap) {
        const int top = gap.top - region_.rect.top, bottom = top + gap.height;
        int index, side;
        if (table_.GetPointInfo({1, top}, 0, gap.height, &index, &side) != TAV_OK) return std::nullopt;
        const RECT& cell = table_.Cells()[index].rect;
        const int from = std::max(top, cell.top + SnapDistance(inch_));
        const int to = std::min(bottom, cell.bottom - SnapDistance(inch_));
        return bottom < cell.bottom && from <= to ? std::optional((from + to) / 2) : std::nullopt;
    }

    tagTAVERR SplitRowAtGap(RowGap gap) {
        const std::optional<int> y = RowLineIn(gap);
        if (!y) return TAV_OK;
        const tagTAVERR result = table_.SplitCells(TAV_SPLIT_HORIZONTAL, *y, /*width=*/0, /*style=*/0);
        if (result != TAV_OK && result != TAV_ERR_IMG_NO_MORE) return result == TAV_ERR_ARGUMENT ? TAV_OK : result;
        ++rowCount_;
        return TAV_OK;
    }

    const DECOMPREGION& region_;
    CTable& table_;
    const int inch_;
    int rowCount_ = 0;
    std::vector<RowGap> pending_;
};

}  // namespace

tagTAVERR RowsFromBoxes(const CDecomp& decomp, const DECOMPREGION& region, std::span<const RECT> words) {
    return RowCutter(decomp, region).Cut(words);
}

}  // namespace tav

/*
 * Decides how lines in table columns are aligned (left, right, centred or on a decimal separator)
 * and stores the result, with a position, in the lines themselves. AlignTable gathers the
 * non-empty lines of cells that share both edges, and AlignColumn hands them in batches to
 * ColumnLines, whose rules run in a fixed order until one succeeds. A rule may classify just part
 * of its batch; those lines are dropped and the rest go through the rules again. The work is done
 * through pointers into the model, so its lines must stay in place meanwhile.
 */
#include <tav/codepages.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>

#include "platform/text.h"
#include "textout/pagemodel/layout_measures.h"
#include "textout/pagemodel/spread.h"

namespace tav {
namespace {

constexpr size_t kMaxLinesAtOnce = 512;
constexpr int kMaxAlignedVariance = 30;
constexpr int kNear = 30;
constexpr int kSingleLineCenterTolerance = 75;
constexpr int kCellPadding = 10;
constexpr int kClusterBins = 128;

using LineList = std::vector<AtmLine*>;

/// The left edge of the last `separator` in a line that is mostly a number; 0 when there is none.
int SeparatorPosition(const AtmLine& line, char separator) {
    // Points and commas count neither as digits nor as others: "1,234.50" has six digits and no
    // others, and yields the left edge of the point when '.' is asked for. "No.5" has one digit
    // against two others and yields 0.
    int digits = 0;
    int others = 0;
    int position = 0;
    for (const tagLETTER& letter : line.letters) {
        BYTE byte = 0;
        ChrConvToPredefBit8(letter.code, CHR_PAGE_437, &byte);
        if (byte == separator) position = letter.left;
        if (byte != '.' && byte != ',') ++(IsAsciiDigit(static_cast<char>(byte)) ? digits : others);
    }
    return digits > others ? position : 0;
}

/// The lines of a column that are still unclassified, and the rules for them. A rule answers whether it has classified
/// any; those that it leaves are tried again.
class ColumnLines {
public:
    ColumnLines(LineList lines, int left, int right) : lines_(std::move(lines)), left_(left), right_(right) {}

    void Classify() {
        // The first rule that classifies a line ends the chain, so a column of numbers is caught
        // before its left edges are looked at. When no rule succeeds, the loop below classifies
        // the whole batch, which is what lets AlignColumn come to an end.
        if (SingleCenteredLine() || DecimalColumn('.') || DecimalColumn(',') || CommonLeftEdge(lines_) ||
            AtLeftEdge() || AtRightEdge() || DominantLeftCluster() || CenteredColumn()) {
            return;
        }
        for (AtmLine* line : lines_) Assign({line}, LineAlignment::Left, line->left);
    }

private:
    static bool Assign(const LineList& lines, LineAlignment alignment, int position) {
        for (AtmLine* line : lines) {
            line->alignment = alignment;
            line->alignmentPosition = position;
        }
        // An empty selection counts as failure, so that the next rule gets its turn.
        return !lines.empty();
    }

    template <class Predicate>
    LineList Select(Predicate predicate) const {
        LineList selected;
        for (AtmLine* line : lines_) {
            if (predicate(*line)) selected.push_back(line);
        }
        return selected;
    }

    LineList Near(int AtmLine::*edge, int x) const {
        return Select([&](const AtmLine& line) { return std::abs(line.*edge - x) < kNear; });
    }

    int Middle() const { return (left_ + right_) / 2; }
    bool ClearOfLeftEdge() const { return std::ranges::min(lines_, {}, &AtmLine::left)->left - left_ > kNear; }

    bool SingleCenteredLine() {
        const int center = lines_.front()->Center();
        return lines_.size() == 1 && std::abs(center - Middle()) < kSingleLineCenterTolerance && ClearOfLeftEdge() &&
               Assign(lines_, LineAlignment::Center, center);
    }

    bool DecimalColumn(char separator) {
        const LineList numbers = Select([&](const AtmLine& line) { return SeparatorPosition(line, separator) > 0; });
        const Spread points =
            SpreadOf(numbers, [&](const AtmLine* line) { return SeparatorPosition(*line, separator); });
        // One number shows no common position, so two are required. Other lines of the column,
        // such as a heading, stay unclassified for the next pass.
        return numbers.size() >= 2 && points.variance < kMaxAlignedVariance &&
               Assign(numbers, LineAlignment::Decimal, points.mean);
    }

    static bool CommonLeftEdge(const LineList& lines) {
        const Spread edges = SpreadOf(lines, &AtmLine::left);
        return edges.variance < kMaxAlignedVariance && Assign(lines, LineAlignment::Left, edges.mean);
    }

    bool AtLeftEdge() { return Assign(Near(&AtmLine::left, left_), LineAlignment::Left, left_ + kCellPadding); }
    bool AtRightEdge() { return Assign(Near(&AtmLine::right, right_), LineAlignment::Right, right_ - kCellPadding); }

    bool DominantLeftCluster() {
        if (lines_.size() <= 2) return false;
        const int greatest = std::ranges::max(lines_, {}, &AtmLine::left)->left;
        // Spreads the left edges over 128 bins. With a greatest edge of 630 the scale is 128 / 640
        // = 0.2, so an edge of 303 falls into bin 60, which stands for 300 when divided by the
        // scale again.
        const double scale = greatest <= kClusterBins ? 1.0 : double{kClusterBins} / (greatest + 10);
        std::array<int, kClusterBins> bins{};
        // At a scale of 1.0 an edge of 128 would fall just past the last bin; the minimum puts it
        // into bin 127.
        for (const AtmLine* line : lines_) ++bins[std::min(static_cast<int>(scale * line->left), kClusterBins - 1)];
        const double cluster = static_cast<double>(std::ranges::max_element(bins) - bins.begin()) / scale;
        // The bin merely finds the place. Lines less than 30 away from it are taken, and the mean
        // of their own edges becomes the position.
        return cluster < Middle() && CommonLeftEdge(Near(&AtmLine::left, static_cast<int>(cluster)));
    }

    bool CenteredColumn() {
        const Spread centers = SpreadOf(lines_, &AtmLine::Center);
        return centers.variance < kMaxAlignedVariance && std::abs(centers.mean - Middle()) < kNear &&
               ClearOfLeftEdge() && Assign(lines_, LineAlignment::Center, centers.mean);
    }

    LineList lines_;
    int left_;
    int right_;
};

void AlignColumn(LineList lines, int left, int right) {
    while (!lines.empty()) {
        // Of 600 lines the first pass sees 512; what it leaves moves up and is tried again
        // together with the others.
        ColumnLines({lines.begin(), lines.begin() + std::min(lines.size(), kMaxLinesAtOnce)}, left, right).Classify();
        std::erase_if(lines, [](const AtmLine* line) { return line->alignment != LineAlignment::Unclassified; });
    }
}

void AlignTable(AtmIO& model, const AtmWindow& window) {
    // A column is all cells with exactly the same two edges.
    std::map<std::pair<int, int>, LineList> columns;
    for (const AtmCell& cell : model.CellsOf(window)) {
        for (const int paragraph : cell.paragraphs) {
            for (AtmLine& line : model.LinesOf(model.paragraphs[paragraph])) {
                if (!line.letters.empty()) columns[{cell.rect.left, cell.rect.right}].push_back(&line);
            }
        }
    }
    for (auto& [edges, lines] : columns) AlignColumn(std::move(lines), edges.first, edges.second);
}

}  // namespace

void AlignTableColumns(AtmIO& model) {
    for (const AtmWindow& window : model.windows) {
        if (window.IsTable()) AlignTable(model, window);
    }
}

}  // namespace tav

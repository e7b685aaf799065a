#include "textout/pagemodel/paragraph_breaks.h"

#include <algorithm>
#include <cstdlib>

#include "textout/pagemodel/spread.h"

namespace tav {
namespace {

constexpr size_t kMaxRightEdges = 255;
constexpr int kMaxFlushVariance = 299;
constexpr int kMinDepartureFromFlush = 101;
/// Until then a change of the left edge may just be the end of the first line's indent.
constexpr int kLinesToSettleLeftEdge = 3;

enum class Verdict { Joins, BreakBefore, BreakAfter };

/// How the first line of a paragraph came to begin it.
enum class Opening {
    /// The first line of a cell, which counts twice towards a settled left edge.
    CellStart,
    /// The line after a paragraph's last line, which joins the new paragraph as any line would.
    AfterLastLine,
    /// A line that was judged not to belong to the paragraph above. It gives the paragraph its edges, but its right
    /// edge is not among those that are held to line up, since whatever broke it off may have moved that edge too.
    AtBreak,
};

class OpenParagraph {
public:
    OpenParagraph(const AtmLine& first, Opening opening) : extraLines_(opening == Opening::CellStart ? 1 : 0) {
        if (opening != Opening::AtBreak) {
            Add(first);
            return;
        }
        left_ = first.left;
        right_ = first.right;
        last_ = &first;
        lineCount_ = 1;
    }

    void Add(const AtmLine& line) {
        left_ = std::min(left_, line.left);
        right_ = std::max(right_, line.right);
        if (rightEdges_.size() < kMaxRightEdges) rightEdges_.push_back(line.right);
        last_ = &line;
        ++lineCount_;
    }

    int LineCount() const { return lineCount_; }

    Verdict Judge(const AtmLine& line) const {
        if (FirstWordFitsAbove(line)) return Verdict::BreakBefore;
        if (EndsShort(line) || LeavesFlushEdge(line)) return Verdict::BreakAfter;
        if (IsIndented(line) || ChangesSize(line)) return Verdict::BreakBefore;
        return left_ < line.right && line.left < right_ ? Verdict::Joins : Verdict::BreakBefore;
    }

private:
    /// Running text would have had the word on the line before.
    bool FirstWordFitsAbove(const AtmLine& line) const {
        return line.firstWordWidth < int64_t{std::max(right_, line.right)} - last_->leastWordGap - last_->right;
    }

    bool EndsShort(const AtmLine& line) const { return line.right < (left_ + right_) / 2; }

    bool LeavesFlushEdge(const AtmLine& line) const {
        if (rightEdges_.size() < 2) return false;
        const Spread edge = SpreadOf(rightEdges_);
        return edge.variance <= kMaxFlushVariance && std::abs(line.right - edge.mean) >= kMinDepartureFromFlush;
    }

    bool IsIndented(const AtmLine& line) const {
        return lineCount_ + extraLines_ >= kLinesToSettleLeftEdge &&
               std::abs(line.left - last_->left) > 2 * last_->size;
    }

    bool ChangesSize(const AtmLine& line) const { return std::abs(line.size - last_->size) > last_->size / 3; }

    int left_ = INT_MAX;
    int right_ = INT_MIN;
    std::vector<int> rightEdges_;
    const AtmLine* last_ = nullptr;
    int lineCount_ = 0;
    int extraLines_;
};

struct FoundParagraph {
    int length;
    Opening next;
};

FoundParagraph FirstParagraph(std::span<const AtmLine> lines, Opening opening) {
    OpenParagraph paragraph(lines.front(), opening);
    for (const AtmLine& line : lines.subspan(1)) {
        const Verdict verdict = paragraph.Judge(line);
        if (verdict == Verdict::BreakBefore) return {paragraph.LineCount(), Opening::AtBreak};
        paragraph.Add(line);
        if (verdict == Verdict::BreakAfter) return {paragraph.LineCount(), Opening::AfterLastLine};
    }
    return {paragraph.LineCount(), Opening::AfterLastLine};
}

}  // namespace

std::vector<int> FindParagraphLengths(std::span<const AtmLine> lines) {
    std::vector<int> lengths;
    Opening opening = Opening::CellStart;
    while (!lines.empty()) {
        const FoundParagraph found = FirstParagraph(lines, opening);
        lengths.push_back(found.length);
        lines = lines.subspan(found.length);
        opening = found.next;
    }
    return lengths;
}

}  // namespace tav

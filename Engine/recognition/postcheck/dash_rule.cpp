// Hyphens, en dashes and em dashes, told apart by the gaps between the widths that a page's dashes have.
#include <algorithm>

#include "recognition/postcheck/rules.h"

namespace tav::postcheck {
namespace {

constexpr int kLargestTextSize = 16;

/// Judges dashes of one point size. All measures are shares of the width of a plain letter.
class DashJudge {
public:
    DashJudge(const SizeClass& sizeClass, int letterWidth)
        : gaps_(sizeClass.gaps),
          letterWidth_(letterWidth),
          longestHyphen_(Percent(sizeClass.pointSize > kLargestTextSize ? 115 : 110)) {}

    WCHAR Judge(int width) const {
        if (gaps_.empty()) return CHR_HYPHEN;
        const WidthGap* const boundary = GapAboveHyphens();
        const bool isLong = (boundary && width >= boundary->End()) ||
                            (gaps_.size() == 1 ? boundary != nullptr : IsBeyondWidestGap(width));
        if (!isLong) return CHR_HYPHEN;
        return gaps_.size() > 1 && IsEnDashGroup(GroupOf(width)) ? CHR_EN_DASH : CHR_EM_DASH;
    }

private:
    /// A half is rounded down.
    int Percent(int share) const { return (letterWidth_ * share + 49) / 100; }

    /// The gap after which the long dashes clearly begin, or null.
    const WidthGap* GapAboveHyphens() const {
        if (gaps_[0].length > longestHyphen_) return &gaps_[0];
        const auto found = std::find_if(gaps_.begin() + 1, gaps_.end(), [this](const WidthGap& gap) {
            return gap.End() > longestHyphen_ && gap.length > Percent(30);
        });
        return found == gaps_.end() ? nullptr : &*found;
    }

    bool IsBeyondWidestGap(int width) const {
        const WidthGap widest = *std::ranges::max_element(gaps_.subspan(1), {}, &WidthGap::length);
        const int start = widest.End();
        return width >= start && 10 * start > 11 * letterWidth_ && start > letterWidth_ + 1 &&
               widest.length > Percent(15);
    }

    /// The gap just below the width. A width below all of them counts as far above the last.
    size_t GroupOf(int width) const {
        size_t group = 0;
        uint32_t nearest = UINT32_MAX;
        for (size_t index = 1; index < gaps_.size(); ++index) {
            const auto distance = static_cast<uint32_t>(width - gaps_[index].End());
            if (distance < nearest) {
                nearest = distance;
                group = index;
            }
        }
        return group;
    }

    /// En dashes are a little wider than a letter, and well apart from still longer dashes.
    bool IsEnDashGroup(size_t group) const {
        const int start = gaps_[group].End();
        const int gapAbove = group + 1 < gaps_.size() ? gaps_[group + 1].length : 0;
        return start >= Percent(115) && start < Percent(140) && gapAbove > Percent(50);
    }

    const std::span<const WidthGap> gaps_;
    const int letterWidth_;
    const int longestHyphen_;
};

bool IsMinusSign(const CPostLetters& page, int position) {
    return position + 1 < page.Count() && ChrIsDigit(page.Code(position + 1)) && HasSpaceBefore(page[position]) &&
           !HasSpaceBefore(page[position + 1]);
}

/// That of the size itself, or else of a neighbouring one; 0 when none has letters.
int LetterWidthFor(const CPostStatistics& statistics, int pointSize) {
    for (const int size : {pointSize, pointSize + 1, pointSize - 1}) {
        const SizeClass* sizeClass = statistics.ClassOf(size);
        if (sizeClass && sizeClass->AverageWidth() != 0) return sizeClass->AverageWidth();
    }
    return 0;
}

}  // namespace

void LengthenDashes(const CPostLetters& page, const CPostStatistics& statistics, Word word, CPostChangeList& changes) {
    for (int position = word.first; position < word.end; ++position) {
        const tagLETTER& hyphen = page[position];
        if (hyphen.code != CHR_HYPHEN) continue;
        const SizeClass* sizeClass = statistics.ClassOf(hyphen.pointSize);
        if (!sizeClass || hyphen.width <= 2 * hyphen.height || hyphen.width < sizeClass->AverageWidth()) continue;
        if (page.IsCloseToHyphen(position) || IsMinusSign(page, position)) continue;
        const int letterWidth = LetterWidthFor(statistics, hyphen.pointSize);
        if (letterWidth == 0) continue;
        const WCHAR dash = DashJudge(*sizeClass, letterWidth).Judge(hyphen.width);
        if (dash != CHR_HYPHEN) changes.Replace(position, dash);
    }
}

}  // namespace tav::postcheck

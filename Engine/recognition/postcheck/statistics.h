// What the word rules know of the whole page: the separators of the numbers in its tables, and for each point size how
// wide letters and dashes are.
#pragma once

#include <vector>

#include "recognition/postcheck/post_letters.h"

namespace tav::postcheck {

/// The full stops, or the commas, of numbers in tables that have no other separator.
struct SeparatorUse {
    bool HasShape() const { return shape.cx != 0 || shape.cy != 0; }

    int groups = 0;  ///< with a group of thousands behind them
    int others = 0;
    int64_t widthSum = 0;
    int64_t heightSum = 0;
    SIZE shape{};  ///< the mean box; none when the marks look like the other kind
};

/// Whether exactly three characters follow the separator, and some precede it.
inline bool SeparatesThousands(Word word, int separator) {
    return word.Last() - separator == 3 && separator != word.first;
}

/// Separators that stand below each other.
struct SeparatorColumn {
    int left;
    std::vector<int> positions;  ///< ascending
};

/// Widths that no dash has. The first gap begins at 0.
struct WidthGap {
    /// The least width of the dashes that follow.
    int End() const { return start + length; }

    int start;
    int length;
};

struct SizeClass {
    int AverageWidth() const { return letterCount ? static_cast<int>(widthSum / letterCount) : 0; }

    int pointSize;
    int64_t widthSum = 0;  ///< of plain small letters
    int letterCount = 0;
    std::vector<int> dashWidths{};  ///< a histogram, empty without dashes
    std::vector<WidthGap> gaps{};
};

class CPostStatistics {
public:
    /// Also gives hyphens whose point size is off by one that of the text around them.
    explicit CPostStatistics(const CPostLetters& page);

    /// Whether the page's numbers agree well enough on a separator for the others to be corrected.
    bool HasDominantSeparator() const;
    static bool DominatesInGroups(const SeparatorUse& kind, const SeparatorUse& rival);
    static bool DominatesElsewhere(const SeparatorUse& kind, const SeparatorUse& rival);

    /// These two are null when there is none.
    const SeparatorColumn* ColumnOf(int separator) const;
    const SizeClass* ClassOf(int pointSize) const;

    SeparatorUse periods;
    SeparatorUse commas;

private:
    void CountSeparator(const tagLETTER& letter, int position, Word word);
    void SettleShapes();
    void Measure(const CPostLetters& page, int position);
    void MergeNeighbouringSizes();

    std::vector<SeparatorColumn> columns_;
    std::vector<SizeClass> sizeClasses_;
};

}  // namespace tav::postcheck

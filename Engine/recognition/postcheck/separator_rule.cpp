// Full stops and commas in the numbers of table columns.
#include <cstdlib>
#include <tav/charcode.hpp>

#include "recognition/postcheck/rules.h"

namespace tav::postcheck {
namespace {

constexpr size_t kLeastColumnForLetters = 8;
constexpr double kSlendernessTolerance = 0.2;

/// Whether no text is near the word, as in a cell of its own. A neighbour on another line gives a negative gap.
bool StandsAlone(const CPostLetters& page, Word word) {
    const auto isClear = [&](int gap, const tagLETTER& letter) {
        // At a resolution of 300 and a point size of 10 the gap must be at least 3 * 10 * 3 = 90.
        return gap <= 0 || gap >= 3 * letter.pointSize * (page.image.YResolution() / 100);
    };
    return (word.first < 2 || isClear(page.GapAfter(word.first - 1), page[word.first])) &&
           (word.end == page.Count() || isClear(page.GapAfter(word.Last()), page[word.Last()]));
}

/// Not a number for an empty shape, so that it compares with nothing.
double Slenderness(SIZE shape) { return static_cast<double>(shape.cy) / shape.cx; }

bool LooksLikeItsKind(const tagLETTER& separator, const CPostStatistics& statistics) {
    const bool isComma = separator.code == CHR_COMMA;
    const SIZE own = (isComma ? statistics.commas : statistics.periods).shape;
    const SIZE rival = (isComma ? statistics.periods : statistics.commas).shape;
    const int fromOwn = std::abs(separator.height - own.cy), fromRival = std::abs(separator.height - rival.cy);
    // Height decides first. With 10 for its own kind, 6 for the rival and 8 for the mark, both
    // differences are 2, and only such a tie is left to slenderness.
    if (fromOwn != fromRival) return fromOwn < fromRival;
    const double slenderness = Slenderness({separator.width, separator.height});
    // The tolerance works to one side: a comma shape of 4 by 10 gives 2.5, so a comma passes from
    // 2.3 up, while a full stop passes up to 0.2 above its own.
    return isComma ? Slenderness(own) - kSlendernessTolerance <= slenderness
                   : Slenderness(own) + kSlendernessTolerance >= slenderness;
}

bool CorrectPlainNumber(const CPostLetters& page, const CPostStatistics& statistics, Word word,
                        CPostChangeList& changes) {
    const int separator = page.SeparatorOf(word);
    if (!statistics.ColumnOf(separator)) return false;
    // For "12,5" the separator is at 2 and the last letter at 3, so decimals is 1.
    const int decimals = word.Last() - separator;
    // A mark that ends the word may close a sentence, so it is judged only in a cell of its own
    // and when its shape does not fit its kind.
    if (decimals == 0 && (!StandsAlone(page, word) || LooksLikeItsKind(page[separator], statistics))) return false;

    const bool isComma = page.Code(separator) == CHR_COMMA;
    const SeparatorUse& own = isComma ? statistics.commas : statistics.periods;
    const SeparatorUse& rival = isComma ? statistics.periods : statistics.commas;
    const int mostDecimals = isComma ? 1 : 2;
    // Either test is enough. In "12,5" the one decimal is within the limit for a comma, so it
    // becomes "12.5" when full stops dominate elsewhere.
    if ((SeparatesThousands(word, separator) && CPostStatistics::DominatesInGroups(rival, own)) ||
        (decimals <= mostDecimals && CPostStatistics::DominatesElsewhere(rival, own))) {
        changes.Replace(separator, isComma ? CHR_PERIOD : CHR_COMMA);
    }
    // True even without a change, since the number has been judged.
    return true;
}

bool CorrectNumberWithLetters(const CPostLetters& page, const CPostStatistics& statistics, Word word,
                              CPostChangeList& changes) {
    const SeparatorColumn* column = statistics.ColumnOf(page.SeparatorOf(word));
    // Reading letters as digits needs more support: clear space around the word and a column of at
    // least eight positions.
    if (!StandsAlone(page, word) || !column || column->positions.size() < kLeastColumnForLetters) return false;
    // Turns "1S,50" into "15,50"; other letters and the separator stay.
    for (int position = word.first; position < word.end; ++position) {
        if (page.Code(position) == 'S'_chr || page.Code(position) == 's'_chr) changes.Replace(position, '5'_chr);
    }
    return true;
}

}  // namespace

bool CorrectSeparator(const CPostLetters& page, const CPostStatistics& statistics, Word word, const Census& census,
                      CPostChangeList& changes) {
    // The word may hold only digits, letters and the one separator: "12,50" has length 5 = 4 + 0 +
    // 1, while "-12,50" has length 6 and fails.
    const bool isNumber =
        census.digits > 0 && census.Separators() == 1 && word.Length() == census.digits + census.letters + 1;
    if (!isNumber) return true;
    return census.letters == 0 ? CorrectPlainNumber(page, statistics, word, changes)
                               : CorrectNumberWithLetters(page, statistics, word, changes);
}

}  // namespace tav::postcheck

// Double quotation marks in pairs.
#include "recognition/postcheck/rules.h"

namespace tav::postcheck {
namespace {

bool IsOpeningMark(WCHAR code) {
    return code == CHR_QUOTE || code == CHR_LOW_DOUBLE_QUOTE || code == CHR_LEFT_DOUBLE_QUOTE;
}

bool IsClosingMark(WCHAR code) { return code == CHR_QUOTE || code == CHR_RIGHT_DOUBLE_QUOTE; }

/// Whether a closing mark may stand before the word's last character.
bool EndsInPunctuation(const CPostLetters& page, Word word) {
    // In a word of two letters the one before the last is the first, which may be the opening mark
    // itself.
    return word.Length() > 2 && ChrIsPunct(page.Code(word.Last()));
}

std::optional<int> ClosingMarkInSameWord(const CPostLetters& page, Word word, WCHAR expected) {
    if (page.Code(word.Last()) == expected) return word.Last();
    if (EndsInPunctuation(page, word) && page.Code(word.Last() - 1) == expected) return word.Last() - 1;
    return std::nullopt;
}

/// Quotations in between close themselves.
std::optional<int> ClosingMarkAfter(const CPostLetters& page, Word opening) {
    // After the word "a come the words "b" and c": the first raises nesting to 1 and its own
    // closing mark brings it back to 0, so the mark after c is returned.
    int nesting = 0;
    for (Word word = page.WordFrom(opening.end); word.Length() > 0; word = page.WordFrom(word.end)) {
        if (IsOpeningMark(page.Code(word.first))) ++nesting;
        const bool closesEarly = EndsInPunctuation(page, word) && IsClosingMark(page.Code(word.Last() - 1));
        const int mark = closesEarly ? word.Last() - 1 : word.Last();
        if (IsClosingMark(page.Code(mark)) && nesting-- == 0) return mark;
    }
    return std::nullopt;
}

}  // namespace

void PairQuotationMarks(const CPostLetters& page, Word word, CPostChangeList& changes) {
    const WCHAR opening = page.Code(word.first);
    // Two commas can stand for a low opening mark, but a word of nothing else is not taken.
    const bool opensWithCommas = word.Length() > 2 && opening == CHR_COMMA && page.Code(word.first + 1) == CHR_COMMA;
    if (!IsOpeningMark(opening) && !opensWithCommas) return;

    const bool opensNeutrally = opening == CHR_QUOTE;
    // The mark looked for differs from the opening one, so a mark cannot pair with itself, and one
    // of the two is neutral.
    std::optional<int> closing = ClosingMarkInSameWord(page, word, opensNeutrally ? CHR_RIGHT_DOUBLE_QUOTE : CHR_QUOTE);
    if (!closing) closing = ClosingMarkAfter(page, word);
    if (!closing) return;

    if (!opensNeutrally) {
        // The 0 ends the string when the array becomes a string view, so two commas give way to
        // one letter.
        constexpr WCHAR kLowQuote[] = {CHR_LOW_DOUBLE_QUOTE, 0};
        changes.Replace(*closing, CHR_RIGHT_DOUBLE_QUOTE);
        if (opensWithCommas) changes.Replace(word.first, 2, kLowQuote);
    } else if (page.Code(*closing) == CHR_RIGHT_DOUBLE_QUOTE) {
        // Two neutral marks give no hint of the style and stay as they are.
        changes.Replace(word.first, CHR_LEFT_DOUBLE_QUOTE);
    }
}

}  // namespace tav::postcheck

/*
 * Turns the words that poppler finds on a page into letter records in pixels, with the ends of
 * words and lines marked. LettersOf drops turned words and passes the rest, in poppler's order, to
 * a LetterList, which splits them into letters. The end of a word or line is a mark on the last
 * letter added, so it must be set before the next word is added.
 */
#include "text/letters.h"

#include <tav/codepages.h>

#include <algorithm>
#include <cmath>

namespace tav::pdf {
namespace {

/// Poppler's boxes reach from the font's ascent to its descent, and it does not tell where the baseline lies between.
constexpr double kAscentShare = 0.79;
/// In font sizes: words that lie further apart, without a blank between them, belong to different lines.
constexpr double kWidestJoin = 0.3;

constexpr char16_t kFirstLigature = 0xFB00;
constexpr std::u16string_view kLigatures[] = {u"ff", u"fi", u"fl", u"ffi", u"ffl", u"st", u"st"};

constexpr bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }
constexpr bool IsBlank(char16_t unit) { return unit == u' ' || unit == u'\u00A0'; }

std::u16string Spelled(char16_t unit) {
    // A unit below the first ligature wraps round to a huge index and so stands for itself, while
    // U+FB03 gives index 3 and is spelled ffi.
    const size_t ligature = unit - kFirstLigature;
    return ligature < std::size(kLigatures) ? std::u16string(kLigatures[ligature]) : std::u16string(1, unit);
}

BYTE StyleOf(const std::string& fontName) {
    const auto has = [&](const char* part) { return fontName.find(part) != fontName.npos; };
    return (has("Bold") || has("Black") ? TAV_STYLE_BOLD : 0) | (has("Ital") || has("Oblique") ? TAV_STYLE_ITALIC : 0);
}

/// Whether `next` goes on with the same word in another font or size.
bool Continues(const poppler::text_box& word, const poppler::text_box& next) {
    const poppler::rectf box = word.bbox(), nextBox = next.bbox();
    const bool sharesRow = nextBox.top() < box.bottom() && box.top() < nextBox.bottom();
    // The distance counts in both directions, so a slight overlap joins too. After a word of size
    // 10 that ends at 100, one starting at 102 touches and one at 104 does not.
    const bool touches = std::abs(nextBox.left() - box.right()) < kWidestJoin * word.get_font_size();
    return sharesRow && touches && nextBox.left() > box.left();
}

class LetterList {
public:
    explicit LetterList(const Page& page) : page_(page) {}

    void AddWord(const poppler::text_box& word) {
        size_t glyph = 0;
        for (const char16_t unit : word.text()) {
            // Both halves of a surrogate pair share one glyph index; counting each would shift the
            // boxes of the letters after it. A blank leaves no record but does use up an index.
            if (IsLowSurrogate(unit)) continue;
            if (IsBlank(unit)) {
                EndWord();
            } else {
                AddGlyph(Spelled(unit), word, glyph);
            }
            ++glyph;
        }
    }

    void EndWord() {
        if (!letters_.empty()) letters_.back().layout |= TAV_LETTER_WORD_END;
    }

    void EndLine() {
        if (!letters_.empty()) letters_.back().layout |= TAV_LETTER_WORD_END | TAV_LETTER_LINE_END;
    }

    std::vector<tagLETTER> Take() { return std::move(letters_); }

private:
    /// Both edges are rounded, so that neighbours do not overlap as if one were printed over the other.
    int Pixel(double points, int size) const {
        return static_cast<int>(std::lround(std::fmin(std::fmax(page_.ToPixels(points), 0), size)));
    }

    /// The letters of a ligature share its width evenly.
    void AddGlyph(const std::u16string& text, const poppler::text_box& word, size_t glyph) {
        const poppler::rectf box = word.char_bbox(glyph);
        const SIZE size = page_.Size();
        const int top = Pixel(box.top(), size.cy), bottom = Pixel(box.bottom(), size.cy);
        const double step = box.width() / static_cast<double>(text.size());
        // The right edge of one part and the left edge of the next come from the same sum, so the
        // parts meet exactly: three letters over 9 points get 0 to 3, 3 to 6 and 6 to 9.
        for (int part = 0; part < std::ssize(text); ++part) {
            const int left = Pixel(box.left() + part * step, size.cx);
            const int right = Pixel(box.left() + (part + 1) * step, size.cx);
            // Clamping has moved a letter beside the page onto its edge, at the full width or at
            // 0, and it gets no record.
            if (left == size.cx || right == 0 || top >= bottom) continue;

            tagLETTER& letter = AddLetter(text[part]);
            letter.left = left;
            letter.top = top;
            letter.width = std::max(right - left, 1);
            letter.height = bottom - top;
            letter.baseline = static_cast<int16_t>(std::lround(letter.height * kAscentShare));
            letter.pointSize = static_cast<BYTE>(std::lround(std::fmin(std::fabs(word.get_font_size()), UINT8_MAX)));
            letter.style = StyleOf(word.get_font_name(static_cast<int>(glyph)));
        }
    }

    tagLETTER& AddLetter(char16_t unicode) {
        const WCHAR code = unicode > u' ' ? U2I(unicode) : 0;
        tagLETTER letter{};
        // A letter starts a word when the one before it carries the mark of EndWord or EndLine, or
        // when there is none before it.
        letter.spaces = letters_.empty() || (letters_.back().layout & TAV_LETTER_WORD_END);
        // Blanks and controls are not looked up. A character without a code is kept as rejected,
        // with its Unicode value in the first alternative.
        letter.code = code != 0 ? code : WCHAR{CHR_REJECTED};
        letter.alternatives[0] = unicode;
        letter.alternatives[1] = unicode <= UINT8_MAX ? unicode : 0;
        letter.language = letter.secondLanguage = TAV_LETTER_NO_LANGUAGE;
        return letters_.emplace_back(letter);
    }

    const Page& page_;
    std::vector<tagLETTER> letters_;
};

}  // namespace

std::vector<tagLETTER> LettersOf(const Page& page) {
    std::vector<poppler::text_box> words = page.Words();
    const size_t turned = std::erase_if(words, [](const poppler::text_box& word) { return word.rotation() != 0; });
    // The erased words are weighed against those that remain: with 6 of 10 turned, 6 exceeds 4 and
    // the page gives nothing; with 5 of 10, the upright half is used.
    if (turned > words.size()) return {};

    LetterList letters(page);
    for (size_t i = 0; i < words.size(); ++i) {
        letters.AddWord(words[i]);
        const bool isLast = i + 1 == words.size();
        if (!isLast && words[i].has_space_after()) {
            letters.EndWord();
        } else if (isLast || !Continues(words[i], words[i + 1])) {
            letters.EndLine();
        }
    }
    return letters.Take();
}

}  // namespace tav::pdf

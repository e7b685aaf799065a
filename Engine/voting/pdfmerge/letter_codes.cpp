// Internal codes and languages for the letters of a text layer.
#include <tav/charset.h>
#include <tav/codepages.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <tav/charcode.hpp>

#include "platform/rect.h"
#include "voting/pdfmerge/pdf_letters.h"

namespace tav::pdfmerge {
namespace {

constexpr int kPageNameBytes = 128;
constexpr const char* kFallbackPage = "Windows ANSI";
constexpr WCHAR kFirstPrintable = 32;
constexpr BYTE kConvertedDoubt = 1;

struct Ligature {
    WCHAR unicode;
    std::string_view components;
};

constexpr Ligature kLigatures[] = {{0xFB00, "ff"}, {0xFB01, "fi"}, {0xFB02, "fl"}, {0xFB03, "ffi"}, {0xFB04, "ffl"},
                                   {0x0132, "IJ"}, {0x0133, "ij"}, {0xF6BF, "LL"}, {0xF6C0, "ll"}};

/// The 8-bit code page in which the PDF's own codes are read.
class PdfCodePage {
public:
    // The handle is created by its member initialiser before this body runs. A missing handle and
    // a code page that cannot be set both end in the same exception, so a constructed object has a
    // page to convert with.
    PdfCodePage() {
        char name[kPageNameBytes];
        BOOL isCurrent = false;
        const bool recommended = ChrRecommend8bitCodePage(CHR_KIND_ANY, kPageNameBytes, name, &isCurrent) == TAV_OK;
        if (!handle_ || HChrSetExport(handle_.get(), recommended ? name : kFallbackPage)) throw TAV_ERR_MEMORY;
    }

    /// 0 for a code that is no printable character.
    WCHAR ToUnicode(WCHAR code) const {
        WCHAR unicode = 0;
        if (code < kFirstPrintable || HChrConvBit8Unicode(handle_.get(), static_cast<BYTE>(code), &unicode)) return 0;
        return unicode >= kFirstPrintable ? unicode : 0;
    }

private:
    std::unique_ptr<HCHR, decltype(&HChrFree)> handle_{HChrCreate(), HChrFree};
};

/// The components share the box. What comes before the ligature goes with the first, what follows with the last.
void SplitLigature(Letters& letters, const tagLETTER& ligature, std::string_view components) {
    // The ligature must not be an element of `letters`, since growing the vector would leave the
    // reference dangling; the caller passes its own copy.
    for (size_t i = 0; i < components.size(); ++i) {
        tagLETTER& letter = letters.emplace_back(ligature);
        letter.code = AsciiCode(components[i]);
        if (i == 0) {
            // Only the first component carries the mark, which lets LeadingGlyph find the group
            // again. For "ffi" the first f keeps the spaces, the second f has neither spaces nor
            // layout, and the i keeps the layout.
            letter.marks = TAV_MARK_SHARES_BOX;
        } else {
            letter.spaces = letter.extra = 0;
            letter.alternatives[0] = letter.alternatives[1] = 0;
        }
        if (i + 1 < components.size()) letter.layout = 0;
    }
}

// The PDF's own code is read from the second alternative, and its Unicode value goes into the
// first. A code that does not convert keeps its doubt and alternatives, matches no ligature and
// becomes a rejected letter. So does a Unicode value without an internal code.
void AppendConverted(Letters& letters, tagLETTER letter, const PdfCodePage& page) {
    const WCHAR unicode = page.ToUnicode(letter.alternatives[1]);
    if (unicode != 0) {
        letter.doubt = kConvertedDoubt;
        letter.alternatives[0] = unicode;
    }
    const auto ligature = std::ranges::find(kLigatures, unicode, &Ligature::unicode);
    if (ligature != std::end(kLigatures)) return SplitLigature(letters, letter, ligature->components);
    const WCHAR code = unicode != 0 ? U2I(unicode) : WCHAR{};
    letter.code = code != 0 ? code : WCHAR{CHR_REJECTED};
    letters.push_back(letter);
}

}  // namespace

// The run must not be empty. A letter without the mark is a glyph by itself, even if the next has
// the same box. A second marked letter ends the group, so two ligatures printed on one spot stay
// two glyphs.
std::span<const tagLETTER> LeadingGlyph(std::span<const tagLETTER> letters) {
    const auto opensGlyph = [](const tagLETTER& letter) { return (letter.marks & TAV_MARK_SHARES_BOX) != 0; };
    size_t count = 1;
    if (opensGlyph(letters[0])) {
        while (count < letters.size() && !opensGlyph(letters[count]) && Box(letters[count]) == Box(letters[0])) ++count;
    }
    return letters.first(count);
}

// Letters with doubt 0 pass unchanged. Any other glyph is folded into one letter and converted
// afresh, so three letters sharing a box go in as one and may come out as three again.
Letters PreparePdfLetters(std::span<const tagLETTER> source) {
    const PdfCodePage page;
    Letters letters;
    letters.reserve(source.size());
    while (!source.empty()) {
        const bool hasCode = source[0].doubt == 0;
        const std::span<const tagLETTER> glyph = hasCode ? source.first(1) : LeadingGlyph(source);
        source = source.subspan(glyph.size());
        tagLETTER letter = glyph.front();
        if (hasCode) {
            letters.push_back(letter);
            continue;
        }
        // If the mark stayed, a single converted letter would seem to open a group, and the later
        // parts of a split ligature, being copies, would each open one of their own.
        SetBits(letter.marks, TAV_MARK_SHARES_BOX, false);
        // The end of a line or word is noted on the last letter of the group, while the spaces
        // before it are on the first.
        letter.layout = glyph.back().layout;
        AppendConverted(letters, letter, page);
    }
    return letters;
}

// One letter without a language is enough: a word of five letters with one such letter loses the
// language of all five.
void SpreadUnknownLanguage(LetterRun letters) {
    const auto areApart = [](const tagLETTER& a, const tagLETTER& b) { return EndsWord(a) || HasSpaceBefore(b); };
    const auto lacksLanguage = [](const tagLETTER& letter) { return letter.language == TAV_LETTER_NO_LANGUAGE; };
    for (LetterRun word : CutBetween(letters, areApart)) {
        if (std::ranges::none_of(word, lacksLanguage)) continue;
        for (tagLETTER& letter : word) letter.language = TAV_LETTER_NO_LANGUAGE;
    }
}

}  // namespace tav::pdfmerge

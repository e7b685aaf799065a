/*
 * Answers questions about single character codes on top of the character layer, whose failures
 * mostly become thrown result codes. The accent tables are built per language on demand and live
 * in the shared experts, while CVChrExpert is a light handle that points to them. MapWord sorts
 * the codes of a word into counters, with the helpers above it choosing which counter goes up.
 */
#include <tav/charcode.hpp>
#include <tav/vote_experts.hpp>

#include "voting/experts/failure.h"

using namespace tav;

namespace {

constexpr int kMostSimilarLetters = 15;

constexpr WCHAR kUnicodeCyrillicBit = 0x400;
constexpr WCHAR kUnicodeGreekBits = 0x300;

constexpr WCHAR kRomanCapitals[] = {'I'_chr, 'X'_chr, 'C'_chr, 'M'_chr, 'D'_chr, 'L'_chr, 'V'_chr};
/// The bullet, squares, diamonds, the lozenge, the arrowhead and the check mark.
constexpr WCHAR kBullets[] = {CHR_BULLET, 0x201F, 0x311E, 0x311F, 0x321E, 0x321F, 0x331E, 0x332D, 0x432F};

// One letter can raise several counters: X counts as a letter, a capital and a Roman capital.
void CountLetter(WCHAR code, wc& census) {
    ++census.letters;
    census.capitals += ChrIsUpper(code) != 0;
    census.romanCapitals += std::ranges::count(kRomanCapitals, code);
    const WCHAR unicode = I2U(code);
    // Tests bits, not ranges, so the order matters: a value with all three bits set counts as
    // Cyrillic. 0x0416 has the first bit, while 0x03B1 has only the two Greek ones.
    if (unicode & kUnicodeCyrillicBit) {
        ++census.cyrillics;
    } else if ((unicode & kUnicodeGreekBits) == kUnicodeGreekBits) {
        ++census.greeks;
    }
}

/// The counter of a code that is neither letter nor digit; null when it has none.
UINT wc::*CounterOfSign(WCHAR code) {
    // Returns a pointer to member, so that MapWord can raise the counter in its own census.
    switch (code) {
        case CHR_REJECTED:
            return &wc::rejects;
        case CHR_PERIOD:
            return &wc::periods;
        case CHR_COMMA:
            return &wc::commas;
        case '('_chr:
        case ')'_chr:
        case '{'_chr:
        case '}'_chr:
        case '['_chr:
        case ']'_chr:
            return &wc::brackets;
        case CHR_HYPHEN:
            return &wc::hyphens;
        case '_'_chr:
            return &wc::underscores;
        case '$'_chr:
        case MakeCode(CHR_BASE_POUND):
            return &wc::currencies;
        case CHR_EURO:
            return &wc::euros;
        case '/'_chr:
            return &wc::slashes;
        case CHR_PERCENT:
            return &wc::percents;
        default:
            return std::ranges::count(kBullets, code) ? &wc::bullets : nullptr;
    }
}

}  // namespace

// ---- Accents and code pages ----

CChrExpert::CVSimilarChr::CVSimilarChr(tagLANGUAGES language)
    : language(language), letters(getAccentedLetters(language)), similar(letters.size()) {}

// The letter's position in `letters` is also its slot in `similar`, which the constructor gave the
// same size. The view points into that slot, so it lives no longer than the table.
std::u16string_view CChrExpert::CVSimilarChr::SimilarTo(WCHAR specialLetter, tagLANGUAGES readAs) {
    if (!IsSpecial(specialLetter)) return {};
    std::optional<std::u16string>& slot = similar[letters.find(specialLetter)];
    if (!slot) slot = collectSimilarAccents(specialLetter, readAs);
    return *slot;
}

CChrExpert::CVSimilarChr& CChrExpert::CAccentsTable::getTable(tagLANGUAGES language) {
    UINT position = 0;
    // On a miss, Find leaves the position at which the new table belongs, which keeps the list
    // searchable.
    if (!Find(language, position)) InsertAt(position, new CVSimilarChr(language));
    return *(*this)[position];
}

EXPORTSET* CChrExpert::createExpertSet(const char* codePage) {
    EXPORTSET* set = nullptr;
    ThrowOnFailure(ChrCreateTmpSet(codePage, &set));
    return set;
}

void CChrExpert::freeExportSet(EXPORTSET* set) { ThrowOnFailure(ChrFreeTmpSet(set)); }

WCHAR CChrExpert::convert2Internal(const EXPORTSET* set, BYTE byte) {
    WCHAR code = 0;
    ThrowOnFailure(ChrConvTmpSetFromBit8(byte, set, &code));
    return code;
}

const WCHAR* CChrExpert::getAccentedLetters(tagLANGUAGES language) {
    LANGUAGEINFO info{};
    ThrowOnFailure(ChrGetLanguageInfo(language, &info));
    // The CVSimilarChr constructor builds `letters` from this pointer, and null would be no string
    // to build from.
    return info.letters ? info.letters : u"";
}

std::u16string CChrExpert::collectSimilarAccents(WCHAR code, tagLANGUAGES language) {
    // Starts zeroed, since the return reads up to the first zero: when fewer letters are written
    // than fit, the zeros behind them end the string.
    WCHAR codes[kMostSimilarLetters + 1] = {};
    ThrowOnFailure(ChrCollectSimilarAccents(language, code, sizeof codes - 1, codes));
    return codes;
}

// ---- The handle ----

CVChrExpert::CVChrExpert() : expert_(&CVExpertsHolder::GetExperts().characters) {}

bool CVChrExpert::IsUpper(WCHAR code) const { return ChrIsUpper(code); }
bool CVChrExpert::IsLower(WCHAR code) const { return ChrIsLower(code); }
bool CVChrExpert::IsDigit(WCHAR code) const { return ChrIsDigit(code); }
bool CVChrExpert::IsPunct(WCHAR code) const { return ChrIsPunct(code); }
bool CVChrExpert::IsAlpha(WCHAR code) const { return ChrIsAlpha(code); }

// Converts a copy in place. A failure is not thrown here but gives back the code unchanged, so a
// code without a capital passes through.
WCHAR CVChrExpert::toUpper(WCHAR code) {
    WCHAR capital = code;
    return ChrConv2Upper(&capital) == TAV_OK ? capital : code;
}

WCHAR CVChrExpert::toLower(WCHAR code) {
    WCHAR small = code;
    return ChrConv2Lower(&small) == TAV_OK ? small : code;
}

// Each code is taken as a letter, else as a digit, else as a sign, and one without a counter is
// dropped, so the counters need not add up to the word's length. "(X1)" gives 1 letter, 1 digit, 1
// one and 2 brackets.
wc CVChrExpert::MapWord(std::u16string_view word) const {
    wc census;
    for (WCHAR code : word) {
        if (IsAlpha(code)) {
            CountLetter(code, census);
        } else if (IsDigit(code)) {
            ++census.digits;
            census.ones += code == '1'_chr;
        } else if (const auto counter = CounterOfSign(code)) {
            ++(census.*counter);
        }
    }
    return census;
}

bool CVChrExpert::containAccentedLetter(const WCHAR* word, UINT length, tagLANGUAGES language) {
    // A negative value names no language, so no table may be built for it.
    if (language < 0) return false;
    const CChrExpert::CVSimilarChr& entry = expert_->Accents().getTable(language);
    return std::any_of(word, word + length, [&](WCHAR code) { return entry.IsSpecial(code); });
}

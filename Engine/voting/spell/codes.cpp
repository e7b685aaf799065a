/*
 * Compares the codes of a word, each a base byte with an accent byte, against ASCII texts, and
 * builds the tests on words from that. StartsWith carries the exact comparison: Spells adds a
 * check of the length, and the word tables are searched through Spells, so their entries match
 * whole words in the case given. The tests on letters ask a CVChrExpert made for the call, and
 * nothing is kept between calls.
 */
#include "voting/spell/codes.h"

#include <algorithm>
#include <span>
#include <tav/vote_chr_expert.hpp>

#include "platform/text.h"

namespace tav::spell {
namespace {

/// Black diamond, lozenge, crossed diamond, end of proof, small square, shadowed square, square, pointer, arrowhead,
/// double arrow and check mark.
constexpr Codes kListMarks = u"\x311E\x321E\x331E\x331F\x311F\x321F\x201F\x312D\x332D\x322D\x432F";

constexpr std::string_view kSmallWords[] = {"of", "in", "and", "the", "for", "a", "by"};

constexpr std::string_view kAddressWords[] = {"www", "http", "html", "info", "coop", "htm", "com", "org", "gov", "net",
                                              "edu", "int",  "mil",  "pro",  "biz",  "co",  "cc",  "ws",  "uk",  "us",
                                              "hu",  "de",   "dk",   "fr",   "it",   "es",  "pt",  "jp",  "ru",  "ro",
                                              "be",  "gr",   "no",   "mx",   "nl",   "pl",  "tr",  "tw",  "at",  "tv"};
constexpr size_t kLongestAddress = 127;

bool IsAmong(Codes codes, std::span<const std::string_view> words) {
    return std::ranges::any_of(words, [codes](std::string_view word) { return Spells(codes, word); });
}

WCHAR WithoutCase(WCHAR code) {
    const auto lower = [](BYTE byte) { return static_cast<BYTE>(ToAsciiLower(static_cast<char>(byte))); };
    return MakeCode(lower(BaseOf(code)), lower(AccentOf(code)));
}

}  // namespace

bool StartsWith(Codes codes, std::string_view ascii) {
    // A word shorter than the text fails without a check of its own: substr stops at its end, and
    // ranges of unequal length are not equal.
    return std::ranges::equal(codes.substr(0, ascii.size()), ascii, {}, {}, AsciiCode);
}

bool StartsWithAnyCase(Codes codes, std::string_view ascii) {
    return std::ranges::equal(codes.substr(0, ascii.size()), ascii,
                              [](WCHAR code, char c) { return WithoutCase(code) == WithoutCase(AsciiCode(c)); });
}

bool IsOneOf(WCHAR code, std::string_view ascii) { return std::ranges::find(ascii, code, AsciiCode) != ascii.end(); }

bool IsListMark(WCHAR code) { return kListMarks.find(code) != kListMarks.npos; }

bool OpQuotes(WCHAR code) {
    return IsOneOf(code, "\"'`") || code == CHR_LOW_DOUBLE_QUOTE || code == CHR_LEFT_DOUBLE_QUOTE;
}

bool ClQuotes(WCHAR code) { return IsOneOf(code, "\"'") || code == CHR_RIGHT_DOUBLE_QUOTE; }

bool IsHyperLink(Codes codes) {
    if (codes.size() > kLongestAddress) return false;
    UINT addressWords = 0;
    for (size_t start = 0, end = 0; start < codes.size(); start = ++end) {
        while (end < codes.size() && !IsOneOf(codes[end], "./")) ++end;
        addressWords += IsAmong(codes.substr(start, end - start), kAddressWords);
    }
    if (addressWords != 1) return addressWords > 1;
    return std::ranges::any_of(codes, [](WCHAR code) { return IsOneOf(code, "@/"); });
}

bool IsMonogram(Codes codes) {
    const CVChrExpert chars;
    for (size_t i = 0; i < codes.size(); i += 2) {
        // CodeAt gives 0 past the end, so a last capital without its period fails: "J.R" is no
        // monogram.
        if (!chars.IsUpper(codes[i]) || CodeAt(codes, i + 1) != CHR_PERIOD) return false;
    }
    return true;
}

bool IsNormalWord(Codes codes) { return CVChrExpert().MapWord(codes).letters == codes.size(); }

bool IsSmallWord(Codes codes) { return IsAmong(codes, kSmallWords); }

}  // namespace tav::spell

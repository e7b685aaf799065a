/*
 * Moves a cursor through a text by shrinking a view from the front. Whatever is taken as text is a
 * view into the caller's characters, which must outlive it. Characters are consumed through
 * TakeCount, and the readers of numbers, bits and quoted characters hand back an empty optional
 * with the cursor unmoved when they fail.
 */
#include "UTILS/tunables/text_scanner.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

#include "platform/classic_locale.h"
#include "platform/spaces.h"
#include "platform/text.h"

namespace tav {
namespace {

constexpr int kWordBits = 32;
constexpr size_t kLongestNumber = 400;

bool IsBlankOrOneOf(char character, std::string_view others) {
    return IsAsciiSpace(character) || others.find(character) != std::string_view::npos;
}

}  // namespace

std::string_view TextScanner::TakeCount(size_t count) {
    // The count is cut to what is left, so TakeUntil can pass the npos of a failed search and get
    // the whole rest.
    const std::string_view taken = rest_.substr(0, count);
    rest_.remove_prefix(taken.size());
    return taken;
}

char TextScanner::Take() {
    const char character = Peek();
    TakeCount(1);
    return character;
}

bool TextScanner::Accept(std::string_view expected) {
    if (!rest_.starts_with(expected)) return false;
    TakeCount(expected.size());
    return true;
}

bool TextScanner::SkipBlanks(std::string_view separators) {
    while (!AtEnd() && IsBlankOrOneOf(Peek(), separators)) Take();
    return !AtEnd();
}

std::string_view TextScanner::TakeWord(std::string_view delimiters) {
    return TakeCount(std::ranges::find_if(rest_, [=](char c) { return IsBlankOrOneOf(c, delimiters); }) -
                     rest_.begin());
}

std::string_view TextScanner::TakeUntil(char delimiter) { return TakeCount(rest_.find(delimiter)); }

template <class Convert>
auto TextScanner::TakeNumber(Convert convert) {
    // The C conversions need a terminating null, which a view does not have, so up to 400
    // characters are copied first.
    const std::string terminated(rest_.substr(0, kLongestNumber));
    // Has to live across the conversion, because strtod takes its decimal point from the current
    // locale.
    const ClassicLocale classic;
    char* end = nullptr;
    const auto number = convert(terminated.c_str(), &end);
    // An end pointer that has not moved means that no number was read.
    return TakeCount(end - terminated.c_str()).empty() ? std::nullopt : std::optional(number);
}

std::optional<int> TextScanner::TakeInteger() {
    // Base 0 lets the prefix choose: "0x1F" gives 31 and "010" gives 8. "0xFFFFFFFF" fits into 64
    // bits and is then cut to -1.
    return TakeNumber([](const char* text, char** end) { return static_cast<int>(std::strtoll(text, end, 0)); });
}

std::optional<double> TextScanner::TakeReal() {
    return TakeNumber([](const char* text, char** end) { return std::strtod(text, end); });
}

std::optional<unsigned> TextScanner::TakeHexDigits(size_t mostDigits) {
    const std::string_view digits = rest_.substr(0, mostDigits);
    unsigned value = 0;
    // Reads neither a sign nor a "0x" prefix, and a value too large for unsigned is an error that
    // consumes nothing.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (error != std::errc()) return std::nullopt;
    TakeCount(end - digits.data());
    return value;
}

std::optional<int> TextScanner::TakeBit() {
    TextScanner ahead = *this;
    // Works on a copy, so a failure leaves this scanner where it was. The digit test keeps out the
    // blanks and signs that TakeInteger would accept after the "b".
    if (!ahead.Accept("b") || !IsAsciiDigit(ahead.Peek())) return std::nullopt;
    const int bit = ahead.TakeInteger().value_or(-1);
    if (bit < 0 || bit >= kWordBits) return std::nullopt;
    *this = ahead;
    return static_cast<int>(1u << bit);
}

std::optional<int> TextScanner::TakeQuotedCharacter() {
    if (rest_.size() < 3 || rest_[0] != '\'' || rest_[2] != '\'') return std::nullopt;
    // Going through unsigned char keeps codes above 127 positive.
    return static_cast<unsigned char>(TakeCount(3)[1]);
}

}  // namespace tav

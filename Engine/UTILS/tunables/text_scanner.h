// A cursor over the texts of tunable parameters: type texts, expressions and array values.
#pragma once

#include <optional>
#include <string_view>

namespace tav {

class TextScanner {
public:
    explicit TextScanner(std::string_view text) : rest_(text) {}

    bool AtEnd() const { return rest_.empty(); }
    std::string_view Rest() const { return rest_; }
    /// The next character; 0 at the end.
    char Peek() const { return AtEnd() ? '\0' : rest_.front(); }
    char Take();
    /// Consumes `expected` if the text goes on with it.
    bool Accept(std::string_view expected);
    /// Skips blanks, tabs and line ends, and any of `separators`. False when that reaches the end.
    bool SkipBlanks(std::string_view separators = {});
    /// Takes the characters up to a blank, one of `delimiters` or the end.
    std::string_view TakeWord(std::string_view delimiters = {});
    /// Takes the characters up to `delimiter` or the end.
    std::string_view TakeUntil(char delimiter);

    // Each of these consumes nothing when the text does not go on with what it reads.

    /// Decimal, octal or hexadecimal, cut to 32 bits so that unsigned values can be given.
    std::optional<int> TakeInteger();
    std::optional<double> TakeReal();
    std::optional<unsigned> TakeHexDigits(size_t mostDigits);
    /// "b" and a bit number from 0 to 31: the value of that bit.
    std::optional<int> TakeBit();
    /// A character between single quotes: its code.
    std::optional<int> TakeQuotedCharacter();

private:
    std::string_view TakeCount(size_t count);
    template <class Convert>
    auto TakeNumber(Convert convert);

    std::string_view rest_;
};

}  // namespace tav

/*
 * Computes the value of integer and real expressions and prints values back as text. Both
 * evaluators run the same left-to-right loop and differ in how they read an operand and apply an
 * operator. Integer formats add item names and ranges, on the way in and on the way out. Texts for
 * callers are copied to the C heap and released by free_value, which must recognise the one static
 * text among them.
 */
#include "UTILS/tunables/value_text.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "UTILS/tunables/text_scanner.h"
#include "platform/classic_locale.h"
#include "platform/text.h"

namespace tav {
namespace {

// These characters also end an item name, so "A|B" splits without blanks. Shifts are written with
// one character: "1<4" is 16.
constexpr std::string_view kIntegerOperators = "+-*/%|^&<>";
constexpr std::string_view kRealOperators = "+-*/";
constexpr std::string_view kBitSeparator = " | ";
constexpr unsigned kWordBits = 32;

/// Works from left to right, starting from 0. An operand without an operator reuses the one before.
template <class Number, class TakeOperand, class Apply>
std::optional<Number> Evaluate(std::string_view expression, std::string_view operators, char operation,
                               TakeOperand takeOperand, Apply apply) {
    // The first operand is combined with this 0 by the operator passed in, "|" for integers and
    // "+" for reals, which leaves it unchanged. There is no precedence: "2+3*4" gives 20. An empty
    // expression gives 0.
    std::optional<Number> result = 0;
    for (TextScanner text(expression); result && text.SkipBlanks();) {
        // The operator is kept for later operands, so "1+2 3" is 6. A leading minus works as 0
        // minus the operand.
        if (operators.find(text.Peek()) != std::string_view::npos) operation = text.Take();
        text.SkipBlanks();
        // After a trailing operator, as in "1+", there is no operand and the whole expression
        // fails.
        const std::optional<Number> operand = takeOperand(text);
        result = operand ? apply(*result, operation, *operand) : std::nullopt;
    }
    return result;
}

std::optional<int> ApplyToIntegers(int left, char operation, int right) {
    const unsigned a = left, b = right;  // The arithmetic wraps.
    // INT_MIN / -1 does not fit into an int and is undefined, like a division by zero; the same
    // holds for the remainder.
    const bool canDivide = right != 0 && !(left == INT_MIN && right == -1);
    // A negative count becomes a large unsigned number and is refused too.
    const bool canShift = b < kWordBits;
    switch (operation) {
        case '+':
            return a + b;
        case '-':
            return a - b;
        case '*':
            return a * b;
        case '^':
            return a ^ b;
        case '&':
            return a & b;
        case '/':
            return canDivide ? std::optional(left / right) : std::nullopt;
        case '%':
            return canDivide ? std::optional(left % right) : std::nullopt;
        case '<':
            return canShift ? std::optional<int>(a << b) : std::nullopt;
        case '>':
            // Shifts the signed value, so the sign stays even for unsigned formats: -8 > 1 gives
            // -4.
            return canShift ? std::optional(left >> b) : std::nullopt;
        default:
            // Covers "|" and with it the operation that integer expressions start with.
            return a | b;
    }
}

template <class Real>
std::optional<Real> ApplyToReals(Real left, char operation, Real right) {
    switch (operation) {
        case '-':
            return left - right;
        case '*':
            return left * right;
        case '/':
            return right != 0 ? std::optional(left / right) : std::nullopt;
        default:
            return left + right;
    }
}

std::optional<int> TakeItemName(TextScanner& text, const std::vector<ThresholdItem>& items) {
    const std::string_view word = text.TakeWord(kIntegerOperators);
    for (const ThresholdItem& item : items) {
        if (EqualsIgnoringCase(word, item.name)) return item.value;
    }
    return std::nullopt;
}

std::optional<int> TakeIntegerOperand(TextScanner& text, const IntegerFormat& format) {
    if (const auto number = text.TakeInteger()) return number;
    if (const auto character = text.TakeQuotedCharacter()) return character;
    // Bits and enums look the word up among their items only, so an item may be called "b3" there.
    // Other kinds read "b3" as the value 8.
    if (format.kind == ThresholdKind::Bits || format.kind == ThresholdKind::Enum)
        return TakeItemName(text, format.items);
    if (const auto bit = text.TakeBit()) return bit;
    const std::string_view word = text.TakeWord(kIntegerOperators);
    // Unlike item names, these two are matched with regard to case.
    if (word == "T" || word == "F") return word == "T";
    return std::nullopt;
}

bool IsInRange(int value, const IntegerFormat& format) {
    // Widening to 64 bits lets one comparison serve both signs: an upper bound of 0xFFFFFFFF is
    // stored as -1 but compares as 4294967295 when unsigned. Without any ranges every value is
    // refused.
    const auto widened = [&](int number) { return format.isUnsigned ? int64_t{unsigned(number)} : int64_t{number}; };
    return std::ranges::any_of(format.ranges, [&](const ThresholdRange<int>& range) {
        return widened(range.low) <= widened(value) && widened(value) <= widened(range.high);
    });
}

std::string PrintBits(int value, const IntegerFormat& format) {
    std::string text;
    int remaining = value;
    // With A = 1 and B = 2, the value 7 prints as "B | A | 4": B leaves 5, A leaves 4, and the
    // rest follows as a number. EvaluateInteger can read that form again.
    for (auto item = format.items.rbegin(); item != format.items.rend(); ++item) {
        // An item of value 0 would match any value by its mask, so it applies only when the whole
        // value is 0. Other items need all their bits among those not yet printed.
        const bool applies = item->value == 0 ? value == 0 : (remaining & item->value) == item->value;
        if (!applies) continue;
        text += item->name;
        remaining &= ~item->value;
        if (remaining == 0) return text;
        text += kBitSeparator;
    }
    return text + PrintNumber(remaining, format.isUnsigned);
}

}  // namespace

std::optional<int> EvaluateInteger(std::string_view expression, const IntegerFormat& format) {
    const auto takeOperand = [&](TextScanner& text) { return TakeIntegerOperand(text, format); };
    const std::optional<int> result = Evaluate<int>(expression, kIntegerOperators, '|', takeOperand, ApplyToIntegers);
    // Only the final result is held against the range, so steps in between may leave it.
    if (result && format.kind == ThresholdKind::Range && !IsInRange(*result, format)) return std::nullopt;
    return result;
}

template <class Real>
std::optional<Real> EvaluateReal(std::string_view expression) {
    // Converts each operand before it is used, so a float expression is computed in float
    // throughout.
    const auto takeOperand = [](TextScanner& text) -> std::optional<Real> { return text.TakeReal(); };
    return Evaluate<Real>(expression, kRealOperators, '+', takeOperand, ApplyToReals<Real>);
}

template std::optional<float> EvaluateReal(std::string_view);
template std::optional<double> EvaluateReal(std::string_view);

std::string PrintNumber(int value, bool isUnsigned) {
    return isUnsigned ? std::to_string(static_cast<unsigned>(value)) : std::to_string(value);
}

std::string PrintInteger(int value, const IntegerFormat& format) {
    if (format.kind == ThresholdKind::Bits) return PrintBits(value, format);
    // Where several items share a value, the first one names it. Formats without items fall
    // through to the number.
    const auto item = std::ranges::find(format.items, value, &ThresholdItem::value);
    return item != format.items.end() ? std::string(item->name) : PrintNumber(value, format.isUnsigned);
}

std::string PrintReal(double value) {
    const ClassicLocale classic;
    char text[32];
    // The "#" keeps the point and trailing zeros, so 1 prints as "1.00000". Six digits with sign
    // and exponent fit well into the buffer.
    std::snprintf(text, sizeof text, "%#g", value);
    return text;
}

// strndup allocates with malloc, which is why free_value uses std::free, and it adds the null that
// a view lacks.
char* CopyToHeap(std::string_view text) { return strndup(text.data(), text.size()); }

char* SmallMemoryText() {
    // One static array, so that its address identifies it. It needs no memory at the moment when
    // none is left.
    static char text[] = "!Small Memory!";
    return text;
}

}  // namespace tav

void free_value(char* text) {
    // Compares addresses, not contents: the static array must not reach std::free. A null pointer
    // passes through harmlessly.
    if (text != tav::SmallMemoryText()) std::free(text);
}

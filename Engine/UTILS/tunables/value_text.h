// Numbers of tunable parameters as text, and the texts that `get_value` hands out.
#pragma once

#include <tav/thresholds.hpp>

#include <new>
#include <optional>
#include <string>

namespace tav {

/// Nothing when the expression does not parse, cannot be computed or breaks the range.
std::optional<int> EvaluateInteger(std::string_view expression, const IntegerFormat& format);
std::string PrintInteger(int value, const IntegerFormat& format);
std::string PrintNumber(int value, bool isUnsigned);

/// For float and double.
template <class Real>
std::optional<Real> EvaluateReal(std::string_view expression);
/// Six significant digits, always with a decimal point.
std::string PrintReal(double value);

/// A copy on the C heap; null without memory.
char* CopyToHeap(std::string_view text);

/// What `get_value` gives when memory runs out.
char* SmallMemoryText();

/// The result of `print()`, to be released with `free_value`.
template <class Print>
char* HandOutValue(Print print) try {
    char* copy = CopyToHeap(print());
    return copy ? copy : SmallMemoryText();
} catch (const std::bad_alloc&) {
    return SmallMemoryText();
}

}  // namespace tav

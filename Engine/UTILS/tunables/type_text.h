// The type text of a tunable parameter, taken apart. Each parameter class uses the words that concern it.
#pragma once

#include <tav/thresholds.hpp>

#include <optional>
#include <string_view>

namespace tav {

/// The views point into the type text.
struct ThresholdTypeText {
    bool isUnsigned = false;
    ThresholdKind kind = ThresholdKind::Plain;
    std::string_view kindList;  ///< The items or the bounds.
    std::optional<ElementKind> elementKind;
    std::optional<std::string_view> setList;
    std::string_view typeReference;  ///< A named type that stands in for this text.
};

/// Reads the words of a text, without following a named type.
ThresholdTypeText SplitTypeText(const char* text);

/// Reads a text and follows named types. Nothing while one of them is not registered.
std::optional<ThresholdTypeText> ResolveTypeText(const char* text);

/// Type names, like all words of a type text, are matched without regard to case.
const THRESHOLD_TYPE* FindNamedType(std::string_view name);

IntegerFormat IntegerFormatOf(const ThresholdTypeText& type);

/// The pairs of bounds of a "range" list, as float or double.
template <class Number>
std::vector<ThresholdRange<Number>> ReadRanges(std::string_view list);

std::vector<std::string_view> ReadElementNames(std::string_view list, size_t mostNames);

}  // namespace tav

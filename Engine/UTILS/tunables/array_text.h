// The bytes of array parameters: filled from raw contents or from text, and printed as text.
#pragma once

#include <tav/thresholds.hpp>

#include <optional>
#include <span>
#include <string>

namespace tav {

/// An array's bytes, followed by a few zeros that keep a text terminated when it fills the array.
using ArrayBytes = std::vector<char>;

unsigned ElementSize(ElementKind kind);

/// Takes a terminated text, which is cut to fit, or `size` bytes of numbers. Null gives zeros.
ArrayBytes ArrayFromContents(const void* contents, unsigned size, ElementKind kind);

/// Nothing when an item does not parse or has no room.
std::optional<ArrayBytes> ArrayFromText(std::string_view text, unsigned size, const ArrayFormat& format);

/// A text that ArrayFromText reads back.
std::string PrintArray(std::span<const char> bytes, const ArrayFormat& format);

std::optional<int> FindElement(const ArrayFormat& format, std::string_view name);

}  // namespace tav

// The log lines of the TrueType reader.
#pragma once

#include <source_location>
#include <string>

namespace tav::truetype {

void Log(const std::string& text, std::source_location where = std::source_location::current());

/// One part of a line.
inline std::string Field(const char* name, const std::string& value) { return std::string("\t") + name + ":" + value; }
inline std::string Field(const char* name, int value) { return Field(name, std::to_string(static_cast<short>(value))); }

}  // namespace tav::truetype

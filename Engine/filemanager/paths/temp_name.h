// New elements in the temporary folder, which only their owner can read.
#pragma once

#include <string>
#include <string_view>
#include <tav/fm_types.hpp>

namespace tav {

constexpr char kTempNameOrigin[] = "CFMFile::GenTempFileName";

/// Creates an empty file whose name begins like the file name in `path`, and returns its full name.
std::string GenTempFileName(std::string_view path, CFMError* error, const char* origin = kTempNameOrigin);

/// A place for a copy of the element: a new folder for a folder, else a new empty file. The name ends in "/" for a
/// folder and in "|" for a storage of a compound file, where the caller has yet to make the file a compound one.
std::string CFMTempName(std::string_view path, CFMError* error);

}  // namespace tav

// Small text files that are read whole and replaced whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav {

/// A missing file is empty; nothing for one that exists but cannot be read or is no plain file.
std::optional<std::string> ReadTextFile(const std::string& path);

/// Writes a draft beside the file, so that readers, and a full disk, never see half of it. Links are followed and the
/// file's permissions kept; a file that may not be written is refused. 0, or the system's error number.
int ReplaceTextFile(const std::string& path, std::string_view text);

}  // namespace tav

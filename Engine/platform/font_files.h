// The TrueType files of the machine.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tav {

/// The paths that end in ".ttf", in any case: those of the machine registry's Fonts key if there is such a key, else
/// those below the system's font folders, sorted. Nothing when there is neither.
std::optional<std::vector<std::string>> ListTrueTypeFiles();

}  // namespace tav

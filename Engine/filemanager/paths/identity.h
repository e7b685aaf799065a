// When two names mean the same element. Case matters in the names of files and folders, but not in those of memory
// files or inside a compound file.
#pragma once

#include <string>
#include <string_view>

namespace tav {

/// The name with small letters wherever case does not matter.
std::string FoldElementNames(std::string name);

/// One spelling for all names of an element, which need not exist: absolute, folded, and without symbolic links, "."
/// and "..", or a leading "|".
std::string CanonicalName(std::string_view name);

/// Whether writing one stream would change the other, also through a hard link or as the file that holds it.
bool OverlapsStream(std::string_view first, std::string_view second);

/// Whether both elements lie in one compound file, however it is named.
bool InOneCompoundFile(std::string_view first, std::string_view second);

}  // namespace tav

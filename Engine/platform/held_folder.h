// Removal of what lies in a folder that is held open. A name on the way to the folder may be changed by others, as in a
// system folder that everyone may write and that is not sticky, where a folder can be renamed and a link put in its
// place: what is removed through the descriptor is in the folder that was checked, whatever the names stand for by
// then, and no link is ever followed.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/descriptor.h"

namespace tav {

/// The folder of the name, opened without following a link at its last component; closed where it is no folder.
Descriptor OpenFolderAt(int folder, const char* name);
inline Descriptor OpenFolder(const std::string& path) { return OpenFolderAt(AT_FDCWD, path.c_str()); }

/// The status of the entry itself, not of what a link leads to.
std::optional<struct stat> EntryStatusAt(int folder, const char* name);

inline bool IsSameEntry(const struct stat& one, const struct stat& other) {
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

/// The names in the held folder, without "." and ".."; what could be read where a read fails.
std::vector<std::string> NamesIn(int folder);

/// How the name under which an entry waits to be removed begins. One that stays, where its remover died, is taken
/// away by the next start in the user's usual folder.
constexpr std::string_view kRemovalPrefix = ".removing-";

/// Removes the entry `name` of the held folder where it is still the file or folder `expected` (its device and
/// inode), a folder with all that it holds. The entry is first renamed to a name of this process's own in the same
/// folder, so that what is removed is what was checked; anything else found there is put back. True once it is gone.
bool RemoveEntryAt(int folder, const std::string& name, const struct stat& expected);

/// Removes the file or folder of the path, a folder with all that it holds, through descriptors: a link at the name or
/// in the folder is removed as a link, never followed.
void RemoveTree(const std::string& path);

/// Removes what the held folder holds, walking its sub-folders by descriptors; a link is removed, never followed.
void EmptyHeldFolder(int folder);

/// Empties the folder that `held` holds, and removes its name `path` where that still stands for it. An empty folder
/// put in its place by then stays.
void RemoveHeldFolder(const std::string& path, const Descriptor& held);

}  // namespace tav

// Work on files and folders by their system names, for the plain-file back end. A file or folder without its owner's
// write permission is read-only, and is removed only by force. Walks of a tree never follow a symbolic link.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "filemanager/core/back_end.h"

namespace tav {

/// The result code for an error number of the system.
_FM_ERROR MapErrno(int errorNumber);

/// Raises the failure of the last system call.
[[noreturn]] void RaiseSystemError(CFMError* error, const char* origin);

namespace disk {

constexpr bool IsDotName(std::string_view name) { return name == "." || name == ".."; }

/// Also true for a link to a folder.
bool IsFolder(const std::string& name);

/// The sorted matches, "." and ".." among them. A pattern with wildcards ignores case.
std::deque<StorageEntry> FindElements(const std::string& storageName, const std::string& pattern);

/// Replaces an existing target. Refuses a folder, and a copy of a file onto itself.
void Copy(const std::string& target, const std::string& source, CFMError* error);

/// Renames a file or folder, but never over an existing one.
void Move(const std::string& target, const std::string& source, CFMError* error);

/// Copies the files of all levels, replacing those of the same name. The target's folders must exist.
void CopyFolderTree(const std::string& source, const std::string& target, CFMError* error);

_FM_ERROR RemoveFile(const std::string& name, bool force);
/// Removes a file or an empty folder, and tells whether it could.
bool RemoveEntry(const std::string& name, bool force);
/// Stops at the first element that is open in this process or cannot be removed.
void RemoveFolderTree(const std::string& folder, CFMError* error, bool force);

}  // namespace disk
}  // namespace tav

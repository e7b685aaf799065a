// The library's own folders, and file names matched without regard to case.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

namespace tav {

/// The folder of the library's file, with a trailing "/". Empty when it cannot be had.
const std::string& HomeFolder();

/// The folder of the running program, with a trailing "/". Empty when it cannot be had.
std::string ProgramFolder();

/// The path of a file below the home folder. Backslashes in `name` separate folders (nowhere else do they), and each
/// component takes the case that it has on disk; one that does not exist stays as given.
std::string HomeFile(std::string_view name);

/// Why a module of the home folder cannot be used, in the words of an answer: "NAME is not installed in FOLDER", or
/// "NAME cannot be loaded from FOLDER" where its file is there.
std::string ModuleAbsence(std::string_view fileName);

/// A path below the home folder as HomeFile spells it; any other path unchanged.
std::string ResolveHomePath(std::string_view path);

/// The path with its last component in the case that it has on disk; unchanged when there is no such file.
std::string ResolveNameCase(std::string_view path);

/// The folder of TEMP, else of TMP, else one that only this user can enter; with a trailing "/". The usual folder is
/// made when it is missing, and stays while this process runs.
std::string TempFolder();
/// The folder that TempFolder gives, where it need not be made: empty when the usual one is missing and no folder of
/// this process stands in for it. For work that only takes files away.
std::string ExistingTempFolder();
/// Why no file can be made in the temporary folder, naming the variable that chose it, such as "TMPDIR names /x,
/// which does not exist"; empty when that is not known.
std::string WhyTempFolderFails();
/// The user's folder "tav-UID" in the system's temporary folder, without a trailing "/". It serves as the temporary
/// folder when it is private and neither TEMP nor TMP is set; when someone else holds it, a folder beside it does.
std::string UsualTempFolder();
/// Whether the path is a folder, no link, of this user alone.
bool IsPrivateFolder(const std::string& path);
/// Whether the status is that of a folder of this user alone.
bool IsPrivate(const struct stat& status);
/// Removes the folder with all that it holds unless a running process holds it locked, as the maker of a folder beside
/// the usual one does while it is in use.
void RemoveUnlessHeld(const std::string& path);
/// Removes, with all that it holds, the folder that this process made in place of a temporary folder that someone else
/// holds; the next file of the temporary folder makes a new one.
void RemoveSubstituteTempFolder();

/// The folder with a closing "/"; an empty one becomes "/".
inline std::string WithSeparator(std::string folder) {
    if (!folder.ends_with('/')) folder += '/';
    return folder;
}

/// The path up to and including its last "/"; empty when it has none.
constexpr std::string_view FolderOf(std::string_view path) { return path.substr(0, path.rfind('/') + 1); }

/// The path after its last "/".
constexpr std::string_view NameOf(std::string_view path) { return path.substr(path.rfind('/') + 1); }

constexpr bool HasWildcard(std::string_view path) { return NameOf(path).find_first_of("*?") != std::string_view::npos; }

/// Matches "*" and "?" without regard to case. A final ".*" also matches a name without an extension.
bool MatchesPattern(std::string_view name, std::string_view pattern);

/// The sorted names, without their folder, of the files that match the last component of `pattern`.
std::vector<std::string> FindFiles(std::string_view pattern);

}  // namespace tav

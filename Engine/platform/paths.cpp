#include "platform/paths.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <utility>

#include "platform/text.h"
#include "platform/descriptor.h"
#include "platform/held_folder.h"
#include "platform/temp_leftovers.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

constexpr mode_t kPrivateFolderMode = 0700;

/// Only the folder is resolved: a link to the library makes the link's folder the home.
std::string FindHomeFolder() {
    Dl_info info;
    if (!dladdr(reinterpret_cast<void*>(&FindHomeFolder), &info) || !info.dli_fname) return {};
    std::error_code error;
    const fs::path folder = fs::canonical(std::string(FolderOf(info.dli_fname)) + ".", error);
    return error ? std::string() : WithSeparator(folder);
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

template <class Predicate>
std::vector<std::string> ListFolder(std::string_view folder, Predicate wanted) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(folder.empty() ? "." : folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::string name = entry->path().filename();
        if (wanted(name)) names.push_back(std::move(name));
    }
    std::ranges::sort(names);
    return names;
}

const char* NonEmptyVariable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

/// The folder locked, when it is still the one of its name once the lock is had.
Descriptor HoldFolder(const std::string& path) {
    Descriptor folder(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat held, named;
    const bool same = folder.IsOpen() && folder.LockExclusively() && fstat(folder.Number(), &held) == 0 &&
                      lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
    return same ? std::move(folder) : Descriptor();
}

/// The folder that this process makes when someone else holds the usual name: one that nobody can foresee, and that no
/// other process shares, so it goes with all that it holds when the library is shut down or the process ends, and runs
/// leave no folders behind. A client that ends by a signal skips the exit handlers, but shuts the library down first;
/// one that dies holds the folder's lock no more, and the next start takes the folder away. A child that the client
/// forks inherits the folder's name but not the folder: it makes one of its own, and never removes its parent's.
class SubstituteTempFolder {
public:
    static SubstituteTempFolder& Instance() {
        // Never destroyed: workers and exit handlers may still ask for it.
        static auto* folder = new SubstituteTempFolder;
        return *folder;
    }

    std::string PathBeside(const std::string& usual) {
        const std::lock_guard lock(mutex_);
        if (!path_.empty() && maker_ == getpid() && IsPrivateFolder(path_)) return path_;
        maker_ = getpid();
        // The next start takes away a folder that nobody holds locked, even one that is still being made.
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            path_ = usual + "-XXXXXX";
            if (!mkdtemp(path_.data())) break;
            hold_ = HoldFolder(path_);
            if (hold_.IsOpen()) {
                static const bool removedAtExit = std::atexit([] { Instance().Remove(); }) == 0;
                static_cast<void>(removedAtExit);
                return path_;
            }
        }
        path_.clear();
        return kNowhere;
    }

    /// The folder that this process made and still has, or an empty path.
    std::string Made() {
        const std::lock_guard lock(mutex_);
        return !path_.empty() && maker_ == getpid() && IsPrivateFolder(path_) ? path_ : std::string();
    }

    void Remove() {
        const std::lock_guard lock(mutex_);
        if (!path_.empty() && maker_ == getpid()) {
            RemoveHeldFolder(path_, hold_);
            hold_ = Descriptor();
        }
        path_.clear();
    }

private:
    static constexpr char kNowhere[] = "/dev/null";  ///< below which no file can be made
    static constexpr int kAttempts = 3;

    std::mutex mutex_;
    std::string path_;
    pid_t maker_ = 0;  ///< the process that made the folder
    Descriptor hold_;  ///< of the folder, locked by its maker while it is in use
};

/// The variable that names the system's temporary folder, and its value; "/tmp" without one.
std::pair<std::string, std::string> SystemTempVariable() {
    for (const char* variable : {"TEMP", "TMP", "TMPDIR"}) {
        if (const char* folder = NonEmptyVariable(variable)) return {variable, folder};
    }
    return {"", "/tmp"};
}

/// The last process that leaves the usual folder takes it away once it is empty, also between its making here and the
/// record that keeps it while this process runs: then it is made again.
std::string PrivateTempFolder() {
    constexpr int kAttempts = 100;
    const std::string folder = UsualTempFolder();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        mkdir(folder.c_str(), kPrivateFolderMode);
        struct stat status;
        if (lstat(folder.c_str(), &status) != 0 && errno == ENOENT) continue;
        if (!IsPrivateFolder(folder)) return SubstituteTempFolder::Instance().PathBeside(folder);
        if (KeepWhileRunning(WithSeparator(folder)) || errno != ENOENT) break;
    }
    return folder;
}

bool MatchesWildcards(std::string_view name, std::string_view pattern) {
    constexpr size_t kNone = std::string_view::npos;
    size_t inName = 0, inPattern = 0;
    size_t afterStar = kNone, starMatchEnd = 0;
    while (inName < name.size()) {
        const char wanted = inPattern < pattern.size() ? pattern[inPattern] : '\0';
        if (wanted == '*') {
            afterStar = ++inPattern;
            starMatchEnd = inName;
        } else if (wanted == '?' || ToAsciiUpper(wanted) == ToAsciiUpper(name[inName])) {
            ++inName;
            ++inPattern;
        } else if (afterStar != kNone) {
            inPattern = afterStar;
            inName = ++starMatchEnd;
        } else {
            return false;
        }
    }
    return pattern.find_first_not_of('*', inPattern) == kNone;
}

}  // namespace

bool IsPrivate(const struct stat& status) {
    return S_ISDIR(status.st_mode) && status.st_uid == geteuid() && (status.st_mode & ACCESSPERMS) == kPrivateFolderMode;
}

bool IsPrivateFolder(const std::string& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && IsPrivate(status);
}

std::string UsualTempFolder() {
    const char* systemFolder = NonEmptyVariable("TMPDIR");
    return WithSeparator(systemFolder ? systemFolder : "/tmp") + "tav-" + std::to_string(geteuid());
}

const std::string& HomeFolder() {
    // Never destroyed: workers and exit handlers may still ask for it.
    static const std::string& folder = *new std::string(FindHomeFolder());
    return folder;
}

std::string ProgramFolder() {
    std::error_code error;
    return std::string(FolderOf(fs::read_symlink("/proc/self/exe", error).native()));
}

std::string ResolveNameCase(std::string_view path) {
    std::string exact(path);
    if (Exists(exact)) return exact;
    const auto names =
        ListFolder(FolderOf(path), [&](const std::string& name) { return EqualsIgnoringCase(name, NameOf(path)); });
    return names.empty() ? exact : std::string(FolderOf(path)) + names.front();
}

std::string HomeFile(std::string_view name) {
    std::string path = HomeFolder();
    for (const char c : name) {
        if (c == '/' || c == '\\') {
            path = ResolveNameCase(path) + '/';
        } else {
            path += c;
        }
    }
    return ResolveNameCase(path);
}

std::string ModuleAbsence(std::string_view fileName) {
    const bool present = Exists(HomeFile(fileName));
    return std::string(fileName) + (present ? " cannot be loaded from " : " is not installed in ") + HomeFolder();
}

std::string ResolveHomePath(std::string_view path) {
    const std::string& home = HomeFolder();
    std::string exact(path);
    return !home.empty() && path.starts_with(home) && !Exists(exact) ? HomeFile(path.substr(home.size())) : exact;
}

void RemoveUnlessHeld(const std::string& path) {
    // Held while it is removed, so that a maker who locks it meanwhile finds it gone; emptied through the descriptor,
    // since its name may by then stand for another folder.
    const Descriptor folder = OpenFolder(path);
    struct stat status;
    if (folder.IsOpen() && flock(folder.Number(), LOCK_EX | LOCK_NB) == 0 && fstat(folder.Number(), &status) == 0 &&
        IsPrivate(status)) {
        RemoveHeldFolder(path, folder);
    }
}

void RemoveSubstituteTempFolder() { SubstituteTempFolder::Instance().Remove(); }

std::string TempFolder() {
    for (const char* variable : {"TEMP", "TMP"}) {
        if (const char* folder = NonEmptyVariable(variable)) {
            // It may be the usual folder, which others would take away when they leave it.
            KeepWhileRunning(WithSeparator(folder));
            return WithSeparator(folder);
        }
    }
    return WithSeparator(PrivateTempFolder());
}

std::string ExistingTempFolder() {
    for (const char* variable : {"TEMP", "TMP"}) {
        if (const char* folder = NonEmptyVariable(variable)) return WithSeparator(folder);
    }
    const std::string usual = UsualTempFolder();
    if (IsPrivateFolder(usual)) return WithSeparator(usual);
    const std::string beside = SubstituteTempFolder::Instance().Made();
    return beside.empty() ? beside : WithSeparator(beside);
}

std::string WhyTempFolderFails() {
    const auto [variable, folder] = SystemTempVariable();
    const std::string named = variable.empty() ? folder : variable + " names " + folder;
    struct stat status;
    if (stat(folder.c_str(), &status) != 0) return errno == ENOENT ? named + ", which does not exist" : "";
    if (!S_ISDIR(status.st_mode)) return named + ", which is no folder";
    if (access(folder.c_str(), W_OK | X_OK) != 0) return named + ", which cannot be written to";
    return {};
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    constexpr std::string_view kAnyExtension = ".*";
    if (MatchesWildcards(name, pattern)) return true;
    return pattern.ends_with(kAnyExtension) &&
           MatchesWildcards(name, pattern.substr(0, pattern.size() - kAnyExtension.size()));
}

std::vector<std::string> FindFiles(std::string_view pattern) {
    const std::string folder(FolderOf(pattern));
    const auto isFile = [&](std::string_view name) {
        struct stat status;
        return stat((folder + std::string(name)).c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
    };
    // A plain name means one file, even where others differ from it only in case.
    if (!HasWildcard(pattern) && isFile(NameOf(pattern))) return {std::string(NameOf(pattern))};
    return ListFolder(folder,
                      [&](const std::string& name) { return MatchesPattern(name, NameOf(pattern)) && isFile(name); });
}

}  // namespace tav

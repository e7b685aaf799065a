#include "platform/temp_leftovers.h"

#include <pthread.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string_view>

#include "platform/descriptor.h"
#include "platform/held_folder.h"
#include "platform/paths.h"
#include "platform/transient_lock.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string, std::less<>>;

/// What a name stood for when a process made it: its device, its inode and when it was made, so that a file that
/// another process made later under the same name, on an inode used again, is told apart. A file system that keeps no
/// time of making gives 0, and the inode alone tells.
struct Made {
    dev_t device;
    ino_t inode;
    int64_t birth;  ///< in nanoseconds
    auto operator<=>(const Made&) const = default;
};
/// For each name, what was made under it.
using MadeUnder = std::map<std::string, std::set<Made>, std::less<>>;

/// A record's line for what a process made starts with "/", which no name holds; the name follows the last "/".
constexpr char kMadeMark = '/';
/// A record's first line names the process that made it, its process group (the job of a shell) and session, and its
/// program, so that whoever finds what an ended process left can tell which run left it. It starts as a line of what
/// was made does, and no reader takes it for one, since no numbers follow the mark.
constexpr std::string_view kMakerLineStart = "/made by process ";

std::optional<Made> MadeOf(int folder, const char* path, int flags) {
    struct statx status;
    if (statx(folder, path, flags | AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME, &status) != 0) return std::nullopt;
    const int64_t birth = (status.stx_mask & STATX_BTIME)
                              ? status.stx_btime.tv_sec * int64_t{1'000'000'000} + status.stx_btime.tv_nsec
                              : 0;
    return Made{makedev(status.stx_dev_major, status.stx_dev_minor), status.stx_ino, birth};
}

std::optional<Made> MadeOf(const std::string& path) { return MadeOf(AT_FDCWD, path.c_str(), 0); }
std::optional<Made> MadeOf(const Descriptor& folder, const std::string& name) {
    return MadeOf(folder.Number(), name.c_str(), 0);
}
std::optional<Made> MadeOf(const Descriptor& file) { return MadeOf(file.Number(), "", AT_EMPTY_PATH); }

std::string MadeLine(const std::string& name, const Made& made) {
    return kMadeMark + std::to_string(made.device) + ' ' + std::to_string(made.inode) + ' ' +
           std::to_string(made.birth) + kMadeMark + name + '\n';
}

/// The name and what was made, from a line that MadeLine wrote.
std::optional<std::pair<std::string, Made>> ParseMadeLine(std::string_view line) {
    const size_t last = line.rfind(kMadeMark);
    if (!line.starts_with(kMadeMark) || last == 0) return std::nullopt;
    unsigned long long device = 0, inode = 0;
    long long birth = 0;
    const std::string numbers(line.substr(1, last - 1));
    if (std::sscanf(numbers.c_str(), "%llu %llu %lld", &device, &inode, &birth) != 3) return std::nullopt;
    return std::pair{std::string(line.substr(last + 1)),
                     Made{static_cast<dev_t>(device), static_cast<ino_t>(inode), static_cast<int64_t>(birth)}};
}

/// Whether nothing of what was made under the names of the held folder is there any longer.
bool LeavesNothing(const Descriptor& folder, const MadeUnder& made) {
    return std::ranges::none_of(made, [&](const auto& madeUnder) {
        const std::optional<Made> now = MadeOf(folder, madeUnder.first);
        return now && madeUnder.second.contains(*now);
    });
}

/// Held shared while a name is entered and made, and exclusively while leftovers are taken away, so that nobody takes
/// away what another has entered but not yet made.
constexpr char kSweepLockName[] = ".sweep";
constexpr std::string_view kRecordPrefix = ".made-";
constexpr auto kSweepPatience = std::chrono::milliseconds(200);
/// The mode of a record that lacks a name that its process made, where it is otherwise its owner's to read and write.
constexpr mode_t kIncompleteRecordMode = S_IRUSR;

/// A name that a record may give: one of the folder itself, and none of the records or the lock.
bool IsRecordableName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           !name.starts_with(kRecordPrefix) && name != kSweepLockName;
}

/// Whether TEMP or TMP names the folder, which is then the user's choice.
bool IsNamedByUser(const std::string& folder) {
    struct stat usual, named;
    if (lstat(folder.c_str(), &usual) != 0) return false;
    return std::ranges::any_of(std::array{"TEMP", "TMP"}, [&](const char* variable) {
        const char* value = std::getenv(variable);
        return value && *value && stat(value, &named) == 0 && named.st_dev == usual.st_dev &&
               named.st_ino == usual.st_ino;
    });
}

/// The system refuses to remove a folder that holds anything, so a process that makes a name there meanwhile keeps
/// it, or finds it gone and makes it again.
void RemoveIfEmpty(const std::string& folder) {
    if (IsPrivateFolder(folder) && !IsNamedByUser(folder)) rmdir(folder.c_str());
}

/// The records of this process, one for each usual folder that it has used, since TMPDIR may change while it runs.
class OwnRecords {
public:
    static OwnRecords& Instance() {
        // Never destroyed: the records must stay locked until the process is gone.
        static auto* records = [] {
            auto* made = new OwnRecords;
            pthread_atfork([] { Instance().mutex_.lock(); }, [] { Instance().mutex_.unlock(); },
                           [] { Instance().LeaveToParent(); });
            return made;
        }();
        return *records;
    }

    /// Whether this process has a record in the folder that is still there.
    bool HasRecord(const std::string& folder) {
        const std::lock_guard lock(mutex_);
        const auto found = records_.find(folder);
        return found != records_.end() && found->second.IsNamed();
    }

    /// Whether this process has entered the name already: its record, locked while the process runs, names it.
    bool Has(const std::string& folder, std::string_view name) {
        const std::lock_guard lock(mutex_);
        const auto found = records_.find(folder);
        return found != records_.end() && found->second.names.contains(name);
    }

    /// Called while the folder's sweep lock is held shared. An empty name makes the record alone. Answers whether the
    /// record holds the name, with errno set where it does not.
    bool Enter(const std::string& folder, const std::string& name) {
        const std::lock_guard lock(mutex_);
        auto found = records_.find(folder);
        if (found != records_.end() && !found->second.IsNamed()) {
            // Something took the record, and maybe the folder, away: a new one names all that this process made.
            Names names = std::move(found->second.names);
            MadeUnder made = std::move(found->second.made);
            records_.erase(found);
            found = Open(folder);
            if (found == records_.end()) return false;
            for (const std::string& entered : names) Write(found->second, entered);
            for (const auto& [madeName, madeUnder] : made) {
                for (const Made& one : madeUnder) WriteMade(found->second, madeName, one);
            }
        }
        if (found == records_.end()) found = Open(folder);
        if (found == records_.end()) return false;
        return name.empty() || Write(found->second, name);
    }

    /// Enters what this process made under a name that it has entered. A line that cannot be written leaves the file
    /// to outlive the process, never to be taken from another. Needs no sweep lock: a start counts every name of a
    /// running process's record as in use whatever its lines say.
    void EnterMade(const std::string& folder, const std::string& name, const Made& made) {
        const std::lock_guard lock(mutex_);
        const auto found = records_.find(folder);
        if (found != records_.end() && found->second.names.contains(name)) WriteMade(found->second, name, made);
    }

private:
    struct Record {
        std::string path;
        Descriptor file;
        Names names;
        off_t size;  ///< of its whole lines
        MadeUnder made;

        bool IsNamed() const {
            struct stat status;
            return fstat(file.Number(), &status) == 0 && status.st_nlink > 0;
        }
    };
    using Records = std::map<std::string, Record>;

    /// The folder may have gone since it was checked: the record is then not made, with errno ENOENT.
    Records::iterator Open(const std::string& folder) {
        std::string path = folder + std::string(kRecordPrefix) + "XXXXXX";
        Descriptor file(mkostemp(path.data(), O_CLOEXEC | O_APPEND));
        if (!file.IsOpen() || !file.LockExclusively()) {
            const int cause = errno;
            if (file.IsOpen()) unlink(path.c_str());
            errno = cause;
            return records_.end();
        }
        static const bool removedAtExit = std::atexit([] { Instance().RemoveSpent(); }) == 0;
        static_cast<void>(removedAtExit);
        const auto made = records_.emplace(folder, Record{path, std::move(file), {}, 0, {}}).first;
        if (const std::string maker = MakerLine(); !maker.empty()) Append(made->second, maker);
        return made;
    }

    /// The line that names this process; empty where its program's path cannot be known or would not fit in a line.
    static std::string MakerLine() {
        std::error_code error;
        const std::string program = fs::read_symlink("/proc/self/exe", error);
        if (error || !program.starts_with('/') || program.find('\n') != std::string::npos) return {};
        return std::string(kMakerLineStart) + std::to_string(getpid()) + " in group " + std::to_string(getpgrp()) +
               " of session " + std::to_string(getsid(0)) + ": " + program + '\n';
    }

    /// A part of a line that could not be written whole is taken back, as it would run into the next line. Where even
    /// that fails, a name lost so keeps its file from any start.
    static bool Append(Record& record, const std::string& line) {
        if (WriteAll(record.file, line) == 0) {
            record.size += line.size();
            return true;
        }
        const int cause = errno;
        [[maybe_unused]] const int cut = ftruncate(record.file.Number(), record.size);
        errno = cause;
        return false;
    }

    static void WriteMade(Record& record, const std::string& name, const Made& made) {
        std::set<Made>& madeUnder = record.made[name];
        if (!madeUnder.contains(made) && Append(record, MadeLine(name, made))) madeUnder.insert(made);
    }

    bool Write(Record& record, const std::string& name) {
        if (record.names.contains(name)) return true;
        if (Append(record, name + '\n')) {
            record.names.insert(name);
            return true;
        }
        // The name is made all the same, so while this process runs, the record keeps every start from taking away
        // what it cannot know to be in use.
        const int cause = errno;
        fchmod(record.file.Number(), kIncompleteRecordMode);
        errno = cause;
        return false;
    }

    /// At the exit, a record goes when nothing that its process made is left, and its folder with it when that is then
    /// empty; else the next start takes them away. One that another thread makes later has a record of its own.
    void RemoveSpent() {
        const std::lock_guard lock(mutex_);
        std::vector<std::string> folders;
        std::erase_if(records_, [&](const auto& entry) {
            const auto& [folder, record] = entry;
            const TransientLock sweep(folder + kSweepLockName, TransientLock::kExclusive,
                                      TransientLock::Clock::now() + kSweepPatience);
            const Descriptor held = OpenFolder(folder);
            struct stat status;
            const bool removed = sweep.IsHeld() && held.IsOpen() && fstat(record.file.Number(), &status) == 0 &&
                                 LeavesNothing(held, record.made) &&
                                 RemoveEntryAt(held.Number(), std::string(NameOf(record.path)), status);
            if (removed) folders.push_back(folder);
            return removed;
        });
        for (const auto& folder : folders) RemoveIfEmpty(folder);
    }

    /// In a forked child: the records are the parent's, whose locks must not outlive it in the child.
    void LeaveToParent() {
        records_.clear();
        mutex_.unlock();
    }

    std::mutex mutex_;
    Records records_;
};

/// The names of a record and, where `made` is given, what its process made under them.
void AddNames(const Descriptor& record, Names* names, MadeUnder* made) {
    std::string text;
    char buffer[4096];
    for (ssize_t size; (size = read(record.Number(), buffer, sizeof buffer)) != 0;) {
        if (size < 0 && errno != EINTR) break;
        if (size > 0) text.append(buffer, size);
    }
    for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string_view line = std::string_view(text).substr(start, end - start);
        if (!line.starts_with(kMadeMark)) {
            if (names) names->emplace(line);
        } else if (const auto parsed = ParseMadeLine(line); parsed && made) {
            (*made)[parsed->first].insert(parsed->second);
        }
    }
}

bool IsOwnEntry(const struct stat& status) { return status.st_uid == geteuid(); }

/// Removes a file that an ended process made, while it is still the one of its name and nobody holds a lock on it, as
/// the last holder of a transient lock does; whoever waits for the lock on it finds it gone and locks the name anew.
void RemoveMadeFile(const Descriptor& folder, const std::string& name, const std::set<Made>& made) {
    const Descriptor file(openat(folder.Number(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat status;
    if (!file.IsOpen() || flock(file.Number(), LOCK_EX | LOCK_NB) != 0 || fstat(file.Number(), &status) != 0) return;
    const std::optional<Made> opened = MadeOf(file), named = MadeOf(folder, name);
    if (!opened || opened != named || !made.contains(*opened)) return;
    if (beforeLeftoverRemoval) beforeLeftoverRemoval(name);
    RemoveEntryAt(folder.Number(), name, status);
}

/// What an ended process made goes through the folder held open, which a name on the way to it, in a system folder
/// that others may write, cannot turn into another. The usual folder must be the user's alone; one that the user named
/// may be shared, and only this user's entries of it are read or removed.
void TakeAwayFromFolder(const std::string& named, bool mustBePrivate) {
    const std::string folder = WithSeparator(named);
    const TransientLock sweep(folder + kSweepLockName, TransientLock::kExclusive,
                              TransientLock::Clock::now() + kSweepPatience);
    if (!sweep.IsHeld()) return;  // the next start will do it
    const Descriptor held = OpenFolder(named);
    struct stat heldStatus;
    if (!held.IsOpen() || fstat(held.Number(), &heldStatus) != 0 || (mustBePrivate && !IsPrivate(heldStatus))) return;
    Names live;
    MadeUnder leftMade;
    struct Ended {
        std::string name;
        Descriptor record;  ///< locked, so that no other start reads it meanwhile
        MadeUnder made;
    };
    std::vector<Ended> endedRecords;
    for (const std::string& name : NamesIn(held.Number())) {
        // In the user's own folder, only a removal that did not end put such a name there.
        if (const auto status = EntryStatusAt(held.Number(), name.c_str());
            mustBePrivate && name.starts_with(kRemovalPrefix) && status && IsOwnEntry(*status)) {
            RemoveEntryAt(held.Number(), name, *status);
        }
        if (!name.starts_with(kRecordPrefix)) continue;
        Descriptor record(openat(held.Number(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat status;
        if (fstat(record.Number(), &status) != 0 || !S_ISREG(status.st_mode) || !IsOwnEntry(status)) continue;
        const bool ended = flock(record.Number(), LOCK_EX | LOCK_NB) == 0;
        if (!ended && (status.st_mode & ACCESSPERMS) == kIncompleteRecordMode) return;
        if (!ended) {
            AddNames(record, &live, nullptr);
            continue;
        }
        MadeUnder made;
        AddNames(record, nullptr, &made);
        for (const auto& [madeName, madeUnder] : made) leftMade[madeName].insert(madeUnder.begin(), madeUnder.end());
        endedRecords.push_back({name, std::move(record), std::move(made)});
    }
    // Only what an ended process made itself goes: a name that it entered may since stand for a file that another
    // process made, one that keeps no record (as a library older than records does) or that the name's own record
    // does not name, and that file may be in use.
    for (const auto& [name, made] : leftMade) {
        if (!IsRecordableName(name) || live.contains(name)) continue;
        const std::optional<Made> now = MadeOf(held, name);
        const std::optional<struct stat> status = EntryStatusAt(held.Number(), name.c_str());
        if (!now || !made.contains(*now) || !status || !IsOwnEntry(*status)) continue;
        if (S_ISDIR(status->st_mode)) {
            if (beforeLeftoverRemoval) beforeLeftoverRemoval(name);
            RemoveEntryAt(held.Number(), name, *status);
        } else if (S_ISREG(status->st_mode)) {
            RemoveMadeFile(held, name, made);
        }
    }
    // A record whose file a running process's record names too stays for a later start.
    for (const Ended& ended : endedRecords) {
        struct stat status;
        if (fstat(ended.record.Number(), &status) == 0 && LeavesNothing(held, ended.made)) {
            RemoveEntryAt(held.Number(), ended.name, status);
        }
    }
}

/// A folder beside the usual one goes when its maker no longer holds it.
void TakeAwaySubstitutes(const std::string& usual) {
    const fs::path system = fs::path(usual).parent_path();
    const std::string stem = fs::path(usual).filename().string() + "-";
    constexpr size_t kRandomLetters = 6;
    std::error_code error;
    for (fs::directory_iterator entry(system, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename();
        const bool isSubstitute = name.starts_with(stem) && name.size() == stem.size() + kRandomLetters;
        if (isSubstitute && IsPrivateFolder(entry->path())) RemoveUnlessHeld(entry->path());
    }
}

bool IsSameFolder(std::string_view folder, const std::string& other) {
    struct stat given, named;
    return stat(std::string(folder).c_str(), &given) == 0 && lstat(other.c_str(), &named) == 0 &&
           given.st_dev == named.st_dev && given.st_ino == named.st_ino;
}

/// The key of the usual folder's record when the folder is the usual one, also under another spelling; else empty.
std::string UsualFolderKey(std::string_view folder) {
    std::string usual = WithSeparator(UsualTempFolder());
    return folder == usual || IsSameFolder(folder, usual) ? usual : std::string();
}

/// The folder that TEMP, else TMP, names, with a trailing "/"; empty where neither is set.
std::string NamedTempFolder() {
    for (const char* variable : {"TEMP", "TMP"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return WithSeparator(value);
    }
    return {};
}

/// The key of the record of the folder where it keeps records: the usual folder, and the one that TEMP or TMP names,
/// where the user's own files may lie beside what the library makes.
std::string RecordedFolderKey(std::string_view folder) {
    if (std::string usual = UsualFolderKey(folder); !usual.empty()) return usual;
    std::string named = NamedTempFolder();
    return !named.empty() && (folder == named || IsSameFolder(folder, named)) ? named : std::string();
}

/// Enters what `path` stands for as made by this process, where its name is entered.
void EnterMade(const std::string& path, const std::optional<Made>& made) {
    const std::string name(NameOf(path));
    if (!made || !IsRecordableName(name)) return;
    const std::string folder = RecordedFolderKey(FolderOf(path));
    if (!folder.empty()) OwnRecords::Instance().EnterMade(folder, name, *made);
}

/// Enters the name in this process's record, unless it is there already, and runs `make`.
bool EnterAndMake(const std::string& path, const std::function<bool()>& make) {
    const std::string name(NameOf(path));
    // The sweep's own lock is made here too, and needs no record.
    if (!IsRecordableName(name)) return make();
    const std::string folder = RecordedFolderKey(FolderOf(path));
    if (folder.empty() || OwnRecords::Instance().Has(folder, name)) return make();
    bool made = false;
    int cause = 0;
    {
        const TransientLock entering(folder + kSweepLockName, TransientLock::kShared);
        if (entering.IsHeld()) OwnRecords::Instance().Enter(folder, name);
        made = make();
        cause = errno;
    }
    errno = cause;  // for the caller of `make`, past what letting go of the lock did
    return made;
}

}  // namespace

bool MakeRecorded(const std::string& path, const std::function<bool()>& make) {
    const bool made = EnterAndMake(path, make);
    const int cause = errno;
    if (made) EnterMade(path, MadeOf(path));
    errno = cause;
    return made;
}

bool KeepWhileRunning(const std::string& folder) {
    const std::string usual = RecordedFolderKey(folder);
    if (usual.empty() || OwnRecords::Instance().HasRecord(usual)) return true;
    bool kept = false;
    int cause = 0;
    {
        const TransientLock entering(usual + kSweepLockName, TransientLock::kShared);
        kept = entering.IsHeld() && OwnRecords::Instance().Enter(usual, "");
        cause = errno;
    }
    errno = cause;
    return kept;
}

void Record(const std::string& path) {
    EnterAndMake(path, [] { return true; });
}

void RecordHeld(const std::string& path, const Descriptor& file) { EnterMade(path, MadeOf(file)); }

std::string MakeUnforeseen(std::string_view stem, std::string_view suffix,
                           const std::function<bool(const std::string& path)>& make) {
    constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr int kRandomLetters = 6, kAttempts = 1000;
    std::random_device random;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string path(stem);
        for (int i = 0; i < kRandomLetters; ++i) path += kLetters[random() % kLetters.size()];
        path += suffix;
        if (MakeRecorded(path, [&] { return make(path); })) return path;
        if (errno != EEXIST) return {};
    }
    return {};
}

void TakeAwayLeftovers() {
    const std::string usual = UsualTempFolder();
    TakeAwaySubstitutes(usual);
    if (const std::string named = NamedTempFolder(); !named.empty() && UsualFolderKey(named).empty()) {
        TakeAwayFromFolder(named, false);
    }
    if (!IsPrivateFolder(usual)) return;
    TakeAwayFromFolder(usual, true);
    RemoveIfEmpty(usual);  // after the last user died
}

bool IsChosenTempFolder(const std::string& folder) {
    return UsualFolderKey(folder).empty() && !RecordedFolderKey(folder).empty();
}

}  // namespace tav

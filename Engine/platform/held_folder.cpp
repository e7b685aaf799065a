/*
 * Removes files and folder trees relative to open folder descriptors, and compares device and
 * inode before it trusts a name again. RemoveOne and EmptyHeldFolder call each other down the
 * tree, so each level is emptied before its own name goes. RemoveTree enters through
 * RemoveEntryAt, which renames first; RemoveHeldFolder starts from a descriptor that the caller
 * already has.
 */
#include "platform/held_folder.h"

#include <dirent.h>

#include <atomic>

#include "platform/paths.h"

namespace tav {
namespace {

/// Where an entry waits to be removed: a name that no other process uses, nor this one for another entry.
std::string AsideName() {
    // Atomic, so that threads get different numbers: process 812 makes ".removing-812-0", then
    // ".removing-812-1".
    static std::atomic<unsigned> count = 0;
    return std::string(kRemovalPrefix) + std::to_string(getpid()) + "-" + std::to_string(count++);
}

bool RemoveOne(int folder, const std::string& name, const struct stat& status) {
    // An entry that has already vanished counts as removed. A link is no directory by its own
    // status, so it ends here too.
    if (!S_ISDIR(status.st_mode)) return unlinkat(folder, name.c_str(), 0) == 0 || errno == ENOENT;
    const Descriptor inner = OpenFolderAt(folder, name.c_str());
    struct stat opened;
    // The name may have passed to another folder since its status was read; that one is left
    // alone.
    if (!inner.IsOpen() || fstat(inner.Number(), &opened) != 0 || !IsSameEntry(opened, status)) return false;
    EmptyHeldFolder(inner.Number());
    // Fails on a folder that is not empty, so anything that could not be removed inside, or was
    // added meanwhile, makes the result false.
    return unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0;
}

}  // namespace

Descriptor OpenFolderAt(int folder, const char* name) {
    return Descriptor(openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

std::optional<struct stat> EntryStatusAt(int folder, const char* name) {
    struct stat status;
    if (fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
    return status;
}

std::vector<std::string> NamesIn(int folder) {
    std::vector<std::string> names;
    // The listing has a descriptor of its own, and starts at the folder's beginning.
    DIR* listing = fdopendir(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing) return names;
    while (const dirent* entry = readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    closedir(listing);
    return names;
}

void EmptyHeldFolder(int folder) {
    // The names are gathered before the first removal, since readdir makes no promise about
    // entries that change during a listing. An entry that cannot be removed does not stop the
    // others.
    for (const std::string& name : NamesIn(folder)) {
        if (const auto status = EntryStatusAt(folder, name.c_str())) RemoveOne(folder, name, *status);
    }
}

bool RemoveEntryAt(int folder, const std::string& name, const struct stat& expected) {
    const std::string aside = AsideName();
    if (renameat(folder, name.c_str(), folder, aside.c_str()) != 0) return false;
    // Read again after the renaming, because only now does the name belong to this process.
    const auto moved = EntryStatusAt(folder, aside.c_str());
    if (moved && IsSameEntry(*moved, expected)) return RemoveOne(folder, aside, *moved);
    // Some file systems do not know the flag; what was made under the name meanwhile stays there.
    if (renameat2(folder, aside.c_str(), folder, name.c_str(), RENAME_NOREPLACE) != 0 && errno == EINVAL &&
        !EntryStatusAt(folder, name.c_str())) {
        renameat(folder, aside.c_str(), folder, name.c_str());
    }
    return false;
}

void RemoveTree(const std::string& path) {
    const std::string parent(FolderOf(path)), name(NameOf(path));
    const Descriptor above(open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (const auto status = EntryStatusAt(above.Number(), name.c_str())) RemoveEntryAt(above.Number(), name, *status);
}

void RemoveHeldFolder(const std::string& path, const Descriptor& held) {
    struct stat status;
    if (!held.IsOpen() || fstat(held.Number(), &status) != 0) return;
    EmptyHeldFolder(held.Number());
    const std::string parent(FolderOf(path));
    const Descriptor above(open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const std::string name(NameOf(path));
    const auto named = EntryStatusAt(above.Number(), name.c_str());
    // A folder can only be removed by name, so the name must still lead to the held one. A held
    // folder that was renamed stays, emptied, under its new name.
    if (named && IsSameEntry(*named, status)) unlinkat(above.Number(), name.c_str(), AT_REMOVEDIR);
}

}  // namespace tav

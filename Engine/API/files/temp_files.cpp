#include "API/files/temp_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <tav/files.h>
#include <tav/kernel.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <memory>

#include "platform/descriptor.h"
#include "platform/held_folder.h"
#include "platform/paths.h"
#include "platform/temp_leftovers.h"
#include "platform/text.h"
#include "platform/text_lines.h"
#include "platform/trace.h"

using namespace tav;

namespace {

constexpr mode_t kPrivateFileMode = 0600;
constexpr int kLastTempNumber = 9998;
constexpr int kTooSmallForFolder = 4;

constexpr std::string_view kFontFilePrefix = "tfs";
/// The full paths of font files that their process could not delete, one a line.
constexpr char kLeftoverListName[] = "tfsfiles.lst";
/// Of a line without its end: as long as a path that the system takes. A longer line names no file that could have
/// been left, so the list may go without it once every file that it names is gone.
constexpr size_t kLongestListLine = PATH_MAX - 1;

using Stream = std::unique_ptr<FILE, int (*)(FILE*)>;

int CreateNewFile(const std::string& path) {
    return open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateFileMode);
}

/// The path of the file made, or an empty text.
std::string CreateNumberedFile(const std::string& stem, std::string_view extension) {
    for (int number = 1; number <= kLastTempNumber; ++number) {
        const std::string path = stem + std::to_string(number) + std::string(extension);
        int descriptor = -1;
        MakeRecorded(path, [&] { return (descriptor = CreateNewFile(path)) >= 0; });
        if (descriptor < 0 && errno == EEXIST) continue;
        Trace("TavGetTmpFileName : handle=%d %s\n", descriptor, path.c_str());
        if (descriptor < 0) break;
        if (close(descriptor) != 0) Trace("TavGetTmpFileName : Error on _close\n");
        return path;
    }
    return {};
}

/// The temporary folder that a list of leftover font files may be kept in, held open: the user's own, whose name in a
/// system folder that others may write can be made to lead elsewhere while the list is read. Closed where it is none.
Descriptor HoldListFolder(const std::string& folder) {
    Descriptor held = OpenFolder(folder.substr(0, folder.size() - 1));  // without the "/", which would follow a link
    struct stat status;
    return held.IsOpen() && fstat(held.Number(), &status) == 0 && IsPrivate(status) ? std::move(held) : Descriptor();
}

/// The temporary folder may be shared, so the list counts only when it is a regular file of this user.
Stream OpenLeftoverList(const Descriptor& folder, int flags, const char* streamMode) {
    const int descriptor = openat(folder.Number(), kLeftoverListName,
                                  flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, kPrivateFileMode);
    struct stat status;
    const bool trusted = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid();
    Stream list(trusted ? fdopen(descriptor, streamMode) : nullptr, std::fclose);
    if (!list && descriptor >= 0) close(descriptor);
    return list;
}

bool DeleteIfPresent(const Descriptor& folder, const std::string& name) {
    return unlinkat(folder.Number(), name.c_str(), 0) == 0 || errno == ENOENT;
}

}  // namespace

void tav::CreatePrivatelyIfTemporary(const std::string& path) {
    if (FolderOf(path) != TempFolder()) return;
    if (const int descriptor = CreateNewFile(path); descriptor >= 0) close(descriptor);
}

tagTAVERR TavGetTmpPath(char* buffer, int size) {
    Trace("TavGetTmpPath(LPSTR = %p, int = %d);\n", buffer, size);
    if (!buffer || size <= kTooSmallForFolder) return TAV_ERR_ARGUMENT;
    std::string folder = TempFolder().substr(0, size - 2);
    if (!folder.ends_with('/')) folder += '/';
    CopyTerminated(buffer, size, folder);
    Trace("  *pTmpPath=%s\n", buffer);
    return TAV_OK;
}

tagTAVERR TavGetTmpFileName(const char* folder, const char* prefix, const char* extension, char* buffer, int size) {
    if (!buffer || size <= 0) return TAV_ERR_ARGUMENT;
    const std::string stem = (folder ? folder : TempFolder()) + std::string(TextOrEmpty(prefix));
    const std::string path = CreateNumberedFile(stem, TextOrEmpty(extension));
    buffer[0] = '\0';
    if (path.empty()) {
        const std::string why = folder ? "" : WhyTempFolderFails();
        return why.empty() ? TAV_ERR_FILE_OPEN : TavSetError(TAV_ERR_FILE_OPEN, 0, why.c_str());
    }
    if (std::ssize(path) >= size) {
        unlink(path.c_str());
        return TAV_ERR_ARGUMENT;
    }
    CopyTerminated(buffer, size, path);
    return TAV_OK;
}

tagTAVERR TavDelTempFontFiles() {
    // Also at the exit, after the folder may have gone with this process's record.
    const std::string folder = ExistingTempFolder();
    if (folder.empty()) return TAV_OK;
    // A folder that TEMP or TMP names is the user's choice, also through a link.
    const Descriptor held = IsChosenTempFolder(folder) ? OpenFolder(folder) : HoldListFolder(folder);
    if (!held.IsOpen()) return TAV_OK;
    const std::string pattern = std::string(kFontFilePrefix) + std::to_string(getpid()) + "_*.*";
    for (const std::string& name : NamesIn(held.Number())) {
        if (!MatchesPattern(name, pattern)) continue;
        const auto status = EntryStatusAt(held.Number(), name.c_str());
        if (!status || S_ISDIR(status->st_mode) || DeleteIfPresent(held, name)) continue;
        if (const Stream list = OpenLeftoverList(held, O_WRONLY | O_CREAT | O_APPEND, "a")) {
            std::fprintf(list.get(), "%s\n", (folder + name).c_str());
        }
    }
    return TAV_OK;
}

tagTAVERR TavDelFilesFromList() {
    const std::string folder = ExistingTempFolder();
    // In a folder that the user chose, a list and the files that it names may be the user's own, as nothing but a name
    // tells them from those of the library: there the start takes away only what the records name as made by it.
    if (folder.empty() || IsChosenTempFolder(folder)) return TAV_OK;
    const Descriptor held = HoldListFolder(folder);
    const std::string listPath = folder + kLeftoverListName;
    const Stream list = OpenLeftoverList(held, O_RDONLY, "r");
    if (!list) return TAV_OK;

    bool allDeleted = true;
    LineReader lines([file = list.get()](std::span<char> buffer) -> ptrdiff_t {
        const size_t count = std::fread(buffer.data(), 1, buffer.size(), file);
        return count == 0 && std::ferror(file) ? -1 : static_cast<ptrdiff_t>(count);
    }, kLongestListLine);
    while (lines.Next()) {
        if (lines.IsTooLong()) {
            TraceDetail("%s\n", LongLineText(listPath, lines.Number(), kLongestListLine).c_str());
            continue;
        }
        const std::string path(lines.Line());
        const bool isFontFile = FolderOf(path) == folder && NameOf(path).starts_with(kFontFilePrefix);
        if (isFontFile && !DeleteIfPresent(held, std::string(NameOf(path)))) allDeleted = false;
    }
    if (allDeleted) unlinkat(held.Number(), kLeftoverListName, 0);
    return TAV_OK;
}

#include "platform/stores/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/descriptor.h"

namespace tav {
namespace {

constexpr mode_t kNewFileMode = 0666;

bool WriteAll(const Descriptor& file, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = write(file.Number(), text.data(), text.size());
        if (written < 0 && errno != EINTR) return false;
        if (written > 0) text.remove_prefix(written);
    }
    return true;
}

/// The file appears with all of its text or not at all: another process would take an empty one for finished.
bool CreateComplete(const std::string& path, std::string_view text) {
    const std::string draftPath = path + '.' + std::to_string(std::random_device()());
    // Unlike mkstemp, this gives the permissions that the user wants.
    const Descriptor draft(open(draftPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode));
    if (!draft.IsOpen()) return false;
    const bool created = WriteAll(draft, text) && std::rename(draftPath.c_str(), path.c_str()) == 0;
    if (!created) unlink(draftPath.c_str());
    return created;
}

}  // namespace

std::optional<std::string> ReadTextFile(const std::string& path) {
    const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen()) return errno == ENOENT ? std::optional(std::string()) : std::nullopt;
    std::string text;
    char chunk[BUFSIZ];
    while (const ssize_t count = read(file.Number(), chunk, sizeof chunk)) {
        if (count < 0 && errno != EINTR) return std::nullopt;
        if (count > 0) text.append(chunk, count);
    }
    return text;
}

bool ReplaceTextFile(const std::string& path, std::string_view text) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0) return CreateComplete(path, text);

    // Opening it first refuses a read-only file, and makes the file that a link leads to.
    const Descriptor present(open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, kNewFileMode));
    std::error_code error;
    const std::string target = std::filesystem::canonical(path, error);
    if (error || fstat(present.Number(), &status) != 0 || !S_ISREG(status.st_mode)) return false;

    std::string draftPath = target + ".XXXXXX";
    const Descriptor draft(mkostemp(draftPath.data(), O_CLOEXEC));
    if (!draft.IsOpen()) return false;
    const bool replaced = WriteAll(draft, text) && fchmod(draft.Number(), status.st_mode & ACCESSPERMS) == 0 &&
                          std::rename(draftPath.c_str(), target.c_str()) == 0;
    if (!replaced) unlink(draftPath.c_str());
    return replaced;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        std::string_view line = text.substr(0, text.find('\n'));
        text.remove_prefix(std::min(line.size() + 1, text.size()));
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.emplace_back(line);
    }
    return lines;
}

}  // namespace tav

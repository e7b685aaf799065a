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

/// 0, or the system's error number.
int WriteAll(const Descriptor& file, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = write(file.Number(), text.data(), text.size());
        if (written < 0 && errno != EINTR) return errno;
        if (written > 0) text.remove_prefix(written);
    }
    return 0;
}

/// The draft's text, put in place of the file; 0, or the system's error number. A draft that fails is taken away.
int TakePlace(const std::string& draftPath, const Descriptor& draft, std::string_view text, const std::string& file,
              const struct stat* old) {
    int cause = WriteAll(draft, text);
    if (!cause && old && fchmod(draft.Number(), old->st_mode & ACCESSPERMS) != 0) cause = errno;
    if (!cause && std::rename(draftPath.c_str(), file.c_str()) != 0) cause = errno;
    if (cause) unlink(draftPath.c_str());
    return cause;
}

/// The file appears with all of its text or not at all: another process would take an empty one for finished.
int CreateComplete(const std::string& path, std::string_view text) {
    const std::string draftPath = path + '.' + std::to_string(std::random_device()());
    // Unlike mkstemp, this gives the permissions that the user wants.
    const Descriptor draft(open(draftPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode));
    if (!draft.IsOpen()) return errno;
    return TakePlace(draftPath, draft, text, path, nullptr);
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

int ReplaceTextFile(const std::string& path, std::string_view text) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0) return CreateComplete(path, text);

    // Opening it first refuses a read-only file, and makes the file that a link leads to.
    const Descriptor present(open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, kNewFileMode));
    if (!present.IsOpen()) return errno;
    std::error_code error;
    const std::string target = std::filesystem::canonical(path, error);
    if (error) return error.value();
    if (fstat(present.Number(), &status) != 0) return errno;
    if (!S_ISREG(status.st_mode)) return EINVAL;

    std::string draftPath = target + ".XXXXXX";
    const Descriptor draft(mkostemp(draftPath.data(), O_CLOEXEC));
    if (!draft.IsOpen()) return errno;
    return TakePlace(draftPath, draft, text, target, &status);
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

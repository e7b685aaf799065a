/*
 * Reads a file whole in chunks, and replaces one by filling a draft that takes its name as the
 * last step, so that a failure before then leaves the old file as it was.
 */
#include "platform/stores/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <tav/file_manager_module.hpp>

#include "platform/descriptor.h"
#include "platform/file_draft.h"

namespace tav {
std::optional<std::string> ReadTextFile(const std::string& path) {
    const Descriptor file(OpenWithoutWaiting(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen()) return errno == ENOENT ? std::optional(std::string()) : std::nullopt;
    std::string text;
    char chunk[BUFSIZ];
    // A read that a signal broke off gives -1 with EINTR, passes both tests and is tried again; 0
    // is the end of the file.
    while (const ssize_t count = read(file.Number(), chunk, sizeof chunk)) {
        if (count < 0 && errno != EINTR) return std::nullopt;
        if (count > 0) text.append(chunk, count);
    }
    return text;
}

int ReplaceTextFile(const std::string& path, std::string_view text) {
    // A file that may not be written, or one that is no plain file, is not replaced.
    struct stat status;
    if (stat(path.c_str(), &status) == 0) {
        if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) return EINVAL;
        // The file's own permission must be asked for, since putting another file under its name
        // needs write permission on the folder alone.
        if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    }
    FileDraft draft(path);
    if (const int refusal = draft.Refusal()) return refusal;
    int opened = -1;
    if (OpenDescriptor(draft.Path(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, opened) != TAV_OK) return errno;
    const Descriptor file(opened);
    if (const int cause = WriteAll(file, text)) return cause;
    if (const int cause = draft.WriteOut()) return cause;
    return draft.TakePlace();
}

}  // namespace tav

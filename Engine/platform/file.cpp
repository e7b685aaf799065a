/*
 * Wraps the handles of the file layer in File, keeps the name of a temporary file in TempFile, and
 * answers questions about paths. File passes its work on to the Tav calls and turns short reads
 * and writes into errors. The path functions treat memory names apart, since the system's own
 * calls know only names on disk. The refusal functions build on WhatIsNoFile and leave their text
 * in the file layer's error record.
 */
#include "platform/file.h"

#include <sys/stat.h>
#include <tav/kernel.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <tav/file_manager_module.hpp>
#include <utility>

#include "platform/paths.h"

namespace tav {

// The source is left with handle 0, so its destructor closes nothing; a borrowed handle stays
// borrowed after the move.
File::File(File&& other) noexcept : handle_(std::exchange(other.handle_, 0)), owned_(other.owned_) {}

File& File::operator=(File&& other) noexcept {
    // Without this test, a self-move would close the handle and leave the object empty.
    if (this != &other) {
        Close();
        handle_ = std::exchange(other.handle_, 0);
        owned_ = other.owned_;
    }
    return *this;
}

tagTAVERR File::Open(const char* path, int mode) {
    // Must come before owned_ is set: Close goes by the old flag, and would otherwise close a
    // handle that was only borrowed.
    Close();
    owned_ = true;
    return TavOpen(path, mode, &handle_);
}

tagTAVERR File::OpenAtOffset(HTAVFILE parent, LONG offset) {
    Close();
    owned_ = true;
    return TavOpenAtOffset(parent, offset, &handle_);
}

tagTAVERR File::Close() {
    // The handle is cleared before TavClose, so a failed close is reported once and a second Close
    // answers TAV_OK.
    const HTAVFILE handle = std::exchange(handle_, 0);
    return handle && owned_ ? TavClose(handle) : TAV_OK;
}

tagTAVERR File::Read(void* buffer, size_t size) { return ReadSome(buffer, size) == size ? TAV_OK : TAV_ERR_FILE_READ; }

size_t File::ReadSome(void* buffer, size_t size) {
    UINT count = 0;
    // The result is dropped; callers learn of an error only from the count, which starts at 0.
    TavRead(handle_, buffer, std::min<size_t>(size, UINT32_MAX), &count);
    return count;
}

tagTAVERR File::ReadRest(std::vector<uint8_t>& bytes) {
    DWORD size = 0;
    if (const tagTAVERR result = TavGetFileSize(handle_, &size)) return result;
    // The minimum keeps the subtraction from wrapping: size 100 at position 30 leaves 70 bytes, at
    // position 120 none.
    bytes.resize(size - std::min(size, Position()));
    return Read(bytes.data(), bytes.size());
}

tagTAVERR File::Write(const void* data, size_t size) {
    // Refused before anything is written, since the count that comes back has only 32 bits.
    if (size > UINT32_MAX) return TAV_ERR_FILE_WRITE;
    UINT count = 0;
    if (const tagTAVERR result = TavWrite(handle_, data, size, &count)) return result;
    return count == size ? TAV_OK : TAV_ERR_FILE_WRITE;
}

tagTAVERR File::Seek(int64_t offset, int origin) {
    if (std::in_range<LONG>(offset)) return TavSeek(handle_, offset, origin);
    if (origin != TAV_SEEK_START || !std::in_range<DWORD>(offset)) return TAV_ERR_FILE_SEEK;
    // The file layer's offsets are signed, so the upper half of the range takes more than one move.
    if (const tagTAVERR result = TavSeek(handle_, 0, TAV_SEEK_START)) return result;
    // An offset of 3000000000 takes steps of 2147483647 and 852516353. If a step fails, the
    // position stays where the earlier ones left it.
    for (; offset > 0; offset -= INT32_MAX) {
        const LONG step = std::min<int64_t>(offset, INT32_MAX);
        if (const tagTAVERR result = TavSeek(handle_, step, TAV_SEEK_CURRENT)) return result;
    }
    return TAV_OK;
}

uint32_t File::Position() const {
    DWORD position = 0;
    return TavTell(handle_, &position) == TAV_OK ? position : 0;
}

uint32_t File::Size() const {
    DWORD size = 0;
    return TavGetFileSize(handle_, &size) == TAV_OK ? size : 0;
}

tagTAVERR TempFile::Create(const char* prefix, const char* extension, const char* folder) {
    Remove();
    char path[PATH_MAX];
    const tagTAVERR result = TavGetTmpFileName(folder, prefix, extension, path, sizeof path);
    // After a failure path_ stays empty, so the destructor has nothing to delete.
    if (result == TAV_OK) path_ = path;
    return result;
}

void TempFile::Remove() {
    // Keep empties path_ as it hands over the name, so a second Remove does nothing.
    if (!path_.empty()) RemoveFile(Keep());
}

std::string TempFile::Keep() { return std::exchange(path_, {}); }

tagTAVERR ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    File file;
    if (const tagTAVERR result = file.Open(path, TAV_OPEN_READ)) return result;
    return file.ReadRest(bytes);
}

std::FILE* OpenStreamWithoutWaiting(const char* path, int flags, const char* mode) {
    const int descriptor = path ? OpenWithoutWaiting(path, flags | O_CLOEXEC) : -1;
    if (descriptor < 0) return nullptr;
    std::FILE* stream = fdopen(descriptor, mode);
    // Once fdopen succeeds the stream owns the descriptor; only after its failure is it closed
    // here.
    if (!stream) close(descriptor);
    return stream;
}

bool FileExists(const std::string& path) {
    int access = TAV_ACCESS_EXISTS;
    return TavAccess(path.c_str(), &access) == TAV_OK && access == 0;
}

bool NameOneFile(const std::string& one, const std::string& other) {
    if (IsMemoryPath(one) || IsMemoryPath(other)) return one == other;
    struct stat first, second;
    // Because stat follows links, a link and its target match. Where nothing is there, the answer
    // is false even for two equal names.
    return stat(one.c_str(), &first) == 0 && stat(other.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

void RemoveFile(const std::string& path) {
    // A memory path begins with "*" itself, yet must go to TavRemove, as unlink knows only names
    // on disk. Neither branch reports a failure.
    if (HasWildcard(path) && !IsMemoryPath(path)) {
        unlink(path.c_str());
    } else {
        TavRemove(path.c_str());
    }
}

namespace {

/// Whether a name of a descriptor of the process stands for a pipe that has no name, such as the shell's "<(...)" or a
/// command's standard input in a pipeline: the system names such a pipe "pipe:[INODE]" where a named one has its path.
bool NamesUnnamedPipe(const std::string& path) {
    const int descriptor = DescriptorNamedBy(path);
    struct stat status;
    if (descriptor < 0 || fstat(descriptor, &status) != 0 || !S_ISFIFO(status.st_mode)) return false;
    char target[64];
    const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
    const ssize_t length = readlink(link.c_str(), target, sizeof target);
    // readlink writes no terminating zero, so the length bounds the view. A longer target is cut
    // at 64 bytes, which does no harm as only its start counts.
    return length > 0 && std::string_view(target, static_cast<size_t>(length)).starts_with("pipe:");
}

}  // namespace

const char* WhatIsNoFile(const std::string& path) {
    struct stat status;
    if (IsMemoryPath(path) || stat(path.c_str(), &status) != 0) return nullptr;
    return NamesUnnamedPipe(path) ? "a pipe" : KindOfNoFile(status.st_mode);
}

std::string NoFileText(std::string_view path, const char* what) {
    return std::string(path) + " is no file but " + what;
}

tagTAVERR RefuseWhatIsNoFile(const char* path, tagTAVERR code) {
    const char* what = path ? WhatIsNoFile(path) : nullptr;
    return what ? TavSetError(code, 0, NoFileText(path, what).c_str()) : TAV_OK;
}

tagTAVERR RefuseWhatIsNoFileToAppendTo(const char* path, tagTAVERR code) {
    const char* what = path ? WhatIsNoFile(path) : nullptr;
    // The texts are compared, not the pointers, to let a character device pass.
    if (!what || std::string_view(what) == KindOfNoFile(S_IFCHR)) return TAV_OK;
    return TavSetError(code, 0, NoFileText(path, what).c_str());
}

tagTAVERR RecordOpenRefusal(const char* path, tagTAVERR code) {
    char text[512] = "";
    // Read before TavSetError replaces the record. The size leaves the last zero byte in place.
    // The space after the path keeps a text on "out.wav2" from being taken for one on "out.wav";
    // without a match the path alone is recorded.
    const bool told = TavGetLastError(nullptr, text, sizeof text - 1) == TAV_ERR_FILE_OPEN && path &&
                      std::string_view(text).starts_with(std::string(path) + ' ');
    return TavSetError(code, 0, told ? text : path ? path : "");
}

}  // namespace tav

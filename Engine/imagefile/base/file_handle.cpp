/*
 * Gives one set of read, write and seek operations over two kinds of access: handles of the file
 * layer and raw descriptors. Each operation looks at kind_ and takes the matching calls, with
 * handle_ holding either value. Only an Owned handle is closed here, and moving a FileHandle moves
 * that duty with it. Offsets and counts are checked against kMaxSize before they are narrowed for
 * the file layer.
 */
#include "imagefile/base/file_handle.h"

#include <sys/stat.h>
#include <tav/files.h>
#include <tav/kernel.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <tuple>
#include <utility>

#include "API/files/layer_file.h"
#include "platform/file_draft.h"

namespace tav {
namespace {

/// Calls `transfer(done)` until `count` bytes have moved or the file ends.
template <class Transfer>
int64_t TransferAll(size_t count, Transfer transfer) {
    size_t done = 0;
    // A call may move only part of the bytes, so the loop asks for the rest: of 10 bytes, 4 and
    // then an end of file give 4. An interrupted call is repeated; another error gives -1 even
    // when bytes have moved already.
    while (done < count) {
        const ssize_t moved = transfer(done);
        if (moved == 0) break;
        if (moved < 0 && errno != EINTR) return -1;
        if (moved > 0) done += moved;
    }
    return static_cast<int64_t>(done);
}

}  // namespace

FileHandle::FileHandle(Kind kind, DWORD handle, std::string path)
    : kind_(kind), handle_(handle), path_(std::move(path)) {}

// The members' default values come first, so the Close in the assignment finds nothing to close.
FileHandle::FileHandle(FileHandle&& other) noexcept { *this = std::move(other); }

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    // The result of closing the old file is lost here; a caller that needs it must call Close
    // before assigning.
    Close();
    kind_ = std::exchange(other.kind_, Kind::None);
    handle_ = std::exchange(other.handle_, 0);
    path_ = std::move(other.path_);
    foundMediumFull_ = std::exchange(other.foundMediumFull_, false);
    return *this;
}

FileHandle FileHandle::Open(const char* path, int mode) {
    HTAVFILE handle = 0;
    if (!path || TavOpen(path, mode, &handle) != TAV_OK) return {};
    return {Kind::Owned, handle, path};
}

FileHandle FileHandle::OpenForWriting(const char* path) {
    if (!path) return {};
    // The variable takes the question in and brings the answer out; nonzero selects the mode that
    // creates the file.
    int missing = TAV_ACCESS_EXISTS;
    TavAccess(path, &missing);
    return Open(path, missing ? TAV_OPEN_UPDATE_OR_CREATE : TAV_OPEN_UPDATE);
}

bool FileHandle::Stamp(FileStamp& stamp) const {
    if (!IsOpen()) return false;
    return IsRaw() ? StampOfDiskFile(Descriptor(), stamp) : StampOfFile(handle_, stamp);
}

bool FileHandle::ReadsEndAtSize() const {
    FileStamp stamp;
    constexpr int kReadsEndAtSize = 1;  // what a memory file's stamp tells beside its size
    // Only a memory file whose stamp says otherwise gives false; a handle without a stamp counts
    // as ending at its size.
    return !Stamp(stamp) || !stamp.memory || stamp.version[kReadsEndAtSize] != 0;
}

int64_t FileHandle::ReadableSize() { return ReadsEndAtSize() ? Size() : kMaxSize; }

FileHandle FileHandle::Borrow(HTAVFILE handle) { return {handle ? Kind::Borrowed : Kind::None, handle}; }
FileHandle FileHandle::BorrowRaw(int descriptor) { return {Kind::Raw, static_cast<DWORD>(descriptor)}; }
// An owned handle is lent as Borrowed, so the owner must outlive the loan. The path goes along,
// but a full medium found through the loan is noted only there.
FileHandle FileHandle::Lend() const { return {kind_ == Kind::Owned ? Kind::Borrowed : kind_, handle_, path_}; }

// The view owns its new handle but has no path, so Truncate leaves it as it is.
tagTAVERR FileHandle::OpenAtOffset(int64_t offset, FileHandle& view) const {
    if (offset < 0 || offset > kMaxSize) return TAV_ERR_FILE_SEEK;
    HTAVFILE handle = 0;
    if (const tagTAVERR error = TavOpenAtOffset(LayerHandle(), static_cast<LONG>(offset), &handle)) return error;
    view = {Kind::Owned, handle};
    return TAV_OK;
}

tagTAVERR FileHandle::Close() {
    // Both fields are cleared before closing, so a second Close, such as the destructor's, does
    // nothing. The path and the full-medium flag stay.
    const HTAVFILE handle = std::exchange(handle_, 0);
    const bool owned = std::exchange(kind_, Kind::None) == Kind::Owned;
    return owned && TavClose(handle) != TAV_OK ? TAV_ERR_IMF_CLOSE : TAV_OK;
}

int64_t FileHandle::Read(void* buffer, size_t count) {
    if (!IsOpen() || count > kMaxSize) return -1;
    if (IsRaw()) {
        return TransferAll(
            count, [&](size_t done) { return ::read(Descriptor(), static_cast<char*>(buffer) + done, count - done); });
    }
    UINT read = 0;
    if (count > 0 && TavRead(handle_, buffer, static_cast<UINT>(count), &read) != TAV_OK) return -1;
    return read;
}

int64_t FileHandle::Write(const void* data, size_t count) {
    if (!IsOpen() || count > kMaxSize) return -1;
    if (IsRaw()) {
        const int64_t written = TransferAll(count, [&](size_t done) {
            return ::write(Descriptor(), static_cast<const char*>(data) + done, count - done);
        });
        // The flag is only set here, so it still tells of an earlier full medium after later
        // writes succeed.
        if (written < 0 && FileDraft::IsMediumFull(errno)) foundMediumFull_ = true;
        return written;
    }
    UINT written = 0;
    const tagTAVERR result = count > 0 ? TavWrite(handle_, data, static_cast<UINT>(count), &written) : TAV_OK;
    // The file layer records a full medium also for a write that it could do only in part.
    if ((result != TAV_OK || written < count) && TavGetLastError(nullptr, nullptr, 0) == TAV_ERR_DISK_FULL) {
        foundMediumFull_ = true;
    }
    return result == TAV_OK ? written : -1;
}

bool FileHandle::Seek(int64_t offset) {
    if (!IsOpen() || offset < 0 || offset > kMaxSize) return false;
    if (IsRaw()) return ::lseek(Descriptor(), offset, SEEK_SET) == offset;
    return TavSeek(handle_, static_cast<LONG>(offset), TAV_SEEK_START) == TAV_OK;
}

int64_t FileHandle::SeekToEnd() {
    if (IsRaw()) return ::lseek(Descriptor(), 0, SEEK_END);
    return IsOpen() && TavSeek(handle_, 0, TAV_SEEK_END) == TAV_OK ? Tell() : -1;
}

int64_t FileHandle::Tell() {
    if (IsRaw()) return ::lseek(Descriptor(), 0, SEEK_CUR);
    DWORD position = 0;
    return IsOpen() && TavTell(handle_, &position) == TAV_OK ? int64_t{position} : -1;
}

int64_t FileHandle::Size() {
    // The position is put back after measuring. If Tell failed, its -1 makes Seek refuse, and the
    // answer is -1 as well.
    const int64_t position = Tell();
    const int64_t size = SeekToEnd();
    return Seek(position) ? size : -1;
}

void FileHandle::Truncate(int64_t size) {
    if (IsRaw()) {
        std::ignore = ::ftruncate(Descriptor(), size);
        return;
    }
    // The file-manager module may have given a stream inside the file of this name, which its size gives away.
    struct stat status;
    if (path_.empty() || IsMemoryPath(path_.c_str()) || ::stat(path_.c_str(), &status) != 0) return;
    // The handle must still be open, as Size gives -1 for a closed one and the comparison then
    // fails.
    if (status.st_size == Size()) std::ignore = ::truncate(path_.c_str(), size);
}

// A count of 70000 moves as 33600, 33600 and 2800 bytes. The count falls by what was really read,
// so short reads are continued; after a failure the target keeps the pieces already written.
tagTAVERR CopyBytes(FileHandle& source, FileHandle& target, int64_t count) {
    uint8_t buffer[33600];
    while (count > 0) {
        const size_t piece = std::min<int64_t>(count, sizeof buffer);
        const int64_t read = source.Read(buffer, piece);
        if (read <= 0) return TAV_ERR_IMF_READ;
        if (!target.WriteAll(buffer, read)) return TAV_ERR_IMF_WRITE;
        count -= read;
    }
    return TAV_OK;
}

}  // namespace tav

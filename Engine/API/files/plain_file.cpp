/*
 * Passes reads, writes and seeks to a descriptor that the object owns, while the system keeps the
 * position. Reads and writes share one loop that moves the bytes in pieces, and failures of the
 * system calls become error codes of the file layer. Closing forgets the descriptor, so the
 * destructor may follow an explicit close.
 */
#include "API/files/plain_file.h"

#include <sys/stat.h>
#include <tav/kernel.h>
#include <unistd.h>

#include <algorithm>
#include <tav/file_manager_module.hpp>
#include <utility>

namespace tav {
namespace {

constexpr UINT kMaxPiece = 65535;

// Seek hands its origin to lseek untranslated, which relies on these values being equal.
static_assert(TAV_SEEK_START == SEEK_SET && TAV_SEEK_CURRENT == SEEK_CUR && TAV_SEEK_END == SEEK_END);

/// Repeats a system call until `size` bytes are moved or it moves nothing; false at an error.
template <class Byte, class Transfer>
bool TransferInPieces(Transfer transfer, int descriptor, Byte* bytes, UINT size, UINT& count) {
    while (count < size) {
        const ssize_t moved =
            TEMP_FAILURE_RETRY(transfer(descriptor, bytes + count, std::min(size - count, kMaxPiece)));
        // Zero is the end of the file for a read, so a short read succeeds. Write compares the
        // count with the size itself.
        if (moved <= 0) return moved == 0;
        count += moved;
    }
    return true;
}

tagTAVERR ToFilePosition(off_t offset, DWORD& position) {
    // Also catches the -1 of a failed lseek, as a negative offset does not fit.
    if (!std::in_range<DWORD>(offset)) return TAV_ERR_FILE_POSITION;
    position = offset;
    return TAV_OK;
}

}  // namespace

tagTAVERR PlainFile::Read(void* buffer, UINT size, UINT& count) {
    const bool ok = TransferInPieces(read, descriptor_, static_cast<char*>(buffer), size, count);
    return TavSetError(ok ? TAV_OK : TAV_ERR_FILE_READ, 0, nullptr);
}

tagTAVERR PlainFile::Write(const void* data, UINT size, UINT& count) {
    const bool ok = TransferInPieces(write, descriptor_, static_cast<const char*>(data), size, count);
    return TavSetError(!ok ? WriteErrorOf(errno) : count < size ? TAV_ERR_FILE_WRITE : TAV_OK, 0, nullptr);
}

tagTAVERR PlainFile::Seek(LONG offset, int origin) {
    return lseek(descriptor_, offset, origin) < 0 ? TavSetError(TAV_ERR_FILE_SEEK, 0, nullptr) : TAV_OK;
}

tagTAVERR PlainFile::Tell(DWORD& position) { return ToFilePosition(lseek(descriptor_, 0, SEEK_CUR), position); }

tagTAVERR PlainFile::GetSize(DWORD& size) {
    struct stat status;
    return fstat(descriptor_, &status) == 0 ? ToFilePosition(status.st_size, size) : TAV_ERR_FILE_POSITION;
}

tagTAVERR PlainFile::Close() {
    // Forgotten before the call, so a failed close is not repeated on a number that may by then
    // belong to another file.
    const int descriptor = std::exchange(descriptor_, -1);
    return descriptor < 0 || close(descriptor) == 0 ? TAV_OK : WriteErrorOf(errno);
}

}  // namespace tav

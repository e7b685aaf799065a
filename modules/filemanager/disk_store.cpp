/*
 * Serves a file on disk, or a descriptor that was already open, as a Store. OpenDiskStore turns
 * the mode into system flags, gets the descriptor and hands it to a DiskStore, which settles on
 * construction whether offsets apply. If they do, each transfer names its own place, so several
 * views can share the descriptor; if not, offsets are ignored and bytes pass in sequence.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <tav/file_manager_module.hpp>
#include <utility>

#include "store.h"

namespace tav::filemanager {
namespace {

class DiskStore final : public Store {
public:
    /// A descriptor that stands as it was opened is written where it stands, not at positions of the store's own,
    /// unless it is a plain file at its start that is not appended to, such as a draft's: that is a file like any
    /// other, whose descriptor is left where the last writing ended.
    DiskStore(int descriptor, bool standing)
        : descriptor_(descriptor), standing_(standing), seekable_(IsSeekable(descriptor, standing)) {}
    ~DiskStore() override { Close(); }

    tagTAVERR ReadAt(uint64_t offset, void* buffer, UINT size, UINT& count) override {
        // One call may bring less than was asked: if 6 of 10 bytes arrive, the next round asks for
        // 4 at `offset + 6`. The end of the data leaves `count` short and is no error.
        while (count < size) {
            char* rest = static_cast<char*>(buffer) + count;
            const ssize_t got = TEMP_FAILURE_RETRY(seekable_ ? pread(descriptor_, rest, size - count, offset + count)
                                                             : read(descriptor_, rest, size - count));
            if (got < 0) return TAV_ERR_FILE_READ;
            if (got == 0) break;
            count += got;
        }
        return TAV_OK;
    }

    tagTAVERR WriteAt(uint64_t offset, const void* data, UINT size) override {
        for (UINT count = 0; count < size;) {
            const char* rest = static_cast<const char*>(data) + count;
            const ssize_t put = TEMP_FAILURE_RETRY(seekable_ ? pwrite(descriptor_, rest, size - count, offset + count)
                                                             : write(descriptor_, rest, size - count));
            // A call that returns 0 sets no `errno`, so it gets a fixed code.
            if (put <= 0) return put < 0 ? WriteErrorOf(errno) : TAV_ERR_FILE_WRITE;
            count += put;
        }
        // pwrite leaves the descriptor's own position alone, so it is moved by hand: 20 bytes
        // written at 100 leave it at 120.
        if (standing_ && seekable_) lseek(descriptor_, offset + size, SEEK_SET);
        return TAV_OK;
    }

    tagTAVERR GetSize(uint64_t& size) override {
        struct stat status;
        if (fstat(descriptor_, &status) != 0) return TAV_ERR_FILE_POSITION;
        size = status.st_size;
        return TAV_OK;
    }

    tagTAVERR Close() override {
        if (descriptor_ < 0) return TAV_OK;
        // The field becomes -1 before the result is known, so the destructor cannot close the same
        // number again after it was given to another file.
        return close(std::exchange(descriptor_, -1)) == 0 ? TAV_OK : WriteErrorOf(errno);
    }

    bool IsSeekable() const override { return seekable_; }
    bool Stamp(FileStamp& stamp) const override { return seekable_ && StampOfDiskFile(descriptor_, stamp); }

private:
    static bool IsSeekable(int descriptor, bool standing) {
        // Moving by 0 changes nothing and only asks for the position; a pipe answers -1.
        const off_t position = lseek(descriptor, 0, SEEK_CUR);
        if (!standing) return position >= 0;
        struct stat status;
        // Appending rules out offsets, since Linux then writes at the end whatever offset pwrite
        // is given.
        return position == 0 && fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
               !(fcntl(descriptor, F_GETFL) & O_APPEND);
    }

    int descriptor_;
    bool standing_;
    bool seekable_;
};

}  // namespace

tagTAVERR OpenDiskStore(const char* path, int mode, std::shared_ptr<Store>& store) {
    const int flags = SystemOpenFlags(mode);
    if (flags == kNoOpenFlags) return TAV_ERR_FILE_MODE;
    int descriptor = -1;
    if (const tagTAVERR result = OpenDescriptor(path, flags, descriptor)) return result;
    store = std::make_shared<DiskStore>(descriptor, StandingDescriptor(path, flags) >= 0);
    return TAV_OK;
}

}  // namespace tav::filemanager

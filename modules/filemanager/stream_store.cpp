/*
 * Gives access to one stream inside a compound file through the Store interface. IsStreamPath
 * tells whether a path names such a stream, and OpenStreamStore turns the open mode into stream
 * flags, opens the stream and hands out a shared store. Results of the stream library become TAV
 * errors on the way out. One mutex guards reads, writes, size and stamp queries.
 */
#include <tav/fm.hpp>

#include <mutex>
#include <string>

#include "store.h"

namespace tav::filemanager {
namespace {

// `otherwise` names the operation that failed: an unlisted result becomes TAV_ERR_FILE_READ in
// ReadAt but TAV_ERR_FILE_WRITE in WriteAt.
tagTAVERR Translate(_FM_ERROR result, tagTAVERR otherwise) {
    switch (result) {
        case FM_OK:
            return TAV_OK;
        case FM_MEDIUM_FULL:
            return TAV_ERR_DISK_FULL;
        case FM_NO_MEMORY:
            return TAV_ERR_FILE_MEMORY;
        default:
            return otherwise;
    }
}

tagTAVERR TranslateOpening(_FM_ERROR result) {
    if (result == FM_NOT_FOUND) return TAV_ERR_FILE_NOT_FOUND;
    if (result == FM_ACCESS_DENIED || result == FM_SHARE_VIOLATION) return TAV_ERR_FILE_ACCESS;
    return Translate(result, TAV_ERR_FILE_OPEN);
}

/// Zero for an unknown mode.
uint32_t StreamMode(int mode, const char* path) {
    bool exists = false;
    switch (mode) {
        case TAV_OPEN_READ:
            return FM_READ | FM_SHARE_DENY_WRITE;  // Other processes may read too.
        case TAV_OPEN_WRITE:
            return FM_WRITE | FM_CREATE;
        case TAV_OPEN_UPDATE:
            return FM_READWRITE;
        // FM_CREATE is added only when the check succeeds and finds no stream.
        case TAV_OPEN_UPDATE_OR_CREATE:
            // A stream is not replaced because the question has failed; the open tells why.
            return CFMStream::IsExistingStream(path, exists) != FM_OK || exists ? FM_READWRITE
                                                                                : FM_READWRITE | FM_CREATE;
        default:
            return 0;
    }
}

/// The views of a stream may be used by different threads, so each transfer brings its position along under a lock.
class StreamStore final : public Store {
public:
    tagTAVERR Open(const char* path, uint32_t mode) { return TranslateOpening(stream_.Open(path, mode)); }

    tagTAVERR ReadAt(uint64_t offset, void* buffer, UINT size, UINT& count) override {
        // Stream sizes have 32 bits, so nothing lies at 4294967296 or beyond; reading there is no
        // error, while WriteAt refuses it.
        if (offset > UINT32_MAX) return TAV_OK;
        const std::lock_guard lock(mutex_);
        return Translate(stream_.Read(buffer, size, offset, count), TAV_ERR_FILE_READ);
    }

    tagTAVERR WriteAt(uint64_t offset, const void* data, UINT size) override {
        if (offset > UINT32_MAX) return TAV_ERR_FILE_WRITE;
        const std::lock_guard lock(mutex_);
        uint32_t written = 0;
        return Translate(stream_.Write(data, size, offset, written), TAV_ERR_FILE_WRITE);
    }

    tagTAVERR GetSize(uint64_t& size) override {
        const std::lock_guard lock(mutex_);
        uint32_t streamSize = 0;
        const _FM_ERROR result = stream_.GetStreamSize(streamSize);
        size = streamSize;
        return Translate(result, TAV_ERR_FILE_POSITION);
    }

    tagTAVERR Close() override { return Translate(stream_.Close(), TAV_ERR_FILE_WRITE); }

    // The pointer lives only as long as the store, and calls made through it bypass mutex_.
    CFMStream* Stream() override { return &stream_; }

    bool Stamp(FileStamp& stamp) const override {
        const std::lock_guard lock(mutex_);
        return stream_.GetStamp(stamp);
    }

private:
    // Mutable so that the const Stamp can lock it.
    mutable std::mutex mutex_;
    CFMStream stream_;
};

}  // namespace

bool IsStreamPath(const char* path) {
    const std::string name(path);
    // The search skips the first character, so a leading bar separates nothing. For "a.doc|x"
    // fileEnd is 5, and "a.doc|" is tested, bar included.
    const size_t fileEnd = name.find('|', 1);
    if (fileEnd == std::string::npos) return false;
    bool isCompound = false;
    CFMStorage::IsItCompoundStorage(name.substr(0, fileEnd + 1).c_str(), isCompound);
    return isCompound;
}

tagTAVERR OpenStreamStore(const char* path, int mode, std::shared_ptr<Store>& store) {
    const uint32_t streamMode = StreamMode(mode, path);
    if (streamMode == 0) return TAV_ERR_FILE_MODE;
    auto stream = std::make_shared<StreamStore>();
    if (const tagTAVERR result = stream->Open(path, streamMode)) return result;
    // Assigned only after a successful open: a failure leaves the caller's pointer as it was, and
    // no other thread can reach the stream during the unlocked Open.
    store = std::move(stream);
    return TAV_OK;
}

}  // namespace tav::filemanager

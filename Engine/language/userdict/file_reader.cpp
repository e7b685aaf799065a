/*
 * Gives buffered, sequential reading of an open file, with handle functions around it. Read copies
 * from the current chunk and calls Fill when that is used up; Fill loads the next chunk and counts
 * down the remainder that Open measured. The file is only borrowed, so it must stay open while the
 * reader is in use.
 */
#include "language/userdict/file_reader.h"

#include <algorithm>
#include <memory>

#include "language/userdict/no_memory.h"
#include "platform/file.h"

namespace tav {
namespace {

constexpr size_t kLargestChunk = 0x100003;

}  // namespace

tagTAVERR CChkFileReader::Open(HTAVFILE file) {
    DWORD start = 0;
    DWORD end = 0;
    if (TavTell(file, &start) != TAV_OK || TavGetFileSize(file, &end) != TAV_OK) return TAV_ERR_SPELL_READ;
    file_ = file;
    chunk_.clear();
    position_ = 0;
    // Measured from the position at opening; one beyond the end, say 10 in a file of 4 bytes,
    // leaves 0 rather than wrapping round.
    remaining_ = end - std::min(start, end);
    return TAV_OK;
}

tagTAVERR CChkFileReader::Read(void* destination, size_t size, size_t* delivered) {
    tagTAVERR result = TAV_OK;
    size_t done = 0;
    while (done < size) {
        if (position_ == chunk_.size() && (result = Fill()) != TAV_OK) break;
        const size_t count = std::min(size - done, chunk_.size() - position_);
        std::copy_n(chunk_.data() + position_, count, static_cast<uint8_t*>(destination) + done);
        position_ += count;
        done += count;
    }
    // Also set after a failure: 10 bytes wanted with 4 left give 4 and TAV_ERR_SPELL_NO_MORE.
    if (delivered) *delivered = done;
    return result;
}

tagTAVERR CChkFileReader::Fill() {
    if (remaining_ == 0) return TAV_ERR_SPELL_NO_MORE;
    chunk_.resize(std::min(remaining_, kLargestChunk));
    position_ = 0;
    if (File::Borrow(file_).Read(chunk_.data(), chunk_.size()) != TAV_OK) {
        // Emptied so that a later Read does not deliver a buffer that was never properly filled.
        chunk_.clear();
        return TAV_ERR_SPELL_READ;
    }
    remaining_ -= chunk_.size();
    return TAV_OK;
}

}  // namespace tav

using namespace tav;

// The caller owns the reader and gives it back to ReleaseObject; when making it fails, the handle
// is null.
tagTAVERR ChkCreateFileReader(HTAVFILE file, HCHKREADER* reader) {
    if (!reader) return TAV_ERR_SPELL_MEMORY;
    *reader = nullptr;
    return CatchingNoMemory([&] {
        auto made = std::make_unique<CChkFileReader>();
        if (const tagTAVERR error = made->Open(file)) return error;
        *reader = made.release();
        return TAV_OK;
    });
}

tagTAVERR ChkReaderRead(HCHKREADER reader, UINT size, void* destination, UINT* delivered) {
    if (!reader || !destination) return TAV_ERR_SPELL_MEMORY;
    size_t count = 0;
    const tagTAVERR result =
        CatchingNoMemory([&] { return static_cast<CChkFileReader*>(reader)->Read(destination, size, &count); });
    if (delivered) *delivered = static_cast<UINT>(count);
    return result;
}

tagTAVERR ReleaseObject(HCHKREADER reader) {
    delete static_cast<CChkFileReader*>(reader);
    return TAV_OK;
}

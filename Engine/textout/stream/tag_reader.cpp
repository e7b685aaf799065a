/*
 * Splits a byte stream into commands, letter records and parameters. Bytes are taken through Peek,
 * which fetches the next block when position_ reaches the end of block_, so an element may run
 * across blocks. blockOffset_ is where block_ starts in the file; with position_ it makes the
 * bookmark to which TagReloadBlock returns. As nothing is escaped, the caller has to read each
 * element by its own structure.
 */
#include "textout/stream/tag_reader.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

#include "textout/stream/text_failure.h"

namespace tav {
namespace {

constexpr size_t kMaxNumberLength = 31;

}  // namespace

BYTE TagReader::TagGetByte() {
    if (!Peek()) FailText(TAV_ERR_TXT_END_OF_FILE, fileName_);
    return block_[position_++];
}

void TagReader::TagGetBytes(std::span<BYTE> bytes) {
    for (BYTE& byte : bytes) byte = TagGetByte();
}

Tag TagReader::TagGetCommand() {
    std::array<BYTE, 5> header{};
    for (BYTE& byte : header) {
        // A file that ends within these five bytes also counts as ended, not as damaged.
        if (!Peek()) return Tag::EndOfStream;
        byte = TagGetByte();
        // A letter is known by its first byte; reading on would eat into its record.
        if (header[0] == kLetterStart) return Tag::Letter;
    }
    if (header[0] != kCommandEscape || header[1] != kCommandStart) FailText(TAV_ERR_TXT_MALFORMED);
    return static_cast<Tag>(TagCode(header[2], header[3], header[4]));
}

tagLETTER TagReader::TagGetLetter() {
    tagLETTER letter;
    TagGetBytes({reinterpret_cast<BYTE*>(&letter), sizeof letter});
    return letter;
}

std::string TagReader::TagGetText(size_t maxLength) {
    std::string text;
    for (BYTE byte = TagGetByte(); byte != kParameterEnd; byte = TagGetByte()) {
        if (text.size() == maxLength) FailText(TAV_ERR_MEMORY);
        text += static_cast<char>(byte);
    }
    return text;
}

int TagReader::TagGetInt() {
    // 31 digits can exceed even a long long; strtoll then gives its limit, which is clamped to an
    // int.
    const long long value = std::strtoll(TagGetText(kMaxNumberLength).c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

void TagReader::TagGetEnd() {
    if (TagGetByte() != kCommandEnd) FailText(TAV_ERR_TXT_MALFORMED, fileName_);
}

void TagReader::TagSkipCommand() {
    while (TagGetByte() != kCommandEnd) {
    }
}

void TagReader::TagReloadBlock(Bookmark bookmark) {
    // A place within the loaded block needs no reading. After RemoveInputBuffer the offsets may
    // agree at 0 though nothing is loaded, hence the test for an empty block.
    if (!inMemory_ && (bookmark.blockOffset != blockOffset_ || block_.empty())) {
        if (!file_) Open();
        const auto offset = static_cast<LONG>(bookmark.blockOffset);
        if (const tagTAVERR error = TavSeek(file_, offset, TAV_SEEK_START)) FailText(error, fileName_, offset);
        blockOffset_ = bookmark.blockOffset;
        ReadBlock();
    }
    // A position equal to the size is valid: the next Peek moves on to the following block.
    if (bookmark.position > block_.size()) FailText(TAV_ERR_TXT_END_OF_FILE, fileName_);
    position_ = bookmark.position;
}

int TagReader::PercentRead() const {
    if (fileSize_ == 0) return 0;
    // In 32 bits the product would overflow from about 43 million bytes on.
    return static_cast<int>(std::min<uint64_t>((uint64_t{blockOffset_} + block_.size()) * 100 / fileSize_, 100));
}

void TagReader::RemoveInputBuffer() {
    if (file_) TavClose(std::exchange(file_, 0));
    block_ = {};
    blockOffset_ = position_ = 0;
}

void TagReader::Open() {
    if (fileName_.empty()) FailText(TAV_ERR_TXT_ARGUMENT);
    HTAVFILE file = 0;
    if (TavOpen(fileName_.c_str(), TAV_OPEN_READ, &file) != TAV_OK) FailText(TAV_ERR_FILE_NOT_FOUND, fileName_);
    // Stored before the size is asked for, so that the destructor closes the file if that fails.
    file_ = file;
    if (const tagTAVERR error = TavGetFileSize(file_, &fileSize_)) FailText(error, fileName_);
}

bool TagReader::ReadNextBlock() {
    if (inMemory_) FailText(TAV_ERR_TXT_MALFORMED);
    if (!file_) Open();
    // Counts the bytes really read, so a short block keeps the offset right and repeated tries at
    // the end do not move it.
    blockOffset_ += static_cast<DWORD>(block_.size());
    ReadBlock();
    return !block_.empty();
}

void TagReader::ReadBlock() {
    // Emptied first, so that a failed read leaves no old bytes under the new offset.
    block_ = {};
    position_ = 0;
    UINT count = 0;
    if (TavRead(file_, fileBuffer_.data(), kTagBlockSize, &count) != TAV_OK) FailText(TAV_ERR_FILE_READ, fileName_);
    block_ = std::span(fileBuffer_).first(count);
}

}  // namespace tav

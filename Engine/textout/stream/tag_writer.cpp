/*
 * Frames commands, letters and parameters as bytes and collects them in a buffer, all by way of
 * TagPutByte. When room runs short, MakeRoom enlarges a memory writer's buffer, while a file
 * writer opens its file once and then writes out full blocks. Only FlushICFWriteBuffer makes the
 * appended bytes final: it clears unfinished_, and without it the destructor cuts the file back to
 * start_.
 */
#include "textout/stream/tag_writer.h"

#include <unistd.h>

#include <utility>

#include "textout/stream/text_failure.h"

namespace tav {
namespace {

/// A memory writer grows when less than this is free.
constexpr size_t kMemoryHeadroom = 256;

/// A full medium is told apart from the other failures to write.
tagTAVERR WriteFailure(tagTAVERR result) {
    return result == TAV_OK || result == TAV_ERR_DISK_FULL ? result : TAV_ERR_FILE_WRITE;
}

/// A name that the system's calls reach as it stands: not a memory file, nor a stream in a storage.
bool IsPlainFileName(const std::string& name) { return !name.starts_with('*') && !name.starts_with('|'); }

}  // namespace

TagWriter::~TagWriter() {
    // The file is closed before it is cut, so no buffered bytes can land after the cut. The result
    // is dropped, as a destructor must not throw.
    Close();
    if (unfinished_) CutBackToStart();
}

void TagWriter::TagPutByte(BYTE byte) {
    if (!active_) return;
    // An empty buffer also ends up in MakeRoom, which is how the first byte opens the file. A
    // memory buffer of 1024 grows once 769 bytes are used.
    if (used_ + (inMemory_ ? kMemoryHeadroom : 1) > buffer_.size()) MakeRoom();
    buffer_[used_++] = byte;
}

void TagWriter::TagPutBytes(std::span<const BYTE> bytes) {
    for (const BYTE byte : bytes) TagPutByte(byte);
}

void TagWriter::TagPutHexBytes(std::span<const BYTE> bytes) {
    for (const BYTE byte : bytes) PutHexDigits(byte);
}

void TagWriter::TagPutCommand(Tag tag) {
    TagPutByte(kCommandEscape);
    TagPutByte(kCommandStart);
    // The name needs a variable of its own, since the span only refers to it. Its terminator is
    // not written.
    const auto name = TagName(tag);
    for (const char letter : std::span(name).first<3>()) TagPutByte(letter);
}

void TagWriter::TagPutLetter(const tagLETTER& letter) {
    // The record goes out unfiltered, framing bytes included; a reader takes it by its length.
    TagPutByte(kLetterStart);
    TagPutBytes({reinterpret_cast<const BYTE*>(&letter), sizeof letter});
}

void TagWriter::TagPutLineEndHyphen(const tagLETTER& letter) {
    TagPutCommand(Tag::LineEndHyphen);
    TagPutLetter(letter);
    TagPutByte(kParameterEnd);
    TagPutEnd();
}

void TagWriter::TagPutText(std::string_view text) {
    for (const BYTE byte : text) {
        // With no escaping, such a byte would end the parameter or the command early.
        if (!IsFramingByte(byte)) TagPutByte(byte);
    }
    TagPutByte(kParameterEnd);
}

void TagWriter::TagPutInt(int value) { TagPutText(std::to_string(value)); }

void TagWriter::TagPutHex2(int value) {
    PutHexDigits(static_cast<BYTE>(value));
    TagPutByte(kParameterEnd);
}

void TagWriter::TagPutHex4(int value) {
    // Only the low 16 bits count: 0x1A2B gives 1A here, then 2B and the end of the parameter.
    PutHexDigits(static_cast<BYTE>(value >> 8));
    TagPutHex2(value);
}

std::vector<BYTE> TagWriter::TakeBytes() {
    // Cuts off the unused room, so the caller gets just the bytes written.
    buffer_.resize(std::exchange(used_, 0));
    return std::exchange(buffer_, {});
}

void TagWriter::FlushICFWriteBuffer() {
    const tagTAVERR error = Close();
    if (error) CutBackToStart();
    // Cleared before the failure is thrown, or the destructor would cut the file a second time.
    unfinished_ = false;
    if (error) FailText(error, fileName_);
}

void TagWriter::PutHexDigits(BYTE byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    TagPutByte(kDigits[byte >> 4]);
    TagPutByte(kDigits[byte & 0x0F]);
}

void TagWriter::MakeRoom() {
    if (!inMemory_ && !file_) Open();
    if (inMemory_ || buffer_.empty()) return GrowBuffer();
    if (const tagTAVERR error = WriteBlock()) FailText(error, fileName_);
}

void TagWriter::GrowBuffer() {
    const size_t size = buffer_.size() + kTagBlockSize;
    try {
        buffer_.resize(size);
    } catch (const std::bad_alloc&) {
        // A failed resize leaves the old bytes in place. Taking them frees the memory before the
        // failure is reported, and shows whether there were any.
        const bool wasFirst = TakeBytes().empty();
        FailText(TAV_ERR_MEMORY, wasFirst ? "pATMBuf" : "pNewBuf", static_cast<int>(size));
    }
}

void TagWriter::Open() {
    if (fileName_.empty()) FailText(TAV_ERR_TXT_ARGUMENT);
    HTAVFILE file = 0;
    if (TavOpen(fileName_.c_str(), TAV_OPEN_UPDATE_OR_CREATE, &file) != TAV_OK) {
        FailText(TAV_ERR_FILE_CREATE, fileName_);
    }
    file_ = file;
    if (TavSeek(file_, 0, TAV_SEEK_END) != TAV_OK || TavTell(file_, &start_) != TAV_OK) {
        FailText(TAV_ERR_FILE_SEEK, fileName_);
    }
    // Set only now that start_ is known. Had it been set earlier, a failed seek would lead to a
    // cut at 0 and lose the whole file.
    unfinished_ = true;
}

tagTAVERR TagWriter::WriteBlock() {
    // Reset before writing, so that Close does not write a failed block again.
    const UINT size = std::exchange(used_, 0);
    UINT written = 0;
    if (size == 0) return TAV_OK;
    const tagTAVERR result = TavWrite(file_, buffer_.data(), size, &written);
    // A short count is a failure even when the call reports success.
    return written == size ? WriteFailure(result) : WriteFailure(result == TAV_OK ? TAV_ERR_FILE_WRITE : result);
}

tagTAVERR TagWriter::Close() {
    const tagTAVERR written = file_ ? WriteBlock() : TAV_OK;
    // The file is closed even if the last block failed; that earlier error is the one returned.
    const tagTAVERR closed = file_ ? WriteFailure(TavClose(std::exchange(file_, 0))) : TAV_OK;
    // An empty buffer sends a later byte through MakeRoom, which opens the file again and takes a
    // new start_.
    buffer_.clear();
    used_ = 0;
    return written != TAV_OK ? written : closed;
}

/// A file that cannot be cut keeps what it holds: there is nobody left to tell.
void TagWriter::CutBackToStart() const {
    if (IsPlainFileName(fileName_)) static_cast<void>(truncate(fileName_.c_str(), start_));
}

}  // namespace tav

#include "textout/stream/tag_writer.h"

#include <utility>

#include "textout/stream/text_failure.h"

namespace tav {

void TagWriter::TagPutByte(BYTE byte) {
    if (!active_) return;
    if (!file_) Open();
    if (used_ == block_.size() && !WriteBlock()) FailText(TAV_ERR_FILE_WRITE, fileName_);
    block_[used_++] = byte;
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
    const auto name = TagName(tag);
    for (const char letter : std::span(name).first<3>()) TagPutByte(letter);
}

void TagWriter::TagPutLetter(const tagLETTER& letter) {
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
    PutHexDigits(static_cast<BYTE>(value >> 8));
    TagPutHex2(value);
}

void TagWriter::FlushICFWriteBuffer() {
    if (!Close()) FailText(TAV_ERR_FILE_WRITE, fileName_);
}

void TagWriter::PutHexDigits(BYTE byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    TagPutByte(kDigits[byte >> 4]);
    TagPutByte(kDigits[byte & 0x0F]);
}

void TagWriter::Open() {
    if (fileName_.empty()) FailText(TAV_ERR_TXT_ARGUMENT);
    HTAVFILE file = 0;
    if (TavOpen(fileName_.c_str(), TAV_OPEN_UPDATE_OR_CREATE, &file) != TAV_OK) {
        FailText(TAV_ERR_FILE_CREATE, fileName_);
    }
    file_ = file;
    if (TavSeek(file_, 0, TAV_SEEK_END) != TAV_OK) FailText(TAV_ERR_FILE_SEEK, fileName_);
}

bool TagWriter::WriteBlock() {
    const UINT size = std::exchange(used_, 0);
    UINT written = 0;
    return size == 0 || (TavWrite(file_, block_.data(), size, &written) == TAV_OK && written == size);
}

bool TagWriter::Close() {
    if (!file_) return true;
    const bool written = WriteBlock();
    return TavClose(std::exchange(file_, 0)) == TAV_OK && written;
}

}  // namespace tav

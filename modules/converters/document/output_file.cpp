/*
 * Collects output in memory and passes it to the file once at least 16384 bytes have gathered.
 * Close writes the rest, while the destructor only closes the handle, so a document that an
 * exception cuts short stays incomplete.
 */
#include "document/output_file.h"

#include <utility>

#include "platform/text.h"
#include "textout/stream/text_failure.h"

namespace tav {
namespace {

constexpr size_t kBufferSize = 16384;

}  // namespace

OutputFile::OutputFile(const char* path) : path_(path) {
    if (TavOpen(path, TAV_OPEN_WRITE, &file_) != TAV_OK) FailText(TAV_ERR_FILE_CREATE, path_);
}

OutputFile::~OutputFile() {
    if (file_) TavClose(file_);
}

OutputFile& OutputFile::operator<<(std::string_view text) {
    buffer_ += text;
    if (buffer_.size() >= kBufferSize) Flush();
    return *this;
}

void OutputFile::WriteUtf8(char16_t unicode) {
    AppendUtf8(buffer_, unicode);
    if (buffer_.size() >= kBufferSize) Flush();
}

void OutputFile::WriteHex(BYTE byte) {
    constexpr char kDigits[] = "0123456789abcdef";
    *this << kDigits[byte >> 4] << kDigits[byte & 0x0F];
}

void OutputFile::Close() {
    Flush();
    // The handle is set to 0 before the result is looked at, so the destructor does not close it
    // again when this throws.
    if (TavClose(std::exchange(file_, 0)) != TAV_OK) FailText(TAV_ERR_FILE_WRITE, path_);
}

void OutputFile::Flush() {
    if (buffer_.empty()) return;
    if (const tagTAVERR error = TavWrite(file_, buffer_.data(), static_cast<UINT>(buffer_.size()), nullptr)) {
        FailText(error, path_);
    }
    buffer_.clear();
}

}  // namespace tav

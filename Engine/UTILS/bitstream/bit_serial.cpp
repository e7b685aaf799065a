#include <tav/bit_serial.hpp>

#include <fcntl.h>

#include <algorithm>
#include <new>
#include <string>

#include <tav/file_manager_module.hpp>

#include "UTILS/log/report.h"
#include "platform/file.h"
#include "platform/file_draft.h"

using namespace tav;

namespace {

constexpr int kFailed = -1;
constexpr int kByteBits = 8;
constexpr int kWidestField = 32;
constexpr size_t kNumbersPerLine = 16;

struct StreamCloser {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};
using Stream = std::unique_ptr<std::FILE, StreamCloser>;

Stream OpenToRead(const char* name) { return Stream(OpenStreamWithoutWaiting(name, O_RDONLY, "rb")); }

bool IsFieldWidth(int width) { return width >= 1 && width <= kWidestField; }
uint64_t LowBits(uint64_t value, int width) { return value & ((uint64_t{1} << width) - 1); }
int64_t BytesFor(int bitCount) { return (int64_t{bitCount} + kByteBits - 1) / kByteBits; }

bool ReadAll(std::FILE* stream, std::vector<uint8_t>& bytes) try {
    uint8_t chunk[BUFSIZ];
    while (const size_t count = std::fread(chunk, 1, sizeof chunk, stream))
        bytes.insert(bytes.end(), chunk, chunk + count);
    return !std::ferror(stream);
} catch (const std::bad_alloc&) {
    return false;
}

/// The stream of a draft; a name of an open descriptor, such as "/dev/stdout", is written where the descriptor stands.
Stream OpenDraftStream(const FileDraft& draft) {
    if (draft.Refusal()) return nullptr;
    int descriptor = -1;
    if (OpenDescriptor(draft.Path(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, descriptor) != TAV_OK) return nullptr;
    Stream stream(fdopen(descriptor, "wb"));
    if (!stream) ::close(descriptor);
    return stream;
}

}  // namespace

struct BIT_SERIAL::Output {
    explicit Output(const char* fileName) : draft(fileName), stream(OpenDraftStream(draft)) {}

    /// Closes the stream and gives the draft the file's name, unless some of it could not be written.
    bool Finish() {
        if (!stream) return false;
        const bool written = std::fflush(stream.get()) == 0 && !std::ferror(stream.get());
        const bool closed = std::fclose(stream.release()) == 0;
        return written && closed && draft.WriteOut() == 0 && draft.TakePlace() == 0;
    }

    FileDraft draft;
    Stream stream;
};

int BIT_SERIAL::create(const char* fileName) {
    output_.reset();  // First, in case it is the same file.
    pendingBits_ = 0;
    pendingBitCount_ = 0;
    if (!fileName) return LogAndContinue(kLogFailure);
    try {
        output_ = std::make_shared<Output>(fileName);
    } catch (const std::bad_alloc&) {
        return LogAndContinue(kLogFailure);
    }
    if (output_->stream) return 0;
    output_.reset();
    return LogAndContinue(kLogFailure);
}

int BIT_SERIAL::write_bits(uint32_t value, int width) {
    if (!output_ || !output_->stream || !IsFieldWidth(width)) return kFailed;
    pendingBits_ |= LowBits(value, width) << pendingBitCount_;
    bool written = true;
    for (pendingBitCount_ += width; pendingBitCount_ >= kByteBits; pendingBitCount_ -= kByteBits) {
        written &= std::fputc(static_cast<uint8_t>(pendingBits_), output_->stream.get()) != EOF;
        pendingBits_ >>= kByteBits;
    }
    return written ? 0 : kFailed;
}

int BIT_SERIAL::write_bytes(const void* bytes, int bitCount) {
    for (int64_t index = 0; index < BytesFor(bitCount); ++index) {
        if (write_bits(static_cast<const uint8_t*>(bytes)[index], kByteBits) != 0) return kFailed;
    }
    return 0;
}

void BIT_SERIAL::ResetInput() {
    input_ = std::vector<uint8_t>();
    inputBits_ = 0;
    inputBitCount_ = 0;
    position_ = 0;
}

int BIT_SERIAL::open(const char* fileName) {
    ResetInput();
    const Stream stream = OpenToRead(fileName);
    if (stream && ReadAll(stream.get(), input_)) return 0;
    ResetInput();
    return LogAndContinue(kLogFailure);
}

int BIT_SERIAL::open_array(const void* bytes, int length) try {
    ResetInput();
    if (length < 0 || (length > 0 && !bytes)) return LogAndContinue(kLogFailure);
    const auto* first = static_cast<const uint8_t*>(bytes);
    input_.assign(first, first + length);
    return 0;
} catch (const std::bad_alloc&) {
    return LogAndContinue(kLogFailure);
}

bool BIT_SERIAL::LoadByte() {
    if (position_ >= input_.size()) return false;
    inputBits_ |= uint64_t{input_[position_++]} << inputBitCount_;
    inputBitCount_ += kByteBits;
    return true;
}

uint32_t BIT_SERIAL::TakeBits(int width) {
    const auto field = static_cast<uint32_t>(LowBits(inputBits_, width));
    inputBits_ >>= width;
    inputBitCount_ = std::max(inputBitCount_ - width, 0);
    return field;
}

uint32_t BIT_SERIAL::read_bits(int width) {
    if (!IsFieldWidth(width)) return 0;
    while (inputBitCount_ < width && LoadByte()) {
    }
    return TakeBits(width);
}

int BIT_SERIAL::read_bytes(void* buffer, int bitCount) {
    if (position_ >= input_.size()) return kFailed;
    for (int64_t index = 0; index < BytesFor(bitCount); ++index) {
        if (!LoadByte()) return kFailed;
        const auto byte = static_cast<uint8_t>(TakeBits(kByteBits));
        if (buffer) static_cast<uint8_t*>(buffer)[index] = byte;
    }
    return 0;
}

int BIT_SERIAL::close() {
    ResetInput();
    if (!output_) return 0;
    const bool padded = pendingBitCount_ == 0 || write_bits(0, kByteBits - pendingBitCount_) == 0;
    const std::shared_ptr<Output> output = std::move(output_);
    if (!output->stream) return kFailed;  // A copy has closed it.
    const bool finished = padded && output->Finish();
    if (!padded) return kFailed;
    return finished ? 0 : LogAndContinue(kLogFailure);
}

int BIT_SERIAL::convert_to_cpp(const char* fileName, const char* tableName) {
    if (!tableName || open(fileName) != 0) return kFailed;
    const std::string sourceName = std::string(tableName) + ".cpp";
    Output output(sourceName.c_str());
    std::FILE* const source = output.stream.get();
    if (!source) return LogAndContinue(kLogFailure);

    std::fprintf(source, "//%s: Created by bitserial\n", fileName);
    std::fputs("//Generated from a data file: do not edit.\n\n", source);
    std::fprintf(source, "uint1\t\t\t\t\t\t%s[%d]={\n", tableName, static_cast<int>(input_.size()));
    for (size_t written = 1; written <= input_.size(); ++written) {
        std::fprintf(source, "%u%s%s", input_[written - 1], written < input_.size() ? "," : "",
                     written % kNumbersPerLine == 0 ? "\n" : "");
    }
    std::fputs("};\n", source);
    return output.Finish() ? 0 : LogAndContinue(kLogFailure);
}

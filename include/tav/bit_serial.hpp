// Streams of bit fields, packed least significant bit first: the first bit is bit 0 of the first byte.
#pragma once

#include <tav/export.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

/// Writes to a file, and reads from a file or an array held in memory. Results are 0 or -1; a failure to open, read or
/// close also leaves an entry in `global_log`. A copy shares the output stream. The output is written beside a file of
/// its name and takes that one's place when it is closed whole, so that a failed writing leaves the old file as it was.
class TAV_API BIT_SERIAL {
public:
    ~BIT_SERIAL() { close(); }

    /// Starts a new output file, which gets its name when it is closed.
    int create(const char* fileName);
    /// Appends the low `width` bits, 1 to 32; other widths give -1.
    int write_bits(uint32_t value, int width);
    /// Appends whole bytes, enough for `bitCount` bits, at the present bit position.
    int write_bytes(const void* bytes, int bitCount);

    /// Loads the input.
    int open(const char* fileName);
    int open_array(const void* bytes, int length);
    /// The next `width` bits, 1 to 32; other widths give 0. Bits past the end read as 0.
    uint32_t read_bits(int width);
    /// Whole bytes, enough for `bitCount` bits; -1 when the input ends first or is at its end already.
    int read_bytes(void* buffer, int bitCount);
    int skip_bytes(int bitCount) { return read_bytes(nullptr, bitCount); }
    bool eof() const { return position_ >= input_.size() && inputBitCount_ <= 0; }

    /// Drops the input, pads the last byte of the output with zeros and closes its file, which then takes its name; an
    /// output that could not be written whole is dropped.
    int close();

    /// Writes `tableName`.cpp, which defines the bytes of a file as an array of `uint1`. The file stays loaded as
    /// input.
    int convert_to_cpp(const char* fileName, const char* tableName);

private:
    struct Output;

    void ResetInput();
    bool LoadByte();
    uint32_t TakeBits(int width);

    std::shared_ptr<Output> output_;
    int pendingBitCount_ = 0;
    uint64_t pendingBits_ = 0;
    std::vector<uint8_t> input_;
    uint64_t inputBits_ = 0;
    int inputBitCount_ = 0;
    size_t position_ = 0;
};

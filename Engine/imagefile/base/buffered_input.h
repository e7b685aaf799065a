// Reads the pixel data of a page ahead, so that decoders can ask for small pieces. The data may be one stretch of
// the file, a list of strips, or a chain of length-prefixed blocks.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "imagefile/base/file_handle.h"

namespace tav {

struct Strip {
    uint32_t offset;
    uint32_t byteCount;
};

class BufferedInput {
public:
    enum class Mode {
        StripBounded,  ///< The data end with each strip, until NextStrip is called.
        Continuous,    ///< One strip runs into the next.
        Blocks         ///< Each block begins with its length in a byte; length 0 ends the data.
    };

    static constexpr size_t kBufferSize = 33600;

    explicit BufferedInput(FileHandle& file) : file_(file) {}

    /// Forgets all that is buffered. Without strips, reading goes on from wherever the file stands at the next Read.
    void Start(Mode mode, std::span<const Strip> strips = {});
    /// Drops the rest of the current strip and moves to the next; after Start, to the first.
    void NextStrip();

    /// The number of bytes read, which is less than `count` only at the end of the data; -1 when the file fails.
    int Read(uint8_t* buffer, int count);
    bool ReadExactly(uint8_t* buffer, int count) { return Read(buffer, count) == count; }
    bool Skip(int count) { return Read(nullptr, count) == count; }

    /// Reads up to `count` bytes for a decoder that keeps them ahead of its needs. Of a block lent without its size,
    /// where neither strips nor blocks bound the data, that is one byte: only the codes read so far say that more
    /// belong to the page.
    int ReadAhead(uint8_t* buffer, int count);

    /// A CodecReadFn whose context is a BufferedInput.
    static int ReadCallback(void* input, uint8_t* buffer, int count);

private:
    int Take(uint8_t* buffer, int count);
    int ReadBlocks(uint8_t* buffer, int count);
    int64_t Refill(size_t needed);
    bool ReadsEndAtSize();

    FileHandle& file_;
    std::optional<bool> readsEndAtSize_;  ///< Of the file, as it was when reading began.
    Mode mode_ = Mode::Continuous;
    std::vector<uint8_t> buffer_;
    size_t position_ = 0;
    size_t filled_ = 0;

    std::vector<Strip> strips_;
    size_t nextStrip_ = 0;
    Strip unread_{};  ///< What is left of the current strip.

    int blockBytesLeft_ = 0;
    bool blocksEnded_ = false;
};

}  // namespace tav

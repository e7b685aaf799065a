#include "imagefile/base/buffered_input.h"

#include <algorithm>

namespace tav {

void BufferedInput::Start(Mode mode, std::span<const Strip> strips) {
    mode_ = mode;
    strips_.assign(strips.begin(), strips.end());
    position_ = filled_ = nextStrip_ = 0;
    unread_ = {};
    blockBytesLeft_ = 0;
    blocksEnded_ = false;
    readsEndAtSize_.reset();
}

void BufferedInput::NextStrip() {
    position_ = filled_ = 0;
    unread_ = nextStrip_ < strips_.size() ? strips_[nextStrip_++] : Strip{};
}

/// Gives the number of bytes now in the buffer, or -1. A block lent without its size is read no further than its
/// strips say and the decoder asks: only what it has read says how much more belongs to the page, and a strip's byte
/// count, which a file's size bounds, is often wrong.
int64_t BufferedInput::Refill(size_t needed) {
    buffer_.resize(kBufferSize);
    size_t wanted = ReadsEndAtSize() ? kBufferSize : std::min(needed, kBufferSize);
    if (!strips_.empty()) {
        while (mode_ != Mode::StripBounded && unread_.byteCount == 0 && nextStrip_ < strips_.size()) NextStrip();
        wanted = std::min<size_t>(wanted, unread_.byteCount);
        if (wanted == 0 || !file_.Seek(unread_.offset)) return 0;
        unread_.offset += wanted;
        unread_.byteCount -= wanted;
    }
    const int64_t read = file_.Read(buffer_.data(), wanted);
    position_ = 0;
    filled_ = std::max<int64_t>(read, 0);
    return read;
}

/// A null buffer skips the bytes.
int BufferedInput::Take(uint8_t* buffer, int count) {
    int done = 0;
    while (done < count) {
        if (position_ == filled_) {
            const int64_t read = Refill(count - done);
            if (read <= 0) return read < 0 ? -1 : done;
        }
        const size_t piece = std::min<size_t>(count - done, filled_ - position_);
        if (buffer) std::copy_n(&buffer_[position_], piece, buffer + done);
        position_ += piece;
        done += static_cast<int>(piece);
    }
    return done;
}

int BufferedInput::ReadBlocks(uint8_t* buffer, int count) {
    int done = 0;
    while (done < count && !blocksEnded_) {
        if (blockBytesLeft_ == 0) {
            uint8_t length = 0;
            if (Take(&length, 1) < 0) return -1;
            blockBytesLeft_ = length;
        }
        const int read = Take(buffer ? buffer + done : nullptr, std::min(count - done, blockBytesLeft_));
        if (read < 0) return -1;
        blocksEnded_ = read == 0;
        blockBytesLeft_ -= read;
        done += read;
    }
    return done;
}

int BufferedInput::Read(uint8_t* buffer, int count) {
    return mode_ == Mode::Blocks ? ReadBlocks(buffer, count) : Take(buffer, count);
}

bool BufferedInput::ReadsEndAtSize() {
    if (!readsEndAtSize_) readsEndAtSize_ = file_.ReadsEndAtSize();
    return *readsEndAtSize_;
}

int BufferedInput::ReadAhead(uint8_t* buffer, int count) {
    const bool bounded = ReadsEndAtSize() || !strips_.empty() || mode_ == Mode::Blocks;
    return Read(buffer, bounded ? count : std::min(count, 1));
}

int BufferedInput::ReadCallback(void* input, uint8_t* buffer, int count) {
    return static_cast<BufferedInput*>(input)->Read(buffer, count);
}

}  // namespace tav

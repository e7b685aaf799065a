#include "imagefile/jpeg/jpeg_extent.h"

#include <algorithm>

#include "platform/byte_order.h"

namespace tav {
namespace {

constexpr uint8_t kMarkerByte = 0xFF;
constexpr uint8_t kStuffedZero = 0x00;
constexpr uint8_t kTemporary = 0x01;
constexpr uint8_t kFirstRestart = 0xD0, kLastRestart = 0xD7;
constexpr uint8_t kStartOfImage = 0xD8, kEndOfImage = 0xD9;
constexpr int kLengthBytes = 2;

/// Markers without a length. A stuffed zero, and a restart marker where none is due, the decoder passes over too.
bool StandsAlone(uint8_t code) {
    return code == kStuffedZero || code == kTemporary || (code >= kFirstRestart && code <= kLastRestart) ||
           code == kStartOfImage;
}

}  // namespace

size_t JpegExtent::Within(int64_t offset, size_t count) {
    while (known_ <= offset && expect_ != Expect::kEnded) Step();
    int64_t end = known_;
    if (offset < bodyStart_) {
        // Read again, as the end of a scan is: all up to the last segment has been read.
        end = std::min(end, bodyStart_);
    } else if (offset < bodyEnd_) {
        end = offset + 1;
    } else {
        const int64_t wanted = offset + static_cast<int64_t>(count);
        while (known_ < wanted && expect_ == Expect::kUntilMarker) Step();
        end = known_;
    }
    return static_cast<size_t>(std::clamp<int64_t>(end - offset, 0, static_cast<int64_t>(count)));
}

int64_t JpegExtent::Reach(int64_t limit) {
    while (known_ < limit && expect_ != Expect::kEnded) Step();
    return std::min(known_, limit);
}

void JpegExtent::Step() {
    if (expect_ == Expect::kLength) {
        // The decoder passes over a segment too short for its length field, as though it were 2.
        const int64_t length = std::max<int64_t>(LoadBig<uint16_t>(start_ + walked_), kLengthBytes);
        bodyStart_ = walked_ + kLengthBytes;
        walked_ += length;
        bodyEnd_ = walked_;
        // A byte follows the segment, since only the end of the image ends the chain.
        known_ = walked_ + 1;
        expect_ = Expect::kUntilMarker;
        return;
    }
    const uint8_t byte = start_[walked_++];
    if (expect_ == Expect::kMarkerCode && byte != kMarkerByte) {
        TakeMarkerCode(byte);
        return;
    }
    if (byte == kMarkerByte) expect_ = Expect::kMarkerCode;
    known_ = walked_ + 1;
}

void JpegExtent::TakeMarkerCode(uint8_t code) {
    if (code == kEndOfImage) {
        expect_ = Expect::kEnded;
    } else if (StandsAlone(code)) {
        expect_ = Expect::kUntilMarker;
        known_ = walked_ + 1;
    } else {
        expect_ = Expect::kLength;
        known_ = walked_ + kLengthBytes;
    }
}

}  // namespace tav

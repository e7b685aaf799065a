#include "imagefile/jpeg/jpeg_extent.h"

#include <algorithm>

#include "platform/byte_order.h"

namespace tav {
namespace {

constexpr uint8_t kMarkerByte = 0xFF;
constexpr uint8_t kStuffedZero = 0x00;
constexpr uint8_t kTemporary = 0x01;
constexpr uint8_t kFirstRestart = 0xD0, kLastRestart = 0xD7;
constexpr uint8_t kStartOfImage = 0xD8, kEndOfImage = 0xD9, kStartOfScan = 0xDA;
constexpr int kLengthBytes = 2;

}  // namespace

size_t JpegExtent::Within(int64_t offset, size_t count) {
    while (known_ < offset + static_cast<int64_t>(count) && expect_ != Expect::kEnded) Step();
    return static_cast<size_t>(std::clamp<int64_t>(known_ - offset, 0, static_cast<int64_t>(count)));
}

void JpegExtent::Step() {
    if (expect_ == Expect::kLength) {
        const int64_t length = LoadBig<uint16_t>(start_ + walked_);
        if (length < kLengthBytes) {
            expect_ = Expect::kEnded;
            return;
        }
        // The segment is passed over whole; a byte follows it, since only the end of the image ends the chain.
        walked_ += length;
        known_ = walked_ + 1;
        expect_ = segmentIsScan_ ? Expect::kCodedData : Expect::kMarker;
        inScan_ = segmentIsScan_;
        return;
    }
    const uint8_t byte = start_[walked_++];
    switch (expect_) {
        case Expect::kMarker:
            if (byte != kMarkerByte) {
                expect_ = Expect::kEnded;
                return;
            }
            expect_ = Expect::kMarkerCode;
            break;
        case Expect::kMarkerCode:
            if (byte != kMarkerByte) {
                TakeMarkerCode(byte);
                return;
            }
            break;
        case Expect::kCodedData:
            if (byte == kMarkerByte) expect_ = Expect::kMarkerCode;
            break;
        default:
            return;
    }
    known_ = walked_ + 1;
}

void JpegExtent::TakeMarkerCode(uint8_t code) {
    const bool resumesScan = inScan_ && (code == kStuffedZero || (code >= kFirstRestart && code <= kLastRestart));
    if (resumesScan) {
        expect_ = Expect::kCodedData;
    } else if (code == kEndOfImage || code == kStuffedZero) {
        expect_ = Expect::kEnded;
        return;
    } else if (code == kStartOfImage || code == kTemporary || (code >= kFirstRestart && code <= kLastRestart)) {
        expect_ = Expect::kMarker;
        inScan_ = false;
    } else {
        expect_ = Expect::kLength;
        segmentIsScan_ = code == kStartOfScan;
        inScan_ = false;
        known_ = walked_ + kLengthBytes;
        return;
    }
    known_ = walked_ + 1;
}

}  // namespace tav

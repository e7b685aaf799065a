#include "imagefile/pcx/pcx_codec.h"

#include <algorithm>

namespace tav {
namespace {

/// A byte above this is a count for the next byte, with the count in its low bits.
constexpr int kCountBase = 0xC0;
constexpr size_t kMaxRun = 63;
constexpr int kNoInput = -1;

}  // namespace

void CPcxCodec::EncodePlane(std::span<const uint8_t> plane, std::vector<uint8_t>& code) {
    const size_t size = plane.size() + plane.size() % 2;
    const auto byteAt = [&](size_t x) { return plane[std::min(x, plane.size() - 1)]; };
    for (size_t x = 0, run; x < size; x += run) {
        const uint8_t value = byteAt(x);
        run = 1;
        while (run < kMaxRun && x + run < size && byteAt(x + run) == value) ++run;
        if (run > 1 || value >= kCountBase) code.push_back(static_cast<uint8_t>(kCountBase + run));
        code.push_back(value);
    }
}

CPcxCodec::CPcxCodec(BufferedInput& source, size_t planeBytes, int planes)
    : source_(source), planeBytes_(planeBytes), row_(planeBytes * planes) {}

int CPcxCodec::NextByte() {
    if (position_ >= filled_) {
        position_ = 0;
        filled_ = source_.ReadAhead(input_.data(), static_cast<int>(input_.size()));
        if (filled_ <= 0) return kNoInput;
    }
    return input_[position_++];
}

bool CPcxCodec::DecodeRow() {
    for (auto out = row_.begin(); out != row_.end();) {
        int value = NextByte();
        ptrdiff_t count = 1;
        if (value > kCountBase) {
            count = value - kCountBase;
            value = NextByte();
        }
        // Each row is coded on its own: a run that goes on past the row's end is damage.
        if (value == kNoInput || count > row_.end() - out) return false;
        out = std::fill_n(out, count, value);
    }
    return true;
}

}  // namespace tav

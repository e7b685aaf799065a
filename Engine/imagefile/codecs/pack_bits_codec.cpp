/*
 * Packs a line into runs and literals and unpacks it again. Encode keeps no state and writes
 * straight to the caller's buffer. Decode draws on an input buffer that outlives the line: what
 * Take has read ahead serves the next line, until Restart drops it.
 */
#include "imagefile/codecs/pack_bits_codec.h"

#include <algorithm>

#include "imagefile/codecs/bit_order.h"

namespace tav {
namespace {

constexpr size_t kMaxPacket = 128;
constexpr size_t kMinRun = 3;
constexpr int kNoOperation = -128;

bool StartsRun(std::span<const uint8_t> bytes) {
    return bytes.size() >= kMinRun && bytes[0] == bytes[1] && bytes[0] == bytes[2];
}

}  // namespace

// `packed` needs room for MaxPackedSize(line.size()) bytes, as nothing is checked here. Five bytes
// of 7 become 1 - 5 = -4, stored as 0xFC, and one 7.
size_t CPackBitsCodec::Encode(std::span<const uint8_t> line, uint8_t* packed) {
    uint8_t* out = packed;
    while (!line.empty()) {
        const size_t limit = std::min(line.size(), kMaxPacket);
        size_t length = 1;
        // Two equal bytes stay in a literal: as a run they would take two bytes as well, and could
        // cost another control byte after them.
        if (StartsRun(line)) {
            while (length < limit && line[length] == line[0]) ++length;
            *out++ = static_cast<uint8_t>(1 - length);
            *out++ = line[0];
        } else {
            while (length < limit && !StartsRun(line.subspan(length))) ++length;
            *out++ = static_cast<uint8_t>(length - 1);
            out = std::copy_n(line.data(), length, out);
        }
        line = line.subspan(length);
    }
    return out - packed;
}

bool CPackBitsCodec::Take(uint8_t* bytes, size_t count) {
    while (count > 0) {
        if (position_ == filled_) {
            position_ = 0;
            // A negative result of the callback counts as the end of the input, like 0.
            filled_ = std::max(0, read_(context_, input_.data(), static_cast<int>(input_.size())));
            if (filled_ == 0) return false;
            if (lowBitFirst_) ReverseBitsOfEachByte({input_.data(), filled_});
        }
        const size_t piece = std::min(count, filled_ - position_);
        bytes = std::copy_n(&input_[position_], piece, bytes);
        position_ += piece;
        count -= piece;
    }
    return true;
}

tagTAVERR CPackBitsCodec::Decode(std::span<uint8_t> line) {
    while (!line.empty()) {
        uint8_t packet[kMaxPacket];
        if (!Take(packet, 1)) return TAV_ERR_IMF_READ;
        const int control = static_cast<int8_t>(packet[0]);
        if (control == kNoOperation) continue;

        const bool literal = control >= 0;
        const size_t length = literal ? control + 1 : 1 - control;
        // The packet cannot overflow: the largest literal control byte, 127, asks for 128 bytes.
        if (!Take(packet, literal ? length : 1)) return TAV_ERR_IMF_READ;
        // Lines are packed one by one, so a packet that runs past the end of its line is damage.
        if (length > line.size()) return TAV_ERR_IMF_CODEC;
        literal ? std::copy_n(packet, length, line.data()) : std::fill_n(line.data(), length, packet[0]);
        line = line.subspan(length);
    }
    return TAV_OK;
}

}  // namespace tav

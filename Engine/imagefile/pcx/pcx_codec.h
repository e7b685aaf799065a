// The run-length code of PCX. A row is its planes one after the other, each of the same number of bytes.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "imagefile/base/buffered_input.h"

namespace tav {

class CPcxCodec {
public:
    /// Appends a plane to `code`, repeating its last byte when that makes its length even.
    static void EncodePlane(std::span<const uint8_t> plane, std::vector<uint8_t>& code);

    CPcxCodec(BufferedInput& source, size_t planeBytes, int planes);

    /// False when the input ends first, or a run goes on past the end of the row.
    bool DecodeRow();
    const uint8_t* Plane(int plane) const { return &row_[plane * planeBytes_]; }

private:
    int NextByte();

    BufferedInput& source_;
    size_t planeBytes_;
    std::vector<uint8_t> row_;
    std::array<uint8_t, 1000> input_;
    int position_ = 0;
    int filled_ = 0;
};

}  // namespace tav

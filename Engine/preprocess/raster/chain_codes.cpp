#include "preprocess/raster/chain_codes.h"

namespace tav {

std::vector<BYTE> ChainTo8Dir(std::span<const BYTE> codes) {
    constexpr int kStraightOn = 0, kLeftTurn = 3;
    if (codes.empty()) return {};
    const bool isOnePixel = codes.size() <= 4;
    std::vector<BYTE> chain;
    chain.reserve(codes.size());
    BYTE previous = codes.back();
    for (const BYTE code : codes) {
        // A right turn goes round a corner of the same pixel; a left turn reaches a diagonal neighbour.
        const int turn = (code - previous) & 3;
        if (turn == kStraightOn || isOnePixel) {
            chain.push_back(2 * code);
        } else if (turn == kLeftTurn) {
            chain.push_back(2 * code + 1);
        }
        previous = code;
    }
    return chain;
}

}  // namespace tav

#include "image/cleanup/table_filter.h"

namespace tav {

TableFilter::TableFilter(const BYTE* table) {
    for (unsigned index = 0; index < pairs_.size(); ++index) {
        const auto isBlack = [table](unsigned rows) {
            return table[(rows >> 8 & 7) << 6 | (rows >> 4 & 7) << 3 | (rows & 7)] != 0;
        };
        pairs_[index] = static_cast<BYTE>(isBlack(index >> 1) << 1 | isBlack(index));
    }
}

// Each pair of pixels needs four pixels of a line. For every other pair those are the nibbles of the line moved right
// by one pixel, and for the pairs between them the nibbles of the line moved left.
PixelWord TableFilter::operator()(const LineWindow& window, int word) const {
    if (!window.Dilated8(word)) return pairs_[0] ? kAllPixels : 0;

    const auto lookUpNibbles = [this](PixelWord above, PixelWord centre, PixelWord below) {
        PixelWord result = 0;
#pragma GCC unroll 16
        for (int shift = 0; shift < kWordPixels; shift += 4) {
            const unsigned index = (above >> shift & 15) << 8 | (centre >> shift & 15) << 4 | (below >> shift & 15);
            result |= PixelWord{pairs_[index]} << shift;
        }
        return result;
    };
    const auto& [above, centre, below] = window;
    return lookUpNibbles(above.Left(word), centre.Left(word), below.Left(word)) << 2 |
           lookUpNibbles(above.Right(word), centre.Right(word), below.Right(word));
}

}  // namespace tav

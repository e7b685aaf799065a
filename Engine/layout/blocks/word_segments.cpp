#include "layout/blocks/word_segments.h"

#include <tav/diagnostics.hpp>

#include "platform/rect.h"

namespace tav {

tagTAVERR FindWordSegments(CImage& page, RECT rect, bool withTexture, WordSegments& found) {
    found = {};
    // TODO(DecompSegment)
    (void)page, (void)rect, (void)withTexture;
    return TAV_OK;
}

WordSegments CollectWordBoxes(const RECT& rect, SIZE dpi, std::span<const RECT> words) {
    WordSegments found;
    for (const RECT& word : words) {
        if (OverlapX(word, rect) > dpi.cx / 30 && OverlapY(word, rect) > dpi.cy / 30) found.words.push_back({word});
    }
    return found;
}

}  // namespace tav

#include "layout/blocks/word_segments.h"

#include <tav/image.hpp>

#include "layout/segments/segments.h"
#include "platform/rect.h"
#include "platform/stop.h"

namespace tav {

tagTAVERR FindWordSegments(CImage& page, const RECT& rect, bool withTexture, WordSegments& found) {
    ThrowIfStopped();
    found = {};
    const RECT onPage = Intersection(rect, page.Bounds());
    if (IsEmpty(onPage)) return TAV_OK;

    const Segmentation result = FindSegments(page, onPage, withTexture);
    found.fixedPitch = result.fixedPitch;
    found.texture = result.texture;
    for (const DECOMPSEGM& segment : result.segments) found.words.push_back({segment.rect, segment.bodyHeight});
    return result.error;
}

WordSegments CollectWordBoxes(const RECT& rect, SIZE dpi, std::span<const RECT> words) {
    WordSegments found;
    for (const RECT& word : words) {
        if (OverlapX(word, rect) > dpi.cx / 30 && OverlapY(word, rect) > dpi.cy / 30) found.words.push_back({word});
    }
    return found;
}

}  // namespace tav

/*
 * Turns the ink of a page rectangle, or the words of a client, into one common form of word list.
 */
#include "layout/blocks/word_segments.h"

#include <tav/diagnostics.hpp>
#include <tav/image.hpp>
#include <tav/text_segments.hpp>

#include "platform/rect.h"
#include "platform/stop.h"

namespace tav {

tagTAVERR FindWordSegments(CImage& page, const RECT& rect, bool withTexture, WordSegments& found) {
    ThrowIfStopped();
    found = {};
    const RECT onPage = Intersection(rect, page.Bounds());
    // A rectangle wholly off the page is no error and gives no words.
    if (IsEmpty(onPage)) return TAV_OK;

    DECOMPSEGM* segments = nullptr;
    WORD count = 0;
    int fixedPitch = 0;
    const tagTAVERR result =
        DecompSegment(&page, &segments, &count, &fixedPitch, &onPage, withTexture ? &found.texture : nullptr);
    // Takes over the array before the result is examined, so that it is released on failure too.
    const DiagPtr<DECOMPSEGM[]> owner(segments);
    if (result != TAV_OK) return result;
    found.fixedPitch = fixedPitch != 0;
    for (const DECOMPSEGM& segment : std::span(segments, count))
        found.words.push_back({segment.rect, segment.bodyHeight});
    return TAV_OK;
}

WordSegments CollectWordBoxes(const RECT& rect, SIZE dpi, std::span<const RECT> words) {
    WordSegments found;
    for (const RECT& word : words) {
        // At 300 dpi a word must overlap by at least 11 pixels in both directions.
        if (OverlapX(word, rect) > dpi.cx / 30 && OverlapY(word, rect) > dpi.cy / 30) found.words.push_back({word});
    }
    return found;
}

}  // namespace tav

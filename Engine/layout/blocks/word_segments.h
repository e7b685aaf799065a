// The words of a rectangle of the page, before they become the boxes of a region.
#pragma once

#include <tav/errors.h>
#include <tav/types.h>

#include <span>
#include <vector>

class CImage;

namespace tav {

struct WordSegment {
    RECT rect;
    int bodyHeight = 0;
    bool live = true;
};

struct WordSegments {
    std::vector<WordSegment> words;
    bool fixedPitch = false;
    int texture = 0;  ///< grows with specks and fragments of background: how little the rectangle looks like text
};

/// Segments the ink of `rect`, as far as that lies on the page. The texture costs time, so it is measured only on
/// request.
tagTAVERR FindWordSegments(CImage& page, const RECT& rect, bool withTexture, WordSegments& found);

/// Takes those of a client's words that reach well into `rect`, each of them whole.
WordSegments CollectWordBoxes(const RECT& rect, SIZE dpi, std::span<const RECT> words);

}  // namespace tav

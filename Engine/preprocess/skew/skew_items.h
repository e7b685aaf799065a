// The letter-sized components from which the lie of a page is judged.
#pragma once

#include <tav/types.h>
#include <tav/zone.h>

#include <optional>
#include <vector>

class CImage;

namespace tav {

/// The lengths that letters are measured against.
struct PageScale {
    explicit PageScale(SIZE resolution);

    SIZE dpi;  ///< 300 where the image's own is not credible
    /// The ratio of the resolutions in small numbers: a width times `aspect.cy` compares with a height times
    /// `aspect.cx`.
    SIZE aspect;

    int ScaledWidth(int width) const { return width * aspect.cy; }
    int ScaledHeight(int height) const { return height * aspect.cx; }
};

constexpr int kNoItem = -1;

struct SkewItem {
    int x, y;  ///< the centre
    int width, height;
    int next = kNoItem;  ///< the index of the following letter of its text line

    RECT Box() const { return {x - width / 2, y - height / 2, x + width / 2, y + height / 2}; }
};

using SkewItems = std::vector<SkewItem>;

/// The components of a 1-bit page that have the size and shape of letters. Dot-matrix print has its dots joined first.
/// Nothing on failure, with the image error code set.
std::optional<SkewItems> CollectSkewItems(CImage& page, const PageScale& scale, tagFILLINGMETHOD print);

}  // namespace tav

// The two tests that a zone's rectangle is put to.
#pragma once

#include <algorithm>

#include "platform/rect.h"

namespace tav {

/// On the page and not inverted. It may be empty.
constexpr bool IsValidZoneRect(const RECT& rect, SIZE page) {
    return rect.left <= rect.right && rect.top <= rect.bottom && Contains(RectOf(page), rect);
}

/// The weaker test of the zone files, which may have been made for a larger page.
constexpr bool ReachesBeyond(const RECT& rect, SIZE page) {
    return std::max(rect.left, rect.right) > page.cx || std::max(rect.top, rect.bottom) > page.cy;
}

}  // namespace tav

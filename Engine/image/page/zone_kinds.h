// What the type of a zone says about its content.
#pragma once

#include <tav/zone.h>

namespace tav {

constexpr bool IsGraphics(const tagZONE& zone) {
    return zone.type == ZONE_TYPE_GRAPHICS || zone.type == ZONE_TYPE_LARGE_GRAPHICS;
}

}  // namespace tav

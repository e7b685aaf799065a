// What the type of a zone means for its text.
#pragma once

#include <tav/zone.h>

namespace tav {

/// Whether engines skip the zone, so that it has no text.
constexpr bool IsSkipped(const tagZONE& zone) {
    return zone.type == ZONE_TYPE_GRAPHICS || zone.type == ZONE_TYPE_LARGE_GRAPHICS || zone.type == ZONE_TYPE_IGNORED;
}

}  // namespace tav

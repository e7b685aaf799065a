// What a test can make the double of the zoning module do.
#pragma once

#include <tav/types.h>

namespace tav::test {

/// Given as the left edge of the rectangle to be zoned.
enum ZoningBehaviour { kZoningWorks, kZoningFails, kZoningThrows, kZoningStalls };

constexpr RECT kZoneOfDouble{10, 20, 300, 400};

}  // namespace tav::test

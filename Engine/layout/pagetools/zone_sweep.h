// A walk across a page that meets the edges of its zones in order.
#pragma once

#include <tav/page_tools.h>
#include <tav/zone.h>

#include <vector>

struct ZONE_SWEEP {
    struct Event {
        int position;
        int zone;
        bool starts;
    };
    /// Bits of a row, from `first` up to `end`.
    struct BitRange {
        int first;
        int end;
    };

    std::vector<tagZONE> zones;  ///< All of the image, also those without events.
    std::vector<Event> events;   ///< Ordered by position.

    // For a walk from the top.
    int width = 0;
    int bitsPerPixel = 0;
    int lineSize = 0;
    int nextRow = 0;
    std::size_t nextEvent = 0;
    std::vector<int> activeZones;
    std::vector<BitRange> outside;
};

namespace tav {

/// Keeps the list of the zones that the walk is in.
void ApplyEvent(const ZONE_SWEEP::Event& event, std::vector<int>& activeZones);

}  // namespace tav

// What an engine takes from the image before it starts: copies of its zones and of their pixels.
#pragma once

#include <tav/zone.h>

#include <functional>
#include <vector>

#include "support/ink.h"

namespace tav::engine {

struct PageZone {
    int index;
    tagFILLINGMETHOD method;
    DWORD charSetMask;
    Ink ink;
    std::vector<Box> cells;  ///< of a table, on the page
};

struct Page {
    SIZE size = {};
    SIZE dpi = {};
    std::vector<PageZone> zones;
};

using ZoneChoice = std::function<bool(const tagZONE&)>;

inline bool AnyZone(const tagZONE&) { return true; }
inline ZoneChoice ZonesOf(tagRECOGNITIONMODULE module) {
    return [module](const tagZONE& zone) { return zone.rm == module; };
}

/// Copies the chosen zones of the recognition image, but none that holds graphics or is to be ignored.
tagTAVERR CopyPage(HIMG image, const ZoneChoice& isChosen, Page& page);

}  // namespace tav::engine

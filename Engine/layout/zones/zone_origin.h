// What made the zones of the page in work. Recognition treats the zones of the outside zoning engine specially, but
// only as long as nobody has edited them. One value for the process.
#pragma once

namespace tav {

enum class ZoneOrigin {
    Edited = -1,  ///< inserted, moved, deleted or loaded from a file
    None = 0,
    Decomposition = 1,
    OutsideEngine = 2,
    FastDecomposition = 3,
};

ZoneOrigin GetZoneOrigin();
void SetZoneOrigin(ZoneOrigin origin);

}  // namespace tav

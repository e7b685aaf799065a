// Turns regions into the zones of the image that the decomposition was asked about. That image may be smaller than the
// black-and-white page, if the page was enlarged.
#pragma once

#include "layout/decomposition/decomp.h"

namespace tav {

/// Replaces the zones by one for each region, numbered by the regions' reading order. On failure the zones that have
/// been made stay.
tagTAVERR OutputZones(CDecomp& decomp);
/// The same, but numbered by their place in the array.
tagTAVERR OutputZonesInOrder(CDecomp& decomp);

/// Makes an existing zone a table zone with a copy of `table`, fitted to the zone's size.
tagTAVERR GiveTableToZone(CImage& image, int zone, const CTable& table);

}  // namespace tav

// Makes room for a new table zone on a page that has zones and letters.
#pragma once

#include <tav/zone.hpp>

class CImage;

namespace tav {

/// Cuts the zones that `table` overlaps around it, and appends it with the settings of the first of them and the
/// letters that no piece holds. False, with the page as it was, when text stands on both sides of the table, when a
/// zone must stay as it is, or when a zone cannot be added.
bool InsertTableZone(CImage& image, const CZone& table);

/// Numbers the logical zones from 0, without gaps.
void RenumberZoneSequences(CImage& image);

}  // namespace tav

// Puts the letters of a recognised page into the order of its zones, and those of its tables into the order of their
// cells.
#pragma once

#include <tav/export.h>

class CImage;

extern "C" {

/// Groups the letters by ascending zone index and marks where each zone's letters end; the order within a zone stays.
/// When they are out of order, letters that do not touch their zone first move to the text or table zone they lie in.
TAV_API void SortLettersByZones(CImage* image);

/// Orders the letters of every table zone by cell, then by text line, then from left to right, and marks the ends of
/// lines and cells. Without `useCells` a table counts as one cell. `parallel`, unless null, has a value for each letter
/// and is reordered with them. The letters must be grouped by zone.
///
/// 1 on success; 0 when memory is exhausted or a letter lies in no cell.
TAV_API int SortLettersByCells(CImage* image, int useCells, int* parallel);
}

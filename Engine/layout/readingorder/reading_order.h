// Puts the regions of a page into the order in which a person reads them.
//
// The regions are sorted into columns by their left edges, a series of passes moves them between the columns where
// headings or rows run across, and the columns are then read one after the other.
#pragma once

#include <tav/types.h>

#include <span>

#include "layout/regions/region.h"

namespace tav {

constexpr int kReadingOrderFailed = -1;

/// Sorts `regions`, gives each its `order` from 1, and answers how many of them are left at the front.
///
/// Rule lines, frames, specks and regions that were joined to another are left out. Spanning text follows the flow; the
/// graphics and their captions come last and are numbered from 100. Headings over columns, the header and the footer
/// get their types. The states of the regions are left undefined.
///
/// `unit` is about an inch in pixels. Without memory the answer is kReadingOrderFailed and `regions` is unchanged.
int ReadingOrder(std::span<DECOMPREGION> regions, int unit, SIZE page);

}  // namespace tav

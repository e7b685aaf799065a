// The order in which the stages of a decomposition run. Each of these takes a CDecomp that has its page, its area and,
// but for the fast one, its rule lines; and writes the result into the zones of the CDecomp's target.
//
// A fault or an exception in the later stages is answered with TAV_ERR_EXCEPTION, a failed allocation with
// TAV_ERR_MEMORY.
#pragma once

#include "layout/decomposition/decomp.h"

namespace tav {

/// All zones of the area, in reading order.
tagTAVERR Decompose(CDecomp& decomp);
/// The same without looking at words and lines, so without cell grids and with coarser blocks.
tagTAVERR DecomposeFast(CDecomp& decomp);
/// Only the ruled tables, each as a zone with one cell.
tagTAVERR LocateRuledTables(CDecomp& decomp);

/// Examines the zone that is the area. It becomes a table with its cells, graphics, or text. With `assumeTable` it is
/// not tested for being a picture.
tagTAVERR DecomposeZone(CDecomp& decomp, int zone, bool assumeTable);
/// The same with the words that the client has found, and never with that test.
tagTAVERR LocateTableFromWords(CDecomp& decomp, int zone, bool assumeTable, std::span<const RECT> words);

}  // namespace tav

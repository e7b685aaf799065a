// Passes over the whole region array between the stages of a decomposition.
#pragma once

namespace tav {

class CDecomp;

/// Keeps what the stages after the pipeline work with, which of a frame is its top and bottom, and numbers it in order.
void KeepStageRegions(CDecomp& decomp);
/// Keeps what becomes a zone.
void CompactRegions(CDecomp& decomp);

/// Turns the tables that no rule lines confirm back into text.
void DropUnconfirmedTables(CDecomp& decomp);
/// From here on DECOMPREGION::boxed marks the tables that rule lines confirm.
void MarkConfirmedTables(CDecomp& decomp);

int CountTextRegions(const CDecomp& decomp);

}  // namespace tav

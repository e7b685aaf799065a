// Joins the pieces of a table that has horizontal rules only.
#pragma once

namespace tav {

class CDecomp;

/// Where rules of one length run through a text region and on beyond it, the region grows along them over all that lies
/// beside it. Packs the region array.
void JoinRuledBand(CDecomp& decomp);

}  // namespace tav

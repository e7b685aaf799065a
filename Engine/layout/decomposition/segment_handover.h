// The copies of a decomposition's boxes, lines and rules that a client can ask for with SetBeloves() and GetSegm().
#pragma once

namespace tav {

class CDecomp;

/// Replaces the copies, if they have been asked for.
void CopyForGetSegm(const CDecomp& decomp);

}  // namespace tav

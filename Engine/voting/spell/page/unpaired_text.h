// Text that only one engine has read.
#pragma once

#include "voting/spell/rules.h"

namespace tav::spell {

/// The objects that a result has in each difference part in which some object lacks a partner.
std::vector<ObjectRange> PartsWithUnpaired(const CVoteSync& sync, const CVoteRes& result);
/// The stretches of the first or the second result that have no partners in the other of the two, cut at line ends.
std::vector<Phrase> UnpairedPieces(const SpellRun& run, const CVoteRes& result);

/// One or two objects of a source that may be a drop capital, and that belong near `place` in the first result.
/// True when the capital is settled: inserted, or found to be nothing that should be.
bool MissingDropCap(SpellRun& run, UINT place, ObjectRange objects, Source from);
/// The same for objects of the second result, where the third engine may have read the capital better.
bool MissingDropCap3(SpellRun& run, UINT place, ObjectRange objects);

}  // namespace tav::spell

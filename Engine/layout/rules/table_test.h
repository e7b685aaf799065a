// Whether the rule lines across a rectangle make it a table.
#pragma once

#include "layout/decomposition/decomp.h"

namespace tav {

/// Counts the rules that span the rectangle, and checks that its content is enough words, and clean enough, for so many
/// rows or columns.
RuleEvidence RuleLineTableTest(CDecomp& decomp, const RECT& rect);

/// The first step of that test alone: the rules in the rectangle get kRuleSpanning or kRuleMarked, all others neither.
void MarkCrossingRules(CDecomp& decomp, const RECT& rect);

}  // namespace tav

// Rule lines and frames as base regions. Each is a strip two pixels thick, and keeps the rectangle that it was made
// from as its second one, but for the upright rules of an outline.
#pragma once

#include "layout/decomposition/decomp.h"

namespace tav {

/// Adds the middle line or one side of `rect`. Nothing happens when the array is full.
void AddRulePiece(CDecomp& decomp, const RECT& rect, RulePiece piece);
/// Adds a rule line that is a strip two pixels thick already. A horizontal one keeps itself as its second rectangle,
/// which the joins of text with the rule below it read; an upright one leaves the second rectangle as it was.
void AddRuleStrip(CDecomp& decomp, const RECT& strip, RulePiece piece);
void AddFrameSides(CDecomp& decomp, const RECT& rect);

constexpr RulePiece RuleAlong(const RECT& box) { return Height(box) < Width(box) ? kHorizontalRule : kVerticalRule; }

}  // namespace tav

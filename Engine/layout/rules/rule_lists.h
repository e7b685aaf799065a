// Fills the rule lists and the frame boxes of a decomposition, before any region exists.
#pragma once

#include <tav/rule_lines.h>

#include <span>
#include <tav/diagnostics.hpp>

#include "layout/decomposition/decomp.h"

namespace tav {

struct FoundLines {
    DiagPtr<tagTAVLINE[]> lines;
    int count = 0;

    std::span<const tagTAVLINE> View() const { return {lines.get(), static_cast<std::size_t>(count)}; }
};

enum class RuleDirection { Horizontal, Vertical };

/// The lines of `rect` (null: the whole image) that are long, thin and level enough to be rules.
tagTAVERR SearchRuleLines(CImage& image, const RECT* rect, RuleDirection direction, FoundLines& found);

/// Searches the area of the decomposition.
tagTAVERR PrepareRuleLines(CDecomp& decomp);
/// Takes those of a client's lines that reach into the area, cut off at its edges.
tagTAVERR PrepareRuleLinesFromLists(CDecomp& decomp, std::span<const tagTAVLINE> horizontal,
                                    std::span<const tagTAVLINE> vertical);

}  // namespace tav

#include "layout/pagescan/rule_pieces.h"

namespace tav {
namespace {

constexpr int kThickness = 2;

/// Each side of a frame leaves one corner to the next, so that they do not overlap.
RECT StripOf(const RECT& r, RulePiece piece) {
    switch (piece) {
        case kHorizontalRule:
            return {r.left, CenterY(r) - kThickness / 2, r.right, CenterY(r) + kThickness / 2};
        case kVerticalRule:
            return {CenterX(r) - kThickness / 2, r.top, CenterX(r) + kThickness / 2, r.bottom};
        case kFrameTop:
            return {r.left, r.top, r.right - kThickness, r.top + kThickness};
        case kFrameBottom:
            return {r.left + kThickness, r.bottom - kThickness, r.right, r.bottom};
        case kFrameLeft:
            return {r.left, r.top + kThickness, r.left + kThickness, r.bottom};
        case kFrameRight:
            return {r.right - kThickness, r.top, r.right, r.bottom - kThickness};
    }
    return r;
}

DECOMPREGION* NewRulePiece(CDecomp& decomp, const RECT& rect, RulePiece piece) {
    const int index = decomp.InsertRectRegion(rect);
    if (index == kNoRegion) return nullptr;
    DECOMPREGION& region = decomp.regions[index];
    region.type = piece >= kFrameTop ? RegionType::Frame : RegionType::Rule;
    region.subkind = piece;
    return &region;
}

}  // namespace

void AddRulePiece(CDecomp& decomp, const RECT& rect, RulePiece piece) {
    if (DECOMPREGION* region = NewRulePiece(decomp, rect, piece)) {
        region->saved = rect;
        region->rect = StripOf(rect, piece);
    }
}

void AddRuleStrip(CDecomp& decomp, const RECT& strip, RulePiece piece) {
    DECOMPREGION* const rule = NewRulePiece(decomp, strip, piece);
    if (rule && piece == kHorizontalRule) rule->saved = strip;
}

void AddFrameSides(CDecomp& decomp, const RECT& rect) {
    for (const RulePiece side : {kFrameTop, kFrameBottom, kFrameLeft, kFrameRight}) AddRulePiece(decomp, rect, side);
}

}  // namespace tav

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

void SetRulePiece(DECOMPREGION& region, RulePiece piece) {
    region.type = piece >= kFrameTop ? RegionType::Frame : RegionType::Rule;
    region.subkind = piece;
    region.saved = region.rect;
    region.rect = StripOf(region.saved, piece);
}

}  // namespace

void AddRulePiece(CDecomp& decomp, const RECT& rect, RulePiece piece) {
    const int index = decomp.InsertRectRegion(rect);
    if (index != kNoRegion) SetRulePiece(decomp.regions[index], piece);
}

void AddFrameSides(CDecomp& decomp, const RECT& rect) {
    for (const RulePiece side : {kFrameTop, kFrameBottom, kFrameLeft, kFrameRight}) AddRulePiece(decomp, rect, side);
}

}  // namespace tav

#include "layout/pagescan/blob_scan.h"

#include <algorithm>

#include "layout/pagescan/line_seeds.h"
#include "layout/pagescan/rule_pieces.h"
#include "layout/rules/rule_checks.h"
#include "platform/stop.h"

namespace tav {
namespace {

/// In reduced pixels: what is no more than this in both directions is a speck, and in one direction, a hairline.
constexpr int kSpeckSize = 2;
constexpr int kSliverRatio = 10;

}  // namespace

BlobScan::BlobScan(CDecomp& decomp, ReducedBitmap& ink)
    : decomp_(decomp),
      scales_(decomp),
      ink_(ink),
      classified_(decomp.grid),
      work_(decomp.grid),
      leftmost_(ink.Width()) {}

void BlobScan::ScanBlobs() {
    for (int y = 0; y < ink_.Height(); ++y) {
        ThrowIfStopped();
        ScanRow(y);
    }
    ClearLoneSpeck();
    decomp_.leftInkLimit = leftmost_ * decomp_.reduction.cx;
    BlankNoteRegions();
    decomp_.baseCount = decomp_.regionCount;
}

void BlobScan::ScanRow(int y) {
    const int width = ink_.Width();
    for (int x = 0; x < width;) {
        const int nextKnown = classified_.NextSet(y, x, width);
        const int spanStart = ink_.NextSet(y, x, nextKnown);
        if (spanStart < nextKnown) ClassifyBlob(TraceNewBlob({spanStart, y}));
        x = classified_.NextSet(y, spanStart + 1, width) + 1;
    }
}

BlobScan::Blob BlobScan::TraceNewBlob(POINT start) {
    const auto [box, area] = TraceBlob(ink_, start, classified_);
    leftmost_ = std::min<int>(leftmost_, box.left);
    return {start, box, ToPage(box, decomp_.reduction), Width(box), Height(box), area, Area(box)};
}

void BlobScan::ClassifyBlob(Blob blob) {
    if (IsInBorderStrip(blob.box)) return ink_.ClearRect(blob.box);
    if (blob.width <= kSpeckSize && blob.height <= kSpeckSize) return NoteSpeck(blob.box);

    const int graphics = FindOverlappingGraphics(blob);
    if (graphics != kNoRegion && (blob.width < scales_.InchesX(2) || blob.height < scales_.InchesY(2))) {
        TraceBlob(ink_, blob.start, work_);
        AbsorbIntoGraphics(blob, graphics);
    } else if (IsLineLikeBlob(blob) && RuleBand(decomp_, blob.pageRect)) {
        ink_.ClearRect(blob.box);
        AddRulePiece(decomp_, blob.pageRect, RuleAlong(blob.box));
    } else if (IsSliver(blob)) {
        ink_.ClearRect(blob.box);
    } else if (IsThinOutline(blob)) {
        TraceBlob(ink_, blob.start, work_);
        EraseMarkedSpans(ink_, work_, blob.box);
    } else if (IsLarge(blob)) {
        TraceBlob(ink_, blob.start, work_);
        ClassifyLargeBlob(blob, graphics);
    } else if (Width(blob.pageRect) + Height(blob.pageRect) > decomp_.unit && blob.FillsBox()) {
        const bool isSolid = ink_.CountInkInRect(blob.box) > blob.boxArea * 3 / 4;
        if (isSolid) ink_.ClearRect(blob.box);
    } else if (IsIsolatedLetter(blob)) {
        const int seed = decomp_.AppendRectRegion(blob.pageRect);
        if (seed != kNoRegion) decomp_.regions[seed].type = RegionType::LineSeed;
    }
}

/// The strips are as wide at a dark top or bottom edge as at the sides.
bool BlobScan::IsInBorderStrip(const RECT& box) const {
    const int side = scales_.InchX(8);
    const int top = scales_.InchY(decomp_.inkedTopEdge ? 8 : 25);
    const int bottom = scales_.InchY(decomp_.inkedBottomEdge ? 8 : 25);
    return box.right < side || box.left > ink_.Width() - side || box.bottom < top || box.top > ink_.Height() - bottom;
}

/// A speck stays when it is one of a row of dots or the full stop of a line. Whether another dot follows is known only
/// at the next speck.
void BlobScan::NoteSpeck(const RECT& box) {
    const int distance = box.left - lastSpeck_.left;
    const bool hasNeighbour = !IsEmpty(lastSpeck_) && box.top == lastSpeck_.top && distance > scales_.InchX(25) &&
                              distance <= scales_.InchX(6);
    const bool isLone = !hasNeighbour && !EndsTextLine(box);
    if (!hasNeighbour) ClearLoneSpeck();
    lastSpeck_ = box;
    lastSpeckIsLone_ = isLone;
}

bool BlobScan::EndsTextLine(const RECT& speck) const {
    const auto hasInk = [&](int from, int to) { return ink_.AnyInkInRect({from, speck.top, to, speck.top + 1}); };
    return speck.left > scales_.InchY() && hasInk(speck.left - scales_.InchY(8), speck.left - scales_.InchY(25)) &&
           !hasInk(speck.right, speck.right + scales_.InchY());
}

void BlobScan::ClearLoneSpeck() {
    if (lastSpeckIsLone_) ink_.ClearRect(lastSpeck_);
}

/// Blobs of the size of words are not looked up: they may be text on a picture.
int BlobScan::FindOverlappingGraphics(const Blob& blob) const {
    if (!foundGraphics_ || blob.width <= scales_.InchX(3) || blob.height <= scales_.InchY(3)) return kNoRegion;
    for (int i = 0; i < decomp_.baseCount; ++i) {
        const DECOMPREGION& region = decomp_.regions[i];
        if (region.IsPresent() && region.IsGraphics() && Overlaps(region.rect, blob.pageRect)) return i;
    }
    return kNoRegion;
}

void BlobScan::AbsorbIntoGraphics(const Blob& blob, int graphics) {
    DecompUnionRect(decomp_.regions[graphics].rect, blob.pageRect);
    ClearMarkedRows(ink_, work_, blob.box);
}

/// A slanted rule is judged by its mean thickness, not by its box.
bool BlobScan::IsLineLikeBlob(const Blob& blob) const {
    const int thickness = static_cast<int>(blob.area / blob.width);
    return scales_.IsLineShaped(blob.width, blob.height) ||
           (blob.height <= scales_.InchY(6) && thickness < scales_.InchY(25) &&
            scales_.IsFlatterThan(60, blob.width, thickness));
}

bool BlobScan::IsSliver(const Blob& blob) const {
    return (blob.width <= kSpeckSize && scales_.IsSteeperThan(kSliverRatio, blob.width, blob.height)) ||
           (blob.height <= kSpeckSize && scales_.IsFlatterThan(kSliverRatio, blob.width, blob.height));
}

bool BlobScan::IsThinOutline(const Blob& blob) const {
    return (blob.width > scales_.InchX() && blob.area < kSpeckSize * blob.width) ||
           (blob.height > scales_.InchY() && blob.area < kSpeckSize * blob.height);
}

bool BlobScan::IsLarge(const Blob& blob) const {
    return (blob.width > scales_.InchX() && blob.height > scales_.InchY()) ||
           (blob.width > scales_.InchesX(4) && blob.height > scales_.InchY(3)) || blob.height > scales_.InchesY(2);
}

/// Larger than body text, and not two lines of it that touch: those would have more text just above or below.
bool BlobScan::IsIsolatedLetter(const Blob& blob) const {
    if (blob.width <= scales_.InchX() / 5 || blob.height <= scales_.InchY() / 4) return false;
    const RECT& box = blob.box;
    const int reach = scales_.InchY(25);
    const auto hasInk = [&](int top) {
        const RECT strip{box.left, top, box.right, top + reach};
        return Contains(ink_.Bounds(), strip) && ink_.AnyInkInRect(strip);
    };
    return !hasInk(box.top - reach) && !hasInk(box.bottom);
}

/// The rows of large print are regions already, and would only disturb the text passes.
void BlobScan::BlankNoteRegions() {
    MergeLineSeeds(decomp_);
    for (const DECOMPREGION& row : decomp_.TextPartition()) ink_.ClearRect(ToGrid(row.rect, decomp_.reduction));
}

}  // namespace tav

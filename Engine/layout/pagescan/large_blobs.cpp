// Blobs too large for letters: frames, ruled tables, the shadows of a page's edges, and pictures.
#include <algorithm>

#include "layout/pagescan/blob_scan.h"
#include "layout/pagescan/rule_pieces.h"
#include "layout/pagescan/text_score.h"
#include "layout/rules/rule_checks.h"

namespace tav {
namespace {

/// The lines of so fine a grid take up more of it, and round its cells off more.
constexpr int kCellsOfFineGrid = 80;
/// A grid over most of the page with fewer cells is a frame round columns.
constexpr int kFewestCellsOfPageTable = 10;

/// Rule regions this far outside a table, in page pixels, keep the text around it from merging with it.
constexpr int kFenceNear = 2;
constexpr int kFenceFar = 4;

// In reduced pixels: how near a blob comes to the grid's edge to touch it, and to its size to span it.
constexpr int kNearEdgeSlack = 1;
constexpr int kFarEdgeSlack = 4;
constexpr int kSpanSlack = 7;

bool IsRectangular(const Outline& hole) { return hole.area > Area(hole.box) * 9 / 10; }

bool IsInCorner(const RECT& box, SIZE grid) {
    return (box.top <= kNearEdgeSlack || box.bottom >= grid.cy - kFarEdgeSlack) &&
           (box.left <= kNearEdgeSlack || box.right >= grid.cx - kFarEdgeSlack);
}

bool SpansGrid(const RECT& box, SIZE grid) {
    return Width(box) >= grid.cx - kSpanSlack || Height(box) >= grid.cy - kSpanSlack;
}

bool IsNearlyPageSized(const CDecomp& decomp, const RECT& rect) {
    return Width(rect) > decomp.width * 3 / 4 && Height(rect) > decomp.height * 3 / 4;
}

}  // namespace

void BlobScan::ClassifyLargeBlob(const Blob& blob, int overlappedGraphics) {
    if (FrameByHole(blob) || FrameBorder(blob)) return;
    const Content content = MeasureContent(blob);
    if (TableOrFrame(blob, content.holes)) return;
    const OutlineEdges edges = CollectContourSegments(decomp_, ink_, blob.start);
    if (ContourFrame(blob, content, edges)) return;
    if (overlappedGraphics == kNoRegion) {
        GraphicsDecision(blob, content, edges);
    } else {
        AbsorbIntoGraphics(blob, overlappedGraphics);
    }
}

/// A closed frame: a rectangle with one window that nearly fills it.
bool BlobScan::FrameByHole(const Blob& blob) {
    if (!blob.FillsBox()) return false;
    const int y = CenterY(blob.box);
    const int left = work_.NextSet(y, blob.box.left, blob.box.right);
    const int right = work_.NextSet(y, left + 1, blob.box.right);
    // The window comes nearer to each edge than a sixth of an inch.
    const RECT leastWindow = Inflated(blob.box, 1 - scales_.InchX(6), 1 - scales_.InchY(6));
    for (int x = left; x < blob.start.x + scales_.InchX(3);) {
        const POINT white{ink_.NextClear(y, x, right), y};
        if (white.x >= right) break;
        const Outline hole = TraceHoleArea(ink_, white);
        if (IsRectangular(hole) && Contains(hole.box, leastWindow)) {
            TraceHole(ink_, white, work_);
            EraseButKeepHoles(blob);
            AddFrameSides(decomp_, blob.pageRect);
            return true;
        }
        x = ink_.NextSet(y, white.x, right);
    }
    return false;
}

/// A thin frame with a break, through which the outer outline runs round the inside as well.
bool BlobScan::FrameBorder(const Blob& blob) {
    const int64_t largestArea = int64_t{blob.height} * scales_.InchX(6) + int64_t{blob.width} * scales_.InchY(6);
    if (blob.area > largestArea || blob.width < scales_.InchX()) return false;

    const RECT& box = blob.box;
    const RECT middle = Inflated(box, -blob.width / 3, -blob.height / 3);
    const RECT inside =
        Inflated(box, -std::min(scales_.InchX(6), blob.width / 3), -std::min(scales_.InchY(6), blob.height / 3));
    const RECT sides[] = {{middle.left, box.top, middle.right, inside.top},
                          {middle.left, inside.bottom, middle.right, box.bottom},
                          {box.left, middle.top, inside.left, middle.bottom},
                          {inside.right, middle.top, box.right, middle.bottom}};
    const auto hasMarks = [&](const RECT& rect) { return work_.AnyInkInRect(rect); };
    if (!std::ranges::all_of(sides, hasMarks) || hasMarks(inside)) return false;

    EraseMarkedSpans(ink_, work_, box);
    AddFrameSides(decomp_, blob.pageRect);
    return true;
}

BlobScan::Content BlobScan::MeasureContent(const Blob& blob) {
    const int64_t enclosedInk = CountMarkedInk(ink_, work_, blob.box);  // before the holes are marked
    const Holes holes = HoleStats(blob);
    const int64_t ownInk = blob.area - holes.area;
    return {holes, enclosedInk - ownInk, ink_.CountInkInRect(blob.box) - ownInk};
}

/// Marks each hole as it is found, which takes it out of the spans that are searched.
BlobScan::Holes BlobScan::HoleStats(const Blob& blob) {
    const int smallestCell = scales_.InchX(5) * scales_.InchY(5);
    const int end = MarkBox(blob.box).right;
    Holes holes;
    for (int y = blob.box.top; y < blob.box.bottom; ++y) {
        for (int left = work_.NextSet(y, blob.box.left, end); left < end;) {
            const int right = work_.NextSet(y, left + 1, end);
            const int white = ink_.NextClear(y, left, right);
            if (white < right) {
                const Outline hole = TraceHole(ink_, {white, y}, work_);
                holes.largeCount += hole.area >= smallestCell;
                holes.area += hole.area;
                holes.boxArea += Area(hole.box);
                holes.largest = std::max(holes.largest, hole.area);
            }
            left = work_.NextSet(y, white + 1, end);
        }
    }
    return holes;
}

/// A rectangle that consists mostly of rectangular holes, or one that the rule lines know as a box.
bool BlobScan::TableOrFrame(const Blob& blob, const Holes& holes) {
    if (!NearFrameBox(decomp_, blob.pageRect)) {
        const bool isFine = holes.largeCount >= kCellsOfFineGrid;
        const bool mostlyHoles = holes.area > (isFine ? blob.area * 7 / 10 : blob.area * 3 / 4);
        const bool rectangularHoles = holes.boxArea - holes.area < holes.boxArea / (isFine ? 6 : 8);
        if (!mostlyHoles || !blob.FillsBox() || !rectangularHoles || 2 * holes.largest >= holes.area) return false;

        if (blob.boxArea <= Area(ink_.Bounds()) * 3 / 4 || holes.largeCount >= kFewestCellsOfPageTable) {
            AddRuledTable(blob);
            return true;
        }
    }
    AddFrameSides(decomp_, blob.pageRect);
    EraseButKeepHoles(blob);
    return true;
}

void BlobScan::AddRuledTable(const Blob& blob) {
    const RECT& table = blob.pageRect;
    const int index = decomp_.InsertRectRegion(table);
    if (index != kNoRegion) decomp_.regions[index].type = RegionType::Table;

    const auto addFence = [&](const RECT& strip, RulePiece direction) {
        if (Contains({0, 0, decomp_.width, decomp_.height}, strip)) AddRulePiece(decomp_, strip, direction);
    };
    const RECT near = Inflated(table, kFenceNear, kFenceNear);
    const RECT far = Inflated(table, kFenceFar, kFenceFar);
    addFence({table.left, far.top, table.right, near.top}, kHorizontalRule);
    addFence({table.left, near.bottom, table.right, far.bottom}, kHorizontalRule);
    addFence({far.left, table.top, near.left, table.bottom}, kVerticalRule);
    addFence({near.right, table.top, far.right, table.bottom}, kVerticalRule);
    ClearWholeBox(blob);
}

/// Lines round or along other material, of any shape. Only their straight stretches are kept, as rules and boxes.
bool BlobScan::ContourFrame(const Blob& blob, const Content& content, const OutlineEdges& edges) {
    const Holes& holes = content.holes;
    const int64_t gridArea = Area(ink_.Bounds());
    const bool hasBody =
        blob.width >= scales_.InchX(2) && blob.height >= scales_.InchY(2) && blob.area >= blob.boxArea / 6;
    const bool hasModestHoles = holes.area <= gridArea / 4 && holes.largest <= blob.area / 3;
    const bool isDenseForItsSize = blob.boxArea <= gridArea / 2 || blob.area - holes.area >= blob.boxArea / 2;
    if (hasBody && hasModestHoles && isDenseForItsSize && !IsInCorner(blob.box, decomp_.grid)) return false;

    const bool isCompact =
        !SpansGrid(blob.box, decomp_.grid) && blob.width < 3 * blob.height && blob.height < 3 * blob.width;
    if (isCompact && content.otherInkInBox * 20 < blob.boxArea) return false;  // a line drawing

    const bool enclosesMaterial =
        holes.largest > scales_.InchX(3) * scales_.InchY(3) && content.inkInHoles > scales_.InchX(5) * scales_.InchY(5);
    if (enclosesMaterial) {
        EraseButKeepHoles(blob);
    } else {
        classified_.AndRectInto(work_, MarkBox(blob.box));  // leaves the outer outline
        EraseMarkedSpans(ink_, work_, blob.box);
    }
    AnalyseOutline(decomp_, edges, !enclosesMaterial);
    return true;
}

void BlobScan::GraphicsDecision(const Blob& blob, const Content& content, const OutlineEdges& edges) {
    const RECT& rect = blob.pageRect;
    const bool hasBoxToItself = content.otherInkInBox * 40 < blob.boxArea && 10 * Width(rect) < 9 * decomp_.width &&
                                10 * Height(rect) < 9 * decomp_.height;
    if (blob.FillsBox() || hasBoxToItself) {
        AddGraphics(blob, RegionType::LargeGraphics);
        ClearWholeBox(blob);
    } else if (IsNearlyPageSized(decomp_, rect) || TextGraphicsScore(decomp_, rect) > 0) {
        EraseButKeepHoles(blob);
    } else {
        const int index = AddGraphics(blob, RegionType::Graphics);
        ClearMarkedRows(ink_, work_, blob.box);
        const bool isBoxed = AnalyseOutline(decomp_, edges, true);  // the box describes the picture better
        if (isBoxed && index != kNoRegion) decomp_.regions[index].Drop();
    }
}

int BlobScan::AddGraphics(const Blob& blob, RegionType type) {
    const int index = decomp_.InsertRectRegion(blob.pageRect);
    if (index != kNoRegion) decomp_.regions[index].type = type;
    foundGraphics_ = true;
    return index;
}

/// With the holes marked as classified outlines too, the scan looks into them again.
void BlobScan::EraseButKeepHoles(const Blob& blob) {
    work_.OrRectInto(classified_, MarkBox(blob.box));
    EraseMarkedSpans(ink_, work_, blob.box);
}

void BlobScan::ClearWholeBox(const Blob& blob) {
    ink_.ClearRect(blob.box);
    work_.ClearRect(MarkBox(blob.box));
}

}  // namespace tav

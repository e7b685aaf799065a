/*
 * Starts from the whole page as one area and cuts every obstacle out of it, replacing an area that
 * is hit by up to four overlapping pieces, one for each side of the obstacle. Cutting and adding
 * pieces call each other, since a piece may run through a block and need a cut of its own; the
 * depth, the number of cuts and the room bound that recursion. Areas that are used up are mostly
 * only flagged, and sorting moves them behind the live ones. A caller asks for the best area, then
 * either discards it or excludes the table found in it, and asks again.
 */
#include "tables/borderless/free_areas.h"

#include <algorithm>
#include <tav/sort.hpp>
#include <tuple>

namespace tav::borderless {
namespace {

// Limits that keep a page of scattered blocks from taking for ever.
constexpr int kMaxCuts = 1024;
constexpr int kMaxDepth = 4;
constexpr size_t kRoomPerObstacle = 8;
constexpr size_t kRoomStep = 32;
constexpr size_t kMaxRoom = 512;

constexpr size_t kPiecesPerCut = 4;
constexpr int kMinBlocks = 3;

}  // namespace

FreeAreas::FreeAreas(const CNGTable& page, std::span<const RECT> obstacles)
    : page_(page),
      minSide_(page.dpi.cx),
      areas_{{RectOf(page.pageSize)}},
      room_(kRoomPerObstacle * obstacles.size() + 1) {
    for (const RECT& obstacle : obstacles) CutFreeAreas(0, 0, obstacle);
    SortFreeAreas();
}

// Sorting puts removed areas last and discarding only flags those already passed, so a removed
// area at best_ means that no live one follows.
std::optional<RECT> FreeAreas::Best() const {
    if (best_ >= areas_.size() || areas_[best_].removed) return {};
    return areas_[best_].rect;
}

// Call it only while Best gives an area, as the index is not checked. The order of the rest still
// holds, so nothing is sorted again.
void FreeAreas::Discard() { areas_[best_++].removed = true; }

void FreeAreas::Exclude(const RECT& table) {
    cutCount_ = 0;
    // A copy, because the cut flags, drops and appends entries of areas_.
    const RECT source = areas_[best_].rect;
    CutFreeAreas(0, 0, table);
    // What a cut has missed, or has left out at a limit, would yield the same table again.
    for (FreeArea& area : areas_) area.removed |= area.rect == source || Overlaps(area.rect, table);
    SortFreeAreas();
}

bool FreeAreas::MakeRoom() {
    // The room is a budget for the list, not its capacity. With 10 obstacles it starts at 81,
    // grows by 32 whenever fewer than five places are left, and stops growing at 529, the first
    // step beyond kMaxRoom.
    if (room_ > areas_.size() + kPiecesPerCut) return true;
    if (room_ > kMaxRoom) return false;
    room_ += kRoomStep;
    return true;
}

void FreeAreas::CutFreeAreas(int depth, size_t from, const RECT& obstacle) {
    ++cutCount_;
    // The end is fixed beforehand, so pieces appended on the way are not cut again by this loop;
    // AddPiece has already dealt with them.
    for (size_t index = from, end = areas_.size(); index < end; ++index) {
        const RECT area = areas_[index].rect;
        if (areas_[index].removed || !Overlaps(area, obstacle)) continue;
        // Flagged before the limits are checked: at a limit the area is given up whole rather than
        // kept with the obstacle inside. IsNewArea also relies on the flag, or the old area would
        // swallow its own pieces.
        areas_[index].removed = true;
        if (cutCount_ > kMaxCuts || !MakeRoom()) return;
        if (index + 1 == areas_.size()) areas_.pop_back();
        AddPiecesAround(depth, area, obstacle);
    }
}

/// A piece lies one level deeper when the cut takes much of the area away.
void FreeAreas::AddPiecesAround(int depth, const RECT& area, const RECT& obstacle) {
    const int minWidth = minSide_;
    const int minHeight = minSide_ / 2;
    // The margins count only in the test for enough width; the piece itself keeps the full side of
    // the area. With minWidth 200 and an area from 0 to 1600, an obstacle starting at 1450 costs
    // 150 and leaves the depth alone, while one starting at 900 costs 700 and adds a level.
    if (std::max(area.left, page_.leftMargin) + minWidth < obstacle.left) {
        AddPiece(depth + (minWidth < area.right - obstacle.left), {area.left, area.top, obstacle.left, area.bottom});
    }
    if (area.top + minHeight < obstacle.top) {
        AddPiece(depth + (minHeight < area.bottom - obstacle.top), {area.left, area.top, area.right, obstacle.top});
    }
    if (obstacle.right + minWidth < std::min(area.right, page_.rightMargin)) {
        AddPiece(depth + (minWidth < obstacle.right - area.left), {obstacle.right, area.top, area.right, area.bottom});
    }
    if (obstacle.bottom + minHeight < area.bottom) {
        AddPiece(depth + (minHeight < obstacle.bottom - area.top),
                 {area.left, obstacle.bottom, area.right, area.bottom});
    }
}

/// A piece that runs through a candidate block is itself cut around that block.
void FreeAreas::AddPiece(int depth, const RECT& piece) {
    if (cutCount_ > kMaxCuts || depth >= kMaxDepth || Area(piece) < int64_t{minSide_} * minSide_) return;
    int blocksInside = 0;
    for (const NGBLOCK* block : page_.blocks) {
        if (!block->candidate || !Overlaps(block->rect, piece)) continue;
        if (!Contains(piece, block->rect)) {
            // Pushed only to be cut: it is the last entry, so the call flags it, drops it and adds
            // its pieces, which come back through this method.
            areas_.push_back({piece});
            return CutFreeAreas(depth, areas_.size() - 1, block->rect);
        }
        ++blocksInside;
    }
    if (blocksInside >= kMinBlocks && IsNewArea(piece)) areas_.push_back({piece});
}

bool FreeAreas::IsNewArea(const RECT& piece) const {
    return std::ranges::none_of(areas_, [&](const FreeArea& area) {
        return !area.removed && Contains(Inflated(area.rect, kTolerance, kTolerance), piece);
    });
}

std::optional<int64_t> FreeAreas::MeanRuleLength(const RECT& area) const {
    const int pageEdge = page_.dpi.cy / 2;
    return page_.rules.MeanLength({area.left - kTolerance, std::max(area.top, pageEdge), area.right + kTolerance,
                                   std::min(area.bottom, page_.pageSize.cy - pageEdge)});
}

/// High where the blocks are tall and narrow, as columns are.
int64_t FreeAreas::Slenderness(const RECT& area) const {
    int64_t sum = 0;
    for (const NGBLOCK* block : page_.blocks) {
        const RECT part = Intersection(block->rect, area);
        // Whole-number division lets flat lines count for nothing: a part 200 high and 49 wide
        // adds 4, one 20 high and 399 wide adds 0.
        if (block->candidate && Width(part) >= 2 && Height(part) >= 2) sum += Height(part) / (Width(part) + 1);
    }
    return sum;
}

void FreeAreas::SortFreeAreas() {
    for (FreeArea& area : areas_) {
        if (area.removed) continue;
        const std::optional<int64_t> ruleLength = MeanRuleLength(area.rect);
        area.score = ruleLength ? *ruleLength : Slenderness(area.rect);
    }
    // Ascending order, so score and size are negated: live areas first, then the higher score,
    // then the larger area.
    const auto rank = [](const FreeArea& area) { return std::tuple(area.removed, -area.score, -Area(area.rect)); };
    QSortItems(areas_, [&](const FreeArea& a, const FreeArea& b) { return (rank(a) > rank(b)) - (rank(a) < rank(b)); });
    best_ = 0;
}

}  // namespace tav::borderless

// Stacks ("pizza boxes"): regions with one rectangle for each band of rows, which is what a text zone needs.
#include <tav/shape.hpp>

#include <functional>
#include <vector>

#include "shapes/rects/rect_tools.h"

using namespace tav::shapes;

namespace {

/// Bridges the rows between two rectangles: in the columns that they share, else across both.
RECT ConnectingPiece(const RECT& upper, const RECT& lower, LONG leftLimit, LONG rightLimit) {
    const RECT columns = ShareColumns(upper, lower) ? tav::Intersection(upper, lower) : tav::Union(upper, lower);
    const RECT piece = InRows(columns, upper.bottom, lower.top);
    const RECT clipped = tav::Intersection(piece, {leftLimit, piece.top, rightLimit, piece.bottom});
    return tav::IsEmpty(clipped) ? piece : clipped;
}

}  // namespace

int TOLV_Shape::IsPizzaBox() {
    const std::span<const RECT> rects = CurrentRects();
    if (!HasFlag(FIsPizzaBoxComputed)) {
        SetFlags(FIsPizzaBoxComputed | FIsPizzaBox);
        if (std::ranges::adjacent_find(rects, std::not_fn(ContinuesStack)) != rects.end()) ClearFlags(FIsPizzaBox);
    }
    return HasFlag(FIsPizzaBox);
}

void TOLV_Shape::ConvertToPizzaBox(LONG leftLimit, LONG rightLimit) {
    if (IsPizzaBox()) return;
    TOLV_Shape stack;
    for (const RECT& rect : StoredRects()) stack.Stack(rect, leftLimit, rightLimit);
    SetShape(stack);
}

/// Adds a rectangle to a region that has one rectangle for each band and no rows between its bands.
void TOLV_Shape::Stack(const RECT& rect, LONG leftLimit, LONG rightLimit) {
    if (!BeginInsertion(rect)) return;
    const bool below = StoredRects().back().bottom <= rect.top;
    if (below || rect.bottom <= StoredRects().front().top) {
        StackOnEnd(rect, below, leftLimit, rightLimit);
    } else {
        StackAcross(rect);
    }
    MarkReshaped();
}

/// A gap between the rectangle and the stack's end is closed by the narrower of the two, or by a connecting piece.
void TOLV_Shape::StackOnEnd(const RECT& rect, bool below, LONG leftLimit, LONG rightLimit) {
    RECT& end = below ? StoredRects().back() : StoredRects().front();
    const auto outward = below ? &RECT::bottom : &RECT::top;
    const auto inward = below ? &RECT::top : &RECT::bottom;
    if (HaveEqualColumns(end, rect)) {
        end.*outward = rect.*outward;
        return;
    }

    RECT added = rect;
    if (end.left < rect.left && rect.right < end.right) {
        added.*inward = end.*outward;
    } else if (end.left >= rect.left && end.right < rect.right) {
        end.*outward = rect.*inward;
    } else if (end.*outward != rect.*inward) {
        AddRectToShape(ConnectingPiece(below ? end : rect, below ? rect : end, leftLimit, rightLimit));
    }
    AddRectToShape(added);
}

/// Widens the bands in the rows of the piece to take it in; what lies above or below the stack becomes a new band.
void TOLV_Shape::StackAcross(RECT piece) {
    for (auto position = RectSet.begin(); position != RectSet.end() && piece.bottom > (*position)->top; ++position) {
        const RECT band = **position;
        if (band.bottom <= piece.top) continue;
        NoteEqualColumns(band, piece);

        const RECT shared = tav::Intersection(band, piece);
        const RECT widened = InRows(tav::Union(band, piece), shared.top, shared.bottom);
        if (band.top < piece.top) {
            RectAt(position).bottom = piece.top;
            AddRectToShape(widened);
        } else {
            RectAt(position) = widened;
            if (position == RectSet.begin() && piece.top < band.top) AddRectToShape(InRows(piece, piece.top, band.top));
        }
        if (band.bottom > piece.bottom) AddRectToShape(InRows(band, piece.bottom, band.bottom));
        if (band.bottom >= piece.bottom) return;
        piece.top = band.bottom;
    }

    const RECT last = StoredRects().back();
    if (last.bottom > piece.top) return;
    piece.top = last.bottom;
    if (piece.left >= last.right) {
        piece.left = last.left;
    } else if (piece.right <= last.left) {
        piece.right = last.right;
    }
    NoteEqualColumns(last, piece);
    AddRectToShape(piece);
}

int TOLV_Shape::ExtractShapes(STL_EXT_SHAPE_LIST<TOLV_Shape>& list) {
    // The rectangles come from the top, and so do the stacks that they start.
    std::vector<std::vector<RECT>> stacks;
    for (const RECT& rect : CurrentRects()) {
        std::vector<RECT>* leftmost = nullptr;
        for (std::vector<RECT>& stack : stacks)
            if (ContinuesStack(stack.back(), rect) && (!leftmost || stack.back().left < leftmost->back().left))
                leftmost = &stack;
        (leftmost ? *leftmost : stacks.emplace_back()).push_back(rect);
    }

    list.clear();
    for (const std::vector<RECT>& stack : stacks) list.emplace_back().StoreRects(stack);
    return static_cast<int>(list.size());
}

// A region of the plane made of rectangles that do not overlap, for zones of any rectilinear form.
//
// Truth values are 1 and 0. No operation reports errors: an index out of range is ignored or answers zeros. When memory
// is exhausted, std::bad_alloc is thrown and the region may be left empty. An array that a region hands out is valid
// until its next change. Queries may bring a region up to date, so a region belongs to one thread at a time.
#pragma once

#include <tav/types.h>

#include <cstdint>
#include <list>
#include <set>
#include <span>
#include <string>
#include <tav/rect_operators.hpp>

/// Rectangles and their hull.
struct TRectBaseShape {
    RECT BoundRect;
    int RectCount;
    RECT* RectArray;
};

template <typename T>
using STL_EXT_SHAPE_LIST = std::list<T>;

/// The sides on which a rectangle sticks out beyond its neighbour.
enum TGetExtensionReturnValue {
    TAV_EXTENSION_NONE = 0,
    TAV_EXTENSION_LEFT = 1,
    TAV_EXTENSION_RIGHT = 2,
    TAV_EXTENSION_BOTH = 3
};

/// A corner of an outline.
enum CornerType {
    TAV_CORNER_TOP_LEFT = 0,
    TAV_CORNER_TOP_RIGHT = 1,
    TAV_CORNER_BOTTOM_LEFT = 2,
    TAV_CORNER_BOTTOM_RIGHT = 3
};

class TAV_API TOLV_Shape {
protected:
    /// Rebuilds the representations that `what` asks for (kRects, kOutline) if they are out of date. A plain region has
    /// only its rectangles.
    virtual void Update(unsigned char what);

public:
    TOLV_Shape();
    TOLV_Shape(const RECT& rect);
    TOLV_Shape(const TOLV_Shape& source);
    virtual ~TOLV_Shape();

    // ---- Assignment ----

    virtual void SetEmpty();
    /// Takes the rectangles as they are, so they must not overlap. A record without any stands for its bound.
    void SetShape(const TRectBaseShape& source);
    void SetShape(const TOLV_Shape& source);
    TOLV_Shape& operator=(const TOLV_Shape& source);
    TOLV_Shape& operator=(const TRectBaseShape& source);
    TOLV_Shape& operator=(const RECT& rect);

    // ---- The bound and the rectangles ----

    const RECT& GetBoundRectangle();
    const POINT& GetTopLeft();
    const POINT& GetBottomRight();
    SIZE GetSize();
    LONG Width();
    LONG Height();
    int IsShapeEmpty();
    /// Whether the region holds more than one rectangle.
    int IsIrregular();

    // These first join rectangles of equal columns that lie directly above each other. The order is that of operator<.
    int GetRectCount();
    const RECT* GetRectArray();
    operator const RECT*();
    RECT GetRect(int index);
    RECT operator[](int index);

    // ---- Moves ----

    virtual void Offset(int dx, int dy);
    void Offset(POINT by);
    /// Moves the top-left corner of the bound to the point.
    void MoveTo(int x, int y);
    void MoveTo(POINT topLeft);
    void IncLeftSide(LONG amount);    ///< Of every rectangle.
    void IncRightSide(LONG amount);   ///< Of every rectangle.
    void IncTopSide(LONG amount);     ///< Of the first rectangle only.
    void IncBottomSide(LONG amount);  ///< Of the last rectangle only.
    /// Takes the rectangles of `source`, then lets `convert` move the top-left and bottom-right corner of each and of
    /// the bound. It gets `size` and `argument` with every call and must keep the order of the rectangles.
    void ConvertRects(const TOLV_Shape& source, void (*convert)(POINT&, SIZE, unsigned), SIZE size, unsigned argument);

    // ---- Set operations ----

    /// Adds a rectangle. With a `mode` other than 0 the region is made a stack and joined to the rectangle; connecting
    /// pieces are kept between the two limits where possible.
    void Insert(RECT rect, int mode, LONG leftLimit, LONG rightLimit);
    /// Answers 0 when the region covers every pixel of the rectangle (a segment or a point: when IsContain says so),
    /// else 1. The other's form answers 1 when one of its rectangles did.
    int Union(RECT rect);
    int Union(TOLV_Shape& other);

    /// Answers whether the result is a stack. With `keepStacked`, a result that is none leaves the region as it was.
    int Remove(const RECT& rect, int keepStacked);
    int Remove(TOLV_Shape& other, int keepStacked);
    void RemoveAbove(const LONG& y);  ///< Row y stays.
    void RemoveBelow(const LONG& y);  ///< Row y goes too.
    /// Removes the other's rectangles widened by dx on both sides, the first raised and the last lowered by dy.
    void RemoveWithInflated(TOLV_Shape& other, LONG dx, LONG dy);
    void CreateSimmetricDifference(TOLV_Shape& other);

    // Clips the region. When nothing would remain, it is left unchanged.
    void InterSection(RECT rect);
    void InterSection(const TRectBaseShape& other);
    void InterSection(const TOLV_Shape& other);

    // ---- Comparisons and areas. Areas wrap at 32 bits. ----

    int IsIntersect(const RECT* rect);
    int IsIntersect(RECT rect);
    int IsIntersect(TOLV_Shape& other);
    LONG GetArea();
    LONG GetInterSectArea(const RECT& rect);
    LONG GetInterSectArea(TOLV_Shape& other);
    int PtInShape(POINT point);

    /// Whether the covered share, which `ratio` gets, is within 0.000001 of all. For a rectangle without width or
    /// height (a segment or a point) the region's edges count as inside.
    int IsContain(RECT rect, float& ratio);
    int IsContain(TOLV_Shape& other, float& ratio);
    int IsContain(RECT rect);
    int IsContain(TOLV_Shape& other);

    /// Compares the lists of rectangles, not the areas that they cover.
    int IsEqual(TOLV_Shape& other);
    int operator==(TOLV_Shape& other);
    int operator!=(TOLV_Shape& other);

    // ---- Extents and nearest points. The answer is 0, and the outputs are left alone, when nothing is found. ----

    /// The columns that the region spans in row y, or in the rows y to y + dy.
    int GetShapeExtent(int y, int& left, int& right);
    int GetShapeExtent(int y, int dy, int& left, int& right);
    /// The rows that the region spans in column x.
    int GetShapeExtentVert(int x, int& top, int& bottom);
    /// The rows that it spans at the left edge of every one of its rectangles within the columns x to x + dx - 1.
    int GetShapeExtentVert(int x, int dx, int& top, int& bottom);
    /// Moves the point along its row (or column) to the nearest pixel of the region.
    int GetNearestPointHorz(POINT& point);
    int GetNearestPointVert(POINT& point);
    /// By city-block distance. The answer may lie on a right or bottom edge.
    POINT GetNearestPoint(POINT point);
    /// The parts of a rectangle that stick out sideways beyond the next (`downward`) or the previous one.
    TGetExtensionReturnValue GetExtension(int index, RECT& leftPart, RECT& rightPart, bool downward);

    // ---- Stacks ----

    /// Whether the region is a stack: each rectangle starts in the row where the one before ends, and overlaps it in x.
    int IsPizzaBox();
    /// Covers the region with one rectangle for each band of rows. Bands that only meet at a corner or lie apart in x
    /// without a row between them, and connecting pieces cut off by the limits, keep the result from being a stack.
    void ConvertToPizzaBox(LONG leftLimit, LONG rightLimit);
    /// Splits the region into stacks, from the top, and answers their number.
    int ExtractShapes(STL_EXT_SHAPE_LIST<TOLV_Shape>& list);

    // ---- The stored state as text, without any update ----

    void Dump(std::string& text) const;            ///< Appends.
    void Dump(char* buffer, unsigned size) const;  ///< Cuts the text to fit and always terminates it.

protected:
    using RectPointers = std::set<const RECT*, STL_PRECT_LESS>;
    using RectIterator = RectPointers::iterator;

    enum : unsigned char {
        FIsBaseChanged = 1,  ///< The rectangles are newer than the outline.
        FIsPizzaBoxComputed = 2,
        FIsPizzaBox = 4,
        FIsReduced = 8,
        FIsHoledShape = 16,
        FIsSplittedShape = 32,
        FIsPolyChanged = 64,  ///< The outline is newer than the rectangles.
        FIsPolygonChanged = FIsPolyChanged,

        kRectFlags = FIsBaseChanged | FIsPizzaBoxComputed | FIsPizzaBox | FIsReduced,
        kOutlineFlags = FIsHoledShape | FIsSplittedShape | FIsPolyChanged,
    };
    enum : unsigned char { kRects = 1, kOutline = 64 };

    bool HasFlag(int flags) const { return (Flags & flags) != 0; }
    void SetFlags(int flags) { Flags = static_cast<unsigned char>(Flags | flags); }
    void ClearFlags(int flags) { Flags = static_cast<unsigned char>(Flags & ~flags); }

    // Adding and removing moves the array, but iterators stay valid. Only the second form widens the bound.
    RectIterator AddRectToShape(const RECT& rect);
    RectIterator AddRectToShapeComputeBRect(const RECT& rect);
    RectIterator RemoveRect(int index);
    RectIterator RemoveRect(RectIterator position);
    void RemoveRects(int (*isUnwanted)(const RECT*));
    RectIterator FindFirstPossibleInterSection(const RECT* rect);
    void Reduce();

    /// With `test`, only answers whether the two meet; otherwise clips the region if they do.
    int InterSection(const RECT& rect, int test);
    int InterSection(const TRectBaseShape& other, int test);

    std::span<RECT> StoredRects() const { return {Record.RectArray, static_cast<size_t>(Record.RectCount)}; }
    /// The rectangles, brought up to date.
    std::span<RECT> CurrentRects();
    /// Replaces rectangles and bound. The flags are left alone.
    void StoreRects(std::span<const RECT> rects);
    /// Points the set at an array that has been replaced.
    void RefillRectSet();
    void ShiftRects(int dx, int dy);
    /// Notes a change that may have made or broken a stack.
    void MarkReshaped();
    /// Drags a corner of one rectangle together with the sides that lie in line with it; answers the area changed.
    RECT DragCornerWithRect(int rectIndex, POINT corner, int dx, int dy);

    std::string DumpHeader(const char* className) const;
    std::string DumpRectFlags() const;
    std::string DumpRects() const;

    TRectBaseShape Record{};  ///< Its array is sorted and belongs to the diagnostics allocator.
    RectPointers RectSet;     ///< Points into that array.
    unsigned char Flags = kRectFlags;

private:
    void ReleaseRects();
    void PackRects();
    RECT& RectAt(RectIterator position);

    void Unite(const RECT& rect);
    bool BeginInsertion(const RECT& rect);
    void MergeIntoRows(RECT piece);
    void MergeWithRectFromAbove(RectIterator position, const RECT& piece);
    void MergeWithRectWithin(RectIterator position, const RECT& piece);
    void NoteEqualColumns(const RECT& a, const RECT& b);

    void Stack(const RECT& rect, LONG leftLimit, LONG rightLimit);
    void StackOnEnd(const RECT& rect, bool below, LONG leftLimit, LONG rightLimit);
    void StackAcross(RECT piece);

    float CoveredShareOfSegment(const RECT& segment);

    POINT topLeft_{};
    POINT bottomRight_{};
};

// A region that also keeps its outline as a closed chain of corners, so that a zone can be edited by them.
// Rectangles and outline are rebuilt from each other on demand. An outline made from rectangles starts at the top-left
// corner and runs clockwise around the piece that holds it; holes and further pieces are only flagged.
#pragma once

#include <tav/diagnostics.hpp>
#include <tav/shape.hpp>
#include <vector>

class TOLV_PolygonShape;

class TAV_API TOLV_PolyShape : public TOLV_Shape {
public:
    struct Node : POINT {
        int RectIndex;  ///< The rectangle whose horizontal edge ends here, or -1.
    };

    TOLV_PolyShape();
    TOLV_PolyShape(const TOLV_PolyShape& source);
    TOLV_PolyShape(const TOLV_PolygonShape& source);
    TOLV_PolyShape(const TOLV_Shape& source);
    ~TOLV_PolyShape() override;

    void SetShape(const TOLV_PolyShape& source);
    void SetShape(const TOLV_PolygonShape& source);
    void SetShape(const TOLV_Shape& source);
    TOLV_PolyShape& operator=(const TOLV_PolyShape& source);
    TOLV_PolyShape& operator=(const TOLV_PolygonShape& source);
    TOLV_PolyShape& operator=(const TOLV_Shape& source);

    // ---- Nodes. They may be entered in either direction. ----

    int GetNodeCount();
    Node GetNode(int index);
    const Node* GetNodeArray();
    void AddNode(const Node& node);
    void SetNode(int index, const Node& node);
    void RemoveNode(int index);
    void InsertBeforeNode(int index, const Node& node);
    void InsertAfterNode(int index, const Node& node);

    /// The outermost node on the top or bottom row of the bound, or null.
    const POINT* GetCornerPoint(CornerType corner);
    int IsHoled();
    int IsSplitted();
    int IsPizzaBox();

    // ---- Moves ----

    using TOLV_Shape::Offset;
    void Offset(int dx, int dy) override;
    /// Adds (or removes) a margin along the outline.
    void InflateShape(int dx, int dy);
    void DeflateShape(int dx, int dy);

    /// Drags a corner with its two edges. The target snaps to another node that is less than `snap` away in x and y.
    /// A move that would leave a hole or several pieces is undone and answers 0. `changed` (or null) gets the area
    /// swept.
    int MoveNode(int index, int dx, int dy, RECT* changed, int snap);
    /// Drags a corner by moving the sides of rectangles, no further than their neighbours allow. Rectangles that lose
    /// contact with the others are dropped.
    int MoveNodeWithRect(int index, int dx, int dy, RECT* changed);

    /// Splits the region into its connected pieces and answers their number.
    int ExtractShapes2(STL_EXT_SHAPE_LIST<TOLV_Shape>& list);

    void Dump(std::string& text) const;
    void Dump(char* buffer, unsigned size) const;

    // ---- Conversions ----

    /// Cuts the area inside a clockwise outline into rectangles; any other outline gives none, and fewer than four
    /// nodes change nothing. The record's array, old and new, belongs to the diagnostics allocator.
    static void ComputeRectArray(const std::vector<Node>& nodes, TRectBaseShape& record, unsigned char& flags);
    /// Traces the outline of the first piece. `flags` gets 16 when that piece has a hole and 32 when there are others.
    static void ComputeNodeArray(const TRectBaseShape& record, std::vector<Node>& nodes, unsigned char& flags);

protected:
    /// A side of a rectangle, from its top or left end.
    struct Edge {
        int x1, y1, x2, y2;
        int rectIndex;
    };
    /// The edges that lie on one row or column, in order.
    struct GridLine {
        const Edge* first;
        int count;
    };

    void Update(unsigned char what) override;
    /// Turns a counter-clockwise outline round and answers whether it did.
    virtual int SetCircuit();
    virtual void UpdateTempArrNodes();

    /// Collects the rectangles that are connected to those of the nodes, and answers their number.
    static int GetOverlappedRects(const TRectBaseShape& record, const std::vector<Node>& nodes, std::set<int>& result);
    static int SortHorzEdge(const void* first, const void* second);
    static int SortVertEdge(const void* first, const void* second);
    /// Whether one edge of the line holds the step from (x1, y1) right or down to (x2, y2).
    static int IsGridLineIntersect(const GridLine* line, int x1, int y1, int x2, int y2);

    std::vector<Node> Nodes;
    tav::DiagPtr<Node[]> TempArrNodes;  ///< What GetNodeArray has handed out.

private:
    friend class TOLV_PolygonShape;
    class Tracer;

    bool IsNodeIndex(int index);
    void MarkNodesChanged();
    std::vector<POINT> Corners();
};

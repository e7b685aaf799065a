// A region that also keeps its outline as a polygon: a start point and a closed chain of edge vectors.
// The points run counter-clockwise on the page, down the left side first; a clockwise polygon gives no rectangles.
#pragma once

#include <tav/poly_shape.hpp>

class TAV_API TOLV_PolygonShape : public TOLV_Shape {
public:
    TOLV_PolygonShape();
    TOLV_PolygonShape(const TOLV_PolygonShape& source);
    TOLV_PolygonShape(const TOLV_PolyShape& source);
    TOLV_PolygonShape(const TOLV_Shape& source);
    ~TOLV_PolygonShape() override;

    void SetShape(const POINT* points, int count);
    void SetShape(const TOLV_PolygonShape& source);
    void SetShape(const TOLV_PolyShape& source);
    void SetShape(const TOLV_Shape& source);
    TOLV_PolygonShape& operator=(const TOLV_PolygonShape& source);
    TOLV_PolygonShape& operator=(const TOLV_PolyShape& source);
    TOLV_PolygonShape& operator=(const TOLV_Shape& source);

    int GetPointCount();
    POINT GetStartPoint();
    /// The edge vector that leads from this point to the next.
    POINT GetPoint(int index);
    POINT* GetPointArray();
    POINT* GetVectArray();

    /// The outermost point on the top or bottom row of the bound, else the start point.
    POINT GetCornerPoint(CornerType corner);
    int IsHoled();
    int IsSplitted();
    int IsPizzaBox();

    using TOLV_Shape::Offset;
    void Offset(int dx, int dy) override;
    /// Adds (or removes) a margin along the outline.
    void InflateShape(int dx, int dy);
    void DeflateShape(int dx, int dy);

    /// As TOLV_PolyShape::MoveNode and MoveNodeWithRect, for the point at the end of edge vector `index`.
    int MovePoint(int index, int dx, int dy, RECT* changed, int snap);
    int MovePointWithRect(int index, int dx, int dy, RECT* changed);

    /// Splits the region into its connected pieces and answers their number.
    int ExtractShapes2(STL_EXT_SHAPE_LIST<TOLV_Shape>& list);

    void Dump(std::string& text) const;
    void Dump(char* buffer, unsigned size) const;

protected:
    void Update(unsigned char what) override;
    virtual void UpdatePolygonShape();  ///< From the rectangles.
    virtual void UpdateShape();         ///< The rectangles, from the polygon.
    virtual void UpdateTempArrPoints();
    virtual void UpdateTempArrVects();

    /// Takes a clockwise outline, and from `flags` whether its region is holed or split.
    void SetShape(const std::vector<TOLV_PolyShape::Node>& nodes, unsigned char flags);

    POINT StartPoint{};
    std::vector<POINT> Vects;
    tav::DiagPtr<POINT[]> TempArrPoints;  ///< What GetPointArray has handed out.
    tav::DiagPtr<POINT[]> TempArrVects;   ///< What GetVectArray has handed out.

private:
    friend class TOLV_PolyShape;

    void DropTempArrays();
    std::vector<POINT> StoredPoints() const;
    std::vector<POINT> Corners();
    std::vector<TOLV_PolyShape::Node> NodesBackwards() const;
};

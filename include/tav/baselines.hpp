// The text lines of a 1-bit page as straight lines, and the perspective in which they converge.
//
// A line's top line runs along the tops of its small letters, and its base line along their feet. Image coordinates are
// those of the picture; page coordinates are those of the corrected page that a CTransform describes.
// The arrays that are handed out are released with TavDiagFree().
#pragma once

#include <tav/transform.hpp>

class CImage;
struct EdgeVector;

/// A corner of a component's convex hull, in image coordinates.
struct BLPOINT {
    double x;
    double y;
    int32_t next;  ///< Its index in the pool. The last corner leads back to the first.
};

/// A straight piece from left to right, in page coordinates.
struct BLSEGMENT {
    double x1, y1, x2, y2;
};

/// The indexes of what a component has once for its top and once for its base.
enum BaselineSide : int { BL_TOP = 0, BL_BASE = 1 };

/// Bits of BLCOMP::flags.
enum BaselineFlag : int32_t {
    BL_LINKED_AT_TOP = 0x01,
    BL_LINKED_AT_BASE = 0x02,
    BL_STARTS_LINE = 0x04,
    BL_IN_FIT = 0x08,
    BL_NO_TOP = 0x80,
    BL_NO_BASE = 0x100
};

/// How the top or the base of a component lies to that of its text line.
enum BaselineClass : int32_t { BL_UNDECIDED = 0, BL_ON_LINE = 1, BL_STICKS_OUT = 2, BL_EXCLUDED = 3 };

/// A connected component. It refers to others by their indexes in the table, and to none by -1.
struct BLCOMP {
    struct Links {
        int32_t right;
        int32_t left;
    };
    /// In image coordinates; both are the largest double when there is none.
    struct Notch {
        double x;
        double y;
    };

    POINT start;         ///< Its first pixel.
    int32_t codeOffset;  ///< The moves round the outlines of all components before it.
    int32_t codeCount;   ///< The moves round its own.
    int32_t firstPoint;  ///< Of its hull, in the point pool; -1 when it has no outline.
    int32_t next;        ///< On the same text line.
    int32_t flags;
    double xMin, xMax, yMin, yMax;  ///< In page coordinates.
    Links links[2];                 ///< The neighbours that are level with it.
    BLSEGMENT lines[2];             ///< The flat part of its own outline.
    BaselineClass classes[2];
    double steps[2];   ///< The slope to the next component; for one on the line, its distance from that.
    Notch upperNotch;  ///< A lesser summit of the outline, like the shoulder of an h.
    Notch lowerNotch;
};

/// A component of the size of a character.
struct PosMark {
    RECT rect;
    POINT start;  ///< Its first pixel.
    POINT centre;
    int32_t linkDistance;
    int32_t weight;
    int32_t partner;   ///< The index of its nearest neighbour.
    double linkAngle;  ///< From 0 to pi; the largest double without a link.
    int32_t height;
    int32_t width;
    int32_t kind;
    CTSection linkSegment;
    int32_t boundaryLength;
};

/// What is known of a page that is seen at an angle. Points are in image coordinates, and angles in radians.
struct IMG3D {
    CImage* image;        ///< 1 bit per pixel.
    CImage* sourceImage;  ///< Before binarisation.
    int32_t horizontal;   ///< 1 when the text lines are nearer to horizontal than to vertical.
    double textAngle;
    double verticalEdgeAngle;
    CTransform* transform;
    CTPoint textVanishingPoint;
    CTPoint edgeVanishingPoint;
    CTPoint centre;
    PosMark* marks;
    int32_t markCapacity;
    int32_t markCount;
    EdgeVector* edgeVectors;
    int32_t edgeVectorCapacity;
    int32_t edgeVectorCount;
    CTSection* sections;  ///< The top lines and base lines.
    int32_t sectionCount;
    BLCOMP* components;
    int32_t componentCount;
    BLPOINT* points;
    int32_t bodyHeight;  ///< The mean distance from top line to base line.
    void* edgeSearch;
    int32_t options;
    int32_t noCorrection;  ///< 1 when the page has no text geometry to go by.
};

/// Finds the lines in a rectangle (null: the whole image). They must be about level in the page coordinates of
/// `transform`, which is then replaced by a perspective towards their vanishing point. `segments` receives `count`
/// times x1, y1, x2, y2 in image coordinates. Gives 1; or 0, with nothing changed, on failure or without a line.
TAV_API int BaseLines(CImage* image, const RECT* rect, CTransform& transform, int*& segments, int& count);

/// The same for the record's image, whose marks stand for its components until the process first calls the form above.
/// With a vanishing point the record gets its sections, components, points and body height, and its transform the one
/// in which the lines are level; without one, only `noCorrection` is set. Gives 1, or 0 on failure.
TAV_API int BaseLines(IMG3D& page);

// The measures that DotTypeDetection goes by. Dots that do not touch are many tiny components; dots that do leave their
// marks on the edges of the strokes. Tiny components that form leaders or shading are told apart from print.
#pragma once

#include "preprocess/printtype/measures.h"

namespace tav::printtype {

/// The sizes that follow from the resolution.
struct DotScale {
    explicit DotScale(SIZE resolution)
        : dpi(resolution), tiny{2 * (dpi.cx / 60), 2 * (dpi.cy / 60)}, noiseSize(std::max(dpi.cx, dpi.cy) / 100) {}

    bool IsTiny(const RECT& box) const { return Width(box) < tiny.cx && Height(box) < tiny.cy; }
    /// Tiny, or as a few dots in a row.
    bool IsFlat(const RECT& box) const { return Width(box) < 3 * tiny.cx && Height(box) < tiny.cy; }

    SIZE dpi;
    SIZE tiny;
    int noiseSize;
};

/// The components of one zone, each list in raster order.
struct DotArea {
    Boxes components;
    Boxes dots;    ///< Squares that are just too small to count.
    Boxes specks;  ///< Still smaller ones.
};

/// The bumps on the upper and the lower edge of a stroke: they face each other in a row of dots, and alternate where
/// the two rows of a fine print head interlock.
struct BandMarks {
    BandMarks& operator+=(const BandMarks& other) {
        unpaired += other.unpaired;
        paired += other.paired;
        return *this;
    }

    int unpaired = 0;
    int paired = 0;
};

struct StrokeShape {
    BandMarks marks;
    int forks = 0;  ///< Thin arcs at the top and the bottom, which dots cannot draw.
};

StrokeShape StrokeBandMarks(const LockedBitmap& area, const RECT& box, const DotScale& scale);

/// The flat components that lie evenly spaced in rows.
struct RegularRows {
    int narrow = 0;
    int wide = 0;
};

RegularRows RegularRowsTest(const DotArea& area, const DotScale& scale);

/// The number of tiny components that stand alone, if they lie evenly spaced in columns; else 0.
int RegularColumnsTest(const DotArea& area, const DotScale& scale);

/// Whether the tiny components gather into blobs like characters, and neither lie alone nor cover whole patches.
bool SpeckBlobsTest(const DotArea& area, const DotScale& scale);

}  // namespace tav::printtype

// Black-and-white conversion from colour statistics. Each cell of 64 x 64 pixels is split into classes of gray; their
// colours and the way they are laid out tell print from background, and so where to cut.
#pragma once

#include <tav/export.h>
#include <tav/types.h>

class CImage;
struct PDFINFO;

/// The statistics of one cell. An array of them lists the cells row by row.
struct cinf3 {
    static constexpr int kSize = 64;

    /// The main split parts the first two classes; the dark and the light split part each of those again.
    enum GrayClass { kDark, kLight, kDarkest, kMidDark, kMidLight, kLightest, kClassCount };

    enum State : BYTE {
        kDecided = 0x01,
        kUndecided = 0x02,
        kDoubtful = 0x04,  ///< decided, but not to be trusted by its neighbours
        kTried = 0x08,     ///< no neighbour could help so far
        kFromNeighbour = 0x10
    };

    /// The levels at which the cell would look much the same.
    struct Range {
        BYTE low;
        BYTE high;
    };
    static constexpr Range kNoRange = {1, 0};

    BYTE threshold;  ///< 0 while undecided
    BYTE color[kClassCount][3];
    DWORD pixels[kClassCount];
    DWORD rowRun[kClassCount];  ///< mean run lengths
    DWORD columnRun[kClassCount];
    BYTE mainSplit;
    BYTE darkSplit;
    BYTE lightSplit;
    int32_t mainContrast;
    int32_t darkContrast;
    int32_t lightContrast;
    BYTE backgroundClasses;  ///< bit k: class k, or one of its two parts, looks like background
    BYTE state;
    int32_t extrema[256];  ///< by gray level, the local minima along the rows less the local maxima
    BYTE classCode;        ///< the layout states of the four narrow classes, as digits of base 3
    Range stable;
    int32_t fewColors;  ///< the cell has at most four colours
};

extern "C" {

/// Makes a new 1-bit image of `gray` (8 bits), guided by the same page in `color` (24 or 8 bits, of any resolution)
/// and by the text rectangles of `pdfInfo`, which may be null. `*output` is null on failure.
TAV_API tagTAVERR ColorBinarization(CImage* color, CImage* gray, CImage** output, PDFINFO* pdfInfo);

/// The statistics of all cells, in an array that the caller frees with TavDiagFree(). Cells that cannot be decided by
/// themselves are left undecided. Gives 1, or 0 with the image error code set.
TAV_API int Gray4(CImage* color, CImage* gray, cinf3** cells, int* rows, int* cellsPerRow, PDFINFO* pdfInfo);

/// The statistics of one cell. `textMask`, unless null, has a set bit for each pixel of `gray` that is known to lie in
/// a box of text, in rows of whole 16-bit words. `rendered` says that the page was drawn and not scanned. Gives 1 or 0.
TAV_API int GetColors4(CImage* color, CImage* gray, const RECT* rect, cinf3* cell, const BYTE* textMask, int rendered);

/// Blurs the speckled parts of a page of 8 or 24 bits in place.
TAV_API tagTAVERR ColorDespeckle(CImage* image);
}

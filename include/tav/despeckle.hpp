// Finding where a 1-bit page is speckled and cleaning only there; and plain 3 x 3 morphology.
//
// The work goes through a speckle map: an 8-bit image with one byte for each block of 8 x 8 pixels. A byte first holds
// marks and a count, and in the end the kind of cleaning that its block gets. A page that is not of 1 bit or a map that
// is not of 8 gives TAV_ERR_IMG_DEPTH; a map or second image too small for its page gives TAV_ERR_ARGUMENT.
#pragma once

#include <tav/export.h>
#include <tav/types.h>

class CImage;

/// The bits of a map byte before FilterGray8().
enum SpeckleMark : BYTE {
    SPECKLE_MARK = 0x80,       ///< the block holds specks
    SPECKLE_THIN_MARK = 0x40,  ///< it holds thin, dense structure
    SPECKLE_COUNT_MASK = 0x3F
};

/// The class of an area, and the value of a map byte after FilterGray8().
enum SpeckleClass : BYTE {
    SPECKLE_NONE = 0,
    SPECKLE_SALT_AND_PEPPER = 1,  ///< cleaned by Erosion2()
    SPECKLE_FINE = 2,             ///< cleaned by Erosion3()
    SPECKLE_COARSE = 3,           ///< cleaned by Erosion8()
    SPECKLE_UNSURE = 4            ///< too little evidence; only while areas are being classified
};

/// The statistics of an area of 64 x 64 pixels. The caller provides a zero-filled array of them, row by row.
struct SP {
    int32_t holes;
    int32_t lonePixels;
    int32_t thinPixels;
    int32_t blackPixels;
    int32_t speckPixels;
    int32_t speckleClass;
    int32_t thinBlocks;  ///< blocks with a count of thin pixels
    int32_t doublyMarkedBlocks;
};

/// A filter table has an entry for each 3 x 3 window: 255 makes the centre black and 0 white. The index holds the
/// window's rows from the top, from bit 8 (top left) to bit 0 (bottom right). Above and left of the image the window
/// is white; below and right of it the last line and column repeat.
constexpr int FILTER_TABLE_SIZE = 512;

/// Cleans a page in place and notes in its preprocessing flags what was found. `map`, unless null, receives the
/// speckle map, which the caller deletes, or null when the page was clean.
TAV_API tagTAVERR Despeckle(CImage* page, CImage** map);
TAV_API tagTAVERR Despeckle(HIMG page);

extern "C" {

// ---- Making the map ----

/// Marks the blocks that hold specks of at most 2 x 2 pixels, or many isolated changes of colour.
TAV_API tagTAVERR Speckle44(CImage* map, CImage* page);
/// Adds to each marked block the number of its thin pixels. `*clean` becomes 1 when no block is marked, else 0.
TAV_API tagTAVERR Speckle6(CImage* map, CImage* page, int* clean);
/// Moves the counts of the map into `areas`, and adds those of holes, lone and black pixels in the marked blocks.
TAV_API tagTAVERR CollectSpeckle(CImage* map, CImage* page, SP* areas);
/// Classifies the areas and writes their classes into the map. `simple` declines the three-way analysis.
TAV_API tagTAVERR FilterGray8(CImage* map, SP* areas, int simple);

/// A block stays or becomes marked when most blocks of its 3 x 3 window are.
TAV_API tagTAVERR Median3GrayBW(CImage* map);
/// For a map of 0 and 1: a byte becomes SPECKLE_MARK when most of its 5 x 5 window is 1, and else 0.
TAV_API tagTAVERR Median5GrayBW(CImage* map);
/// Marks the neighbours of the marked blocks.
TAV_API tagTAVERR Dilatation8GrayBW(CImage* map);

// ---- Filtering the blocks of one class ----
// `second`, unless null, is a 1-bit image that receives the inverted result in those blocks and is cleared where the
// map is 0.

/// Filters the blocks of `speckleClass` by a table; with `second` they become black in the page. A class of 0 leaves
/// the page alone, and adds the black pixels of the result to the bytes of the marked blocks in `second`, a map.
TAV_API tagTAVERR CustomFilt9(CImage* map, CImage* page, CImage* second, const BYTE* table, BYTE speckleClass);
/// Adds the pixels of the marked blocks that each of three consecutive tables accepts to the holes, the lone pixels
/// and the black pixels of their areas.
TAV_API tagTAVERR CustomFilt9_2(CImage* map, CImage* page, SP* areas, const BYTE* tables);

/// SPECKLE_SALT_AND_PEPPER: removes specks and line ends, and fills holes.
TAV_API tagTAVERR Erosion2(CImage* map, CImage* page, CImage* second);
/// SPECKLE_SALT_AND_PEPPER: keeps only the pixels of black 2 x 2 squares.
TAV_API tagTAVERR BlockFilt(CImage* map, CImage* page, CImage* second);
/// SPECKLE_FINE: erodes by 2 x 2.
TAV_API tagTAVERR Erosion3(CImage* map, CImage* page, CImage* second);
/// SPECKLE_FINE: erodes and then dilates by 3 x 3, away from the page's edges. The page gets the result in any case.
TAV_API tagTAVERR EroDil8(CImage* map, CImage* page, CImage* second);
/// SPECKLE_COARSE: erodes by 3 x 3. The page gets the result in any case.
TAV_API tagTAVERR Erosion8(CImage* map, CImage* page, CImage* second);

// ---- Filtering a whole 1-bit image in place; one under 3 x 3 pixels is left alone ----

/// Over the four direct neighbours or all eight, with white all round the image.
TAV_API tagTAVERR ImgErosion4(HIMG image);
TAV_API tagTAVERR ImgErosion8(HIMG image);
TAV_API tagTAVERR ImgDilatation4(HIMG image);
TAV_API tagTAVERR ImgDilatation8(HIMG image);
TAV_API tagTAVERR ImgCustomFilt9(HIMG image, const BYTE* table);
}

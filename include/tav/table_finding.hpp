// Finds tables by other means than the page decomposition: from the letters of a recognised page, or from rule lines
// that the caller has found (see DecompSearchLines). Lines are in page coordinates and in any order; a list may be null
// when its count is 0.
#pragma once

#include <tav/errors.h>
#include <tav/export.h>
#include <tav/letter.h>
#include <tav/rule_lines.h>
#include <tav/zone.h>

class CImage;

/// The flag of FindNonGriddedTables(): every row line runs across its whole table. See CTable::RowLineMode().
enum { TAV_TABLES_WHOLE_ROWS = 0x1000000 };

/// In place of a zone index.
enum { TAV_TABLES_ON_PAGE = -1 };

/// Values of tagTAVLINE::style that only a client's lines have.
enum {
    TAV_LINE_SECONDARY = 0x100,    ///< parts cells, but is not drawn as their border
    TAV_LINE_SHADE_TOP = 0x200,    ///< bit: the upper edge of a shaded band
    TAV_LINE_SHADE_BOTTOM = 0x400  ///< bit: its lower edge, which has the same ends
};

extern "C" {

/// Finds the tables without a ruled grid among the letters of the image, outside its table zones. Each becomes a new
/// zone at the end of the list, with its letters, and the zones around it are cut back. A table with text of one zone
/// on both sides is passed over. Lines of thickness 0 are ignored. 1 on success, also when there is no table.
TAV_API BYTE FindNonGriddedTables(CImage* image, int flags, const tagTAVLINE* horizontal, int horizontalCount,
                                  const tagTAVLINE* vertical, int verticalCount);

/// Replaces the zones by the ruled tables that the lines form in `area` (null: the whole page). 1 on success.
TAV_API BYTE FindGriddedTables(CImage* image, const RECT* area, int reserved, const tagTAVLINE* horizontal,
                               int horizontalCount, const tagTAVLINE* vertical, int verticalCount);

/// Appends a table zone without a grid, with the rectangle of `zone`. With `keep` it has ZONE_FLAG_KEEP_TABLE.
TAV_API tagTAVERR AddTable(CImage* image, const tagZONE* zone, tagCHR_FILTER filter, int keep, int order);

/// Builds the grid of every table zone from its letters, which must be grouped by zone; a zone that gets none becomes
/// text. A zone with ZONE_FLAG_KEEP_TABLE keeps its type and any grid it has, and one with ZONE_FLAG_WHOLE_TABLE is
/// left alone. Vertical lines that end in a letter are shortened. 1 on success.
TAV_API BYTE TableParse(CImage* image, tagTAVLINE** horizontal, int* horizontalCount, tagTAVLINE** vertical,
                        int* verticalCount);

/// Removes the short horizontal lines in table zones that no vertical line crosses. Non-zero when there were any.
TAV_API BYTE EliminateHorLinesInTables(CImage* image, tagTAVLINE** horizontal, int* horizontalCount,
                                       tagTAVLINE** vertical, int* verticalCount);

/// The search behind FindNonGriddedTables() and TableParse(). With TAV_TABLES_ON_PAGE it appends a zone for each table
/// and changes no other zone and no letter. With a zone index it gives that zone a grid, of one cell at least, unless
/// the letters form no text; a zone with ZONE_FLAG_WHOLE_TABLE is also fitted to the letters.
/// TAV_ERR_ARGUMENT for a zone that does not exist or a negative count.
TAV_API tagTAVERR DecompFindNonGriddedTables(CImage* image, int zone, const tagLETTER* letters, int letterCount,
                                             const tagTAVLINE* horizontal, int horizontalCount,
                                             const tagTAVLINE* vertical, int verticalCount);

/// The boxes of the words that the letters form; null when there are none. The caller frees them with TavDiagFree().
TAV_API tagTAVERR DecompCreateWordRects(const tagLETTER* letters, int letterCount, SIZE dpi, RECT*& rects,
                                        int& rectCount);
}

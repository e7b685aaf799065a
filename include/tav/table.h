/* The cell grid of a table zone. Every function takes an image and the index of one of its zones, and works in page
 * coordinates. A bad handle gives TAV_ERR_IMG_HANDLE; a zone that does not exist or has no table, a cell index out of
 * range or a null pointer gives TAV_ERR_ARGUMENT; an iteration ends with TAV_ERR_IMG_NO_MORE.
 *
 * A position within 1/16 inch of a cell's edge, the snap distance, counts as that edge. */
#ifndef TAV_TABLE_H
#define TAV_TABLE_H

#include <tav/types.h>

/** The sides of a cell. */
enum { TAV_SIDE_NONE = 0, TAV_SIDE_LEFT = 1, TAV_SIDE_TOP = 2, TAV_SIDE_RIGHT = 3, TAV_SIDE_BOTTOM = 4 };

/** The direction of a splitting line. */
enum { TAV_SPLIT_HORIZONTAL = 0, TAV_SPLIT_VERTICAL = 1 };

/** Bits of tagCELL_INFO::flags. */
enum { TAV_CELL_SELECTED = 0x01 };

enum { TAV_MAX_BORDER_WIDTH = 128, TAV_NO_CELL_REFERENCE = -1 };

/** The line along one side of a cell. Without a line both values are 0. */
typedef struct tagCELL_BORDER {
    BYTE style;
    BYTE width;
} tagCELL_BORDER;

typedef struct tagCELL_INFO {
    RECT rect;
    TAV_COLOR color;
    WORD flags;
    tagCELL_BORDER leftBorder;
    tagCELL_BORDER topBorder;
    tagCELL_BORDER rightBorder;
    tagCELL_BORDER bottomBorder;
    int32_t reference; /**< The client's number for the cell. */
} tagCELL_INFO;

TAV_BEGIN_C

/* ---- The table and its cells ---- */

/** Gives the zone a table of one cell, in place of any that it had. */
TAV_API tagTAVERR TableCreateTableInfo(HIMG image, int zone);
TAV_API tagTAVERR TableDeleteTableInfo(HIMG image, int zone);

/** The count is 0 on failure. */
TAV_API tagTAVERR TableGetCellNumber(HIMG image, int zone, int* count);
TAV_API tagTAVERR TableGetCellInfo(HIMG image, int zone, int cell, tagCELL_INFO* info);
TAV_API tagTAVERR TableSetCellColor(HIMG image, int zone, int cell, TAV_COLOR color);
TAV_API tagTAVERR TableGetCellColor(HIMG image, int zone, int cell, TAV_COLOR* color);

/** Appends a cell, to a new and empty table when the zone has none. Call TableSortCells after the last one. */
TAV_API tagTAVERR TableInsertCell(HIMG image, int zone, const tagCELL_INFO* info);
/** Puts the cells into reading order: by top, then by left. */
TAV_API tagTAVERR TableSortCells(HIMG image, int zone);

/** The cell at a point, and the TAV_SIDE_ of it that lies within the tolerances of the point. */
TAV_API tagTAVERR TableGetPointInfo(HIMG image, int zone, int x, int y, int toleranceX, int toleranceY, int* cell,
                                    int* side);
/** The right edge of the cell at a point. */
TAV_API tagTAVERR TableGetTabPosition(HIMG image, int zone, int x, int y, int* right);

/* ---- Editing ---- */

TAV_API tagTAVERR TableSelectCell(HIMG image, int zone, int cell);
/** Selects the cells that the rectangle overlaps, and no others. */
TAV_API tagTAVERR TableSelectCells(HIMG image, int zone, const RECT* rect);
TAV_API tagTAVERR TableEndSelection(HIMG image, int zone);
/** TAV_ERR_IMG_NO_MORE unless the selected cells form a rectangle. */
TAV_API tagTAVERR TableGetSelectedRect(HIMG image, int zone, RECT* rect);

/** Cuts the cells along a line with that border; only the selected ones when the line meets one. A cell with an edge at
 *  the line only gets the border there. TAV_ERR_IMG_NO_MORE when nothing was cut. */
TAV_API tagTAVERR TableSplitCells(HIMG image, int zone, int vertical, int position, BYTE width, BYTE style);
/** Makes one cell of the selected rectangle. */
TAV_API tagTAVERR TableMergeCells(HIMG image, int zone);

/** The whole line through a side of a cell: its position, its two ends, and the range in which it may be moved. */
TAV_API tagTAVERR TableDragBorder(HIMG image, int zone, int cell, int side, int* position, int* first, int* last,
                                  int* low, int* high);
/** Moves that line within its range. The outer edges of the table do not move. */
TAV_API tagTAVERR TableMoveBorder(HIMG image, int zone, int cell, int side, int position);

/* ---- Iterations. A table has one position for all three, so they cannot be interleaved. ---- */

/** Every inner border segment, once. */
TAV_API tagTAVERR TableStartNextBorder(HIMG image, int zone);
TAV_API tagTAVERR TableGetNextBorder(HIMG image, int zone, POINT* start, POINT* end, BYTE* width);

/** The lines between rows, from the top. */
TAV_API tagTAVERR TableStartNextHSplitter(HIMG image, int zone);
TAV_API tagTAVERR TableGetNextHSplitter(HIMG image, int zone, int* y);

/** The lines between columns, from the left. The cells stay in column order until they are sorted again. */
TAV_API tagTAVERR TableStartNextVSplitter(HIMG image, int zone);
TAV_API tagTAVERR TableGetNextVSplitter(HIMG image, int zone, int* x, int* top, int* bottom);

TAV_END_C

#endif

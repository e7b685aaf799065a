// CDecompZones: a client's view of what a page decomposition works with: its regions and their tables, its text lines
// and its word boxes. DecompLocateKeepBuffers() keeps none of them, so the getters give empty results unless a derived
// class has filled the buffers.
#pragma once

#include <tav/types.h>

#include <span>
#include <tav/table.hpp>
#include <vector>

using DC_RECT = RECT;

/// The rule lines of a rectangle. It never holds any.
struct ZRLInfo {
    DC_RECT* horizontal;
    int horizontalCount;
    DC_RECT* vertical;
    int verticalCount;
};

/// A word box, clipped to the rectangle or cell that was asked for.
struct DC_SEGMENT {
    DC_RECT rect;
    int reserved;
};

struct DC_TEXTLINE {
    int boxCount;
    int firstBox;
    DC_RECT rect;
    int reserved[2];
};

/// The text lines of a rectangle.
struct ZTLInfo {
    DC_TEXTLINE* lines;
    DC_SEGMENT* boxes;
    int lineCount;
};

/// Bits of DC_CELL::flags.
enum {
    DC_CELL_WORD_PAST_LEFT = 0x01,  ///< a word of the cell reaches across that side
    DC_CELL_WORD_PAST_TOP = 0x02,
    DC_CELL_WORD_PAST_RIGHT = 0x04,
    DC_CELL_WORD_PAST_BOTTOM = 0x08,
    DC_CELL_LEFT_BORDER = 0x10,
    DC_CELL_TOP_BORDER = 0x20,
    DC_CELL_RIGHT_BORDER = 0x40,
    DC_CELL_BOTTOM_BORDER = 0x80,
};

struct DC_CELL {
    int segmentCount;
    int firstSegment;
    DC_RECT rect;  ///< on the page
    int flags;
};

/// The words of a table, cell by cell.
struct TableWordSeg_t {
    int cellCount;
    DC_SEGMENT* segments;
    DC_CELL* cells;
};

/// What a getter hands out is released by the matching Free operation.
class TAV_API CDecompZones {
public:
    CDecompZones();
    virtual ~CDecompZones();

    tagTAVERR DecompLocateKeepBuffers(HIMG image, int zone, DC_RECT* rect);
    tagTAVERR FreeDecompBuffers();

    DWORD GetMultiColumnInfo() const;
    void GetZoneRuleLines(DC_RECT rect, ZRLInfo* info) const;
    void FreeZoneRuleLines(ZRLInfo* info) const;
    void GetZoneTextLines(DC_RECT rect, ZTLInfo* info) const;
    void FreeZoneTextLines(ZTLInfo* info) const;
    void GetTableWordSegs(int region, TableWordSeg_t* words) const;
    void FreeTableWordSegs(TableWordSeg_t* words) const;
    int IsGriddedTable(int region) const;

protected:
    struct Region {
        RECT rect;
        char type;
        int firstLine;
        int lineCount;
        tav::TablePtr table;
    };

    struct TextLine {
        int state;  ///< negative when the line has been dropped
        int boxCount;
        int firstBox;
        RECT rect;
    };

    DWORD multiColumnInfo_ = 0;
    std::vector<Region> regions_;
    std::vector<TextLine> lines_;
    std::vector<RECT> boxes_;
    SIZE dpi_{};

private:
    const Region* FindRegion(int index) const;
    std::span<const RECT> BoxesOf(const TextLine& first, const TextLine& last) const;
};

// The table-information stream, in which the cell grids of an image's zones travel inside a zone file.
//
//     stream: version, table count (not in version 1, whose tables run to the end), tables
//     table:  position of its zone, cell count, cells
//     cell:   left, top, right, bottom in 1/1200 inch (32 bits each), flags, four border widths, two spare bytes,
//             and from version 3 on four border styles
//
// Numbers are little-endian and of 16 bits unless said otherwise.
#include <tav/files.h>

#include <algorithm>
#include <tav/table.hpp>

#include "image/page/image_support.h"
#include "platform/byte_order.h"

using namespace tav;

namespace {

// The loader compares versions by size, so a later one needs a higher number.
enum Version : WORD { kWithoutCount = 1, kWithCount = 2, kWithStyles = 3 };

constexpr DWORD kUnitsPerInch = 1200;
constexpr int kMaxWord = 0xFFFF;
constexpr UINT kCellBytes = 24;
constexpr UINT kStyleBytes = 4;
constexpr int kSpareBytes = 2;

// Widths and styles both follow this order in the file, for the writer and the reader alike.
// Another order would swap the borders of stored tables.
constexpr tagCELL_BORDER tagCELL_INFO::*kBorders[] = {&tagCELL_INFO::leftBorder, &tagCELL_INFO::topBorder,
                                                      &tagCELL_INFO::rightBorder, &tagCELL_INFO::bottomBorder};

// Edges are stored as lengths, so a table still fits at another resolution: pixel 150 at 300 dpi
// becomes 600 units, which are pixel 100 at 200 dpi. The multiplication comes first, since the
// integer division drops the remainder.
DWORD ToUnits(DWORD pixels, DWORD dpi) { return pixels * kUnitsPerInch / dpi; }
int ToPixels(DWORD units, DWORD dpi) { return units * dpi / kUnitsPerInch; }

void WriteCell(ByteWriter& out, const tagCELL_INFO& cell, SIZE dpi) {
    out.Write<DWORD>(ToUnits(cell.rect.left, dpi.cx));
    out.Write<DWORD>(ToUnits(cell.rect.top, dpi.cy));
    out.Write<DWORD>(ToUnits(cell.rect.right, dpi.cx));
    out.Write<DWORD>(ToUnits(cell.rect.bottom, dpi.cy));
    // Of the flags only the selection goes into the file; the others are lost on saving.
    out.Write<WORD>(cell.flags & TAV_CELL_SELECTED);
    for (const auto border : kBorders) out.Write<BYTE>((cell.*border).width);
    out.Pad(kSpareBytes);
    for (const auto border : kBorders) out.Write<BYTE>((cell.*border).style);
}

class TableStreamReader {
public:
    TableStreamReader(HTAVFILE file, SIZE dpi) : file_(file), dpi_(dpi) {}

    /// Each of these is false when the file fails or ends first.
    bool ReadWord(WORD& value) {
        BYTE bytes[sizeof value];
        if (!Read(bytes, sizeof bytes)) return false;
        value = LoadLittle<WORD>(bytes);
        return true;
    }

    bool ReadCell(tagCELL_INFO& cell, bool hasStyles) {
        // The buffer starts as zeros and is decoded in full, so the borders of a cell stored
        // without styles get style 0.
        BYTE bytes[kCellBytes + kStyleBytes] = {};
        if (!Read(bytes, hasStyles ? sizeof bytes : kCellBytes)) return false;
        ByteReader in(bytes);
        cell = {};
        cell.rect.left = ToPixels(in.Read<DWORD>(), dpi_.cx);
        cell.rect.top = ToPixels(in.Read<DWORD>(), dpi_.cy);
        cell.rect.right = ToPixels(in.Read<DWORD>(), dpi_.cx);
        cell.rect.bottom = ToPixels(in.Read<DWORD>(), dpi_.cy);
        cell.flags = in.Read<WORD>();
        for (const auto border : kBorders) (cell.*border).width = in.Read<BYTE>();
        in.Skip(kSpareBytes);
        for (const auto border : kBorders) (cell.*border).style = in.Read<BYTE>();
        cell.reference = TAV_NO_CELL_REFERENCE;
        return true;
    }

    /// The result after a read that did not succeed, at a place where the stream may end, and where it may not.
    tagTAVERR ResultAtEnd() const { return error_ == TAV_OK ? TAV_OK : ImgSetErrorReturn(error_); }
    tagTAVERR ResultInsideRecord() const { return ImgSetErrorReturn(error_ == TAV_OK ? TAV_ERR_FILE_READ : error_); }

private:
    bool Read(BYTE* bytes, UINT size) {
        UINT count = 0;
        // A short read leaves error_ at TAV_OK, and this is how the two result methods tell the
        // end of the file from a failure. They speak of the latest read only.
        error_ = TavRead(file_, bytes, size, &count);
        return error_ == TAV_OK && count == size;
    }

    HTAVFILE file_;
    SIZE dpi_;
    tagTAVERR error_ = TAV_OK;
};

}  // namespace

// The stream is gathered in memory and written with one call, so nothing reaches the file when a
// limit is exceeded or memory runs out.
tagTAVERR CImage::SaveTableInfo(HTAVFILE file, int filter, DWORD userData) const try {
    ByteWriter out;
    out.Write<WORD>(kWithStyles);
    const std::size_t countField = out.Size();
    out.Write<WORD>(0);

    int tables = 0;
    int position = -1;
    for (const CZone& zone : zones_) {
        if (filter && zone.userdata != userData) continue;
        // Positions count the zones that pass the filter, with or without a table. If zone 1 of
        // four is filtered out, a table in zone 3 gets position 2.
        ++position;
        if (!zone.Table()) continue;
        if (position > kMaxWord || zone.Table()->CellCount() > kMaxWord) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
        out.Write<WORD>(position);
        out.Write<WORD>(zone.Table()->CellCount());
        for (const tagCELL_INFO& cell : zone.Table()->Cells()) WriteCell(out, cell, Resolution());
        ++tables;
    }
    out.Patch<WORD>(countField, tables);

    const tagTAVERR result = TavWrite(file, out.Bytes().data(), out.Size(), nullptr);
    return result == TAV_OK ? TAV_OK : ImgSetErrorReturn(result);
} catch (const std::bad_alloc&) {
    return ImgSetErrorReturn(TAV_ERR_MEMORY);
}

tagTAVERR CImage::LoadTableInfo(HTAVFILE file, int firstZone) try {
    // The old tables go first, so an empty stream leaves these zones without any. Tables loaded
    // before an error stay in their zones.
    for (int i = std::max(firstZone, 0); i < ZoneCount(); ++i) zones_[i].SetTable(nullptr);

    TableStreamReader in(file, Resolution());
    WORD version = 0;
    if (!in.ReadWord(version)) return in.ResultAtEnd();
    if (version < kWithoutCount || version > kWithStyles) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
    // Version 1 has no count, so the loop gets the highest possible one and leaves when no further
    // position can be read.
    WORD tables = kMaxWord;
    if (version >= kWithCount && !in.ReadWord(tables)) return in.ResultAtEnd();

    for (; tables > 0; --tables) {
        WORD position = 0, cellCount = 0;
        if (!in.ReadWord(position)) return version == kWithoutCount ? in.ResultAtEnd() : in.ResultInsideRecord();
        // Positions are relative to firstZone: with firstZone 10, position 2 means zone 12.
        // Comparing firstZone with the zone count beforehand keeps a huge value from overflowing
        // the sum.
        CZone* const zone = firstZone < ZoneCount() ? CheckedZone(firstZone + position) : nullptr;
        if (!zone) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
        if (!in.ReadWord(cellCount)) return in.ResultInsideRecord();

        // The local pointer owns the table until release, so the early returns and an exception
        // free it. The zone gets its table only once all cells are read and sorted.
        TablePtr table(ImgNewTable(SizeOf(zone->rect), Resolution(), cellCount));
        if (!table) return ImgSetErrorReturn(TAV_ERR_MEMORY);
        table->cells_.resize(cellCount);
        for (tagCELL_INFO& cell : table->cells_)
            if (!in.ReadCell(cell, version >= kWithStyles)) return in.ResultInsideRecord();
        if (const tagTAVERR result = table->Sort()) return ImgSetErrorReturn(result);
        zone->SetTable(table.release());
    }
    return TAV_OK;
} catch (const std::bad_alloc&) {
    return ImgSetErrorReturn(TAV_ERR_MEMORY);
}

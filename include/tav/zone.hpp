// CZone: a zone of a page. It is the public tagZONE record together with what only the library keeps: the cell grid
// of a table, the languages, the engine's parameters and the zone's appearance.
#pragma once

#include <tav/export.h>
#include <tav/languages.h>
#include <tav/types.h>
#include <tav/zone.h>

#include <array>

class CTable;

/// Bits of CZone::flags.
enum ZoneFlag : BYTE {
    ZONE_FLAG_KEEP_TABLE = 0x02,   ///< stays a table zone, whatever table detection finds in it
    ZONE_FLAG_WHOLE_TABLE = 0x08,  ///< the whole zone is one table, which is not to be parsed again
};

/// The part of a zone that tagZONE does not show. Plain values only.
struct ZoneAttributes {
    static constexpr int kNoOrder = -1;

    std::array<BYTE, 16> engineParams{};  ///< opaque bytes for the recognition engine
    DWORD callbackData = 0;               ///< handed to the word-check callback
    DWORD charSetMask = 0;
    TAV_COLOR color = {0, 255, 255, 255};
    tagLANGUAGES language = LANG_NONE;
    tagLANGUAGES secondLanguage = LANG_NONE;
    int order = kNoOrder;  ///< place in the reading order
    BYTE flags = 0;        ///< ZoneFlag bits
    BYTE lineWidth = 0;
    BYTE lineStyle = 0;
    BYTE spare = 0;
    BYTE section = 0;
};

/// A zone owns its table: copies of a zone get copies of the table.
class TAV_API CZone : public tagZONE, public ZoneAttributes {
public:
    CZone();
    explicit CZone(const tagZONE& record);
    CZone(const CZone& other);
    CZone(CZone&& other) noexcept;
    virtual ~CZone();

    /// Takes the record and resets all else. The table is let go without being deleted.
    CZone& operator=(const tagZONE& record);
    /// Deletes this zone's table, unless the other zone points to the same one, and copies the other's.
    CZone& operator=(const CZone& other);
    CZone& operator=(CZone&& other) noexcept;

    /// Becomes `other` and takes its table away from it.
    void Attach(CZone& other) noexcept;

    CTable* Table() const { return table_; }
    /// Deletes the present table and owns `table`, which may be null.
    void SetTable(CTable* table) noexcept;

protected:
    /// Resets the attributes and lets go of the table without deleting it.
    void SetDefault() noexcept;

private:
    CTable* table_ = nullptr;
};

// The 'cmap' table of a font, and the one of its subtables that is in use.
#pragma once

#include "UTILS/fonts/font_file.h"

namespace tav::truetype {

struct MapId {
    static constexpr uint16_t kNone = 0xFFFF;

    uint16_t platform = kNone;
    uint16_t encoding = kNone;
    bool operator==(const MapId&) const = default;
};

class CharMap {
public:
    static constexpr int kNoGlyph = -1;

    CharMap() = default;
    explicit CharMap(Table cmap);

    bool IsLoaded() const { return !table_.empty(); }
    int Count() const { return static_cast<int>(subtables_.size()); }

    /// These give the number of a subtable.
    std::optional<int> Find(MapId id) const;
    std::optional<int> FindDefault() const;

    void Select(int number) { selected_ = subtables_[number]; }
    MapId Selected() const { return selected_ ? selected_->id : MapId(); }

    /// The code itself while no subtable is selected. Only the formats 0 and 4 map anything.
    int GlyphOf(uint16_t code) const;

private:
    struct Subtable {
        MapId id;
        size_t offset;
    };

    int GlyphByBytes(size_t subtable, uint16_t code) const;
    int GlyphBySegments(size_t subtable, uint16_t code) const;

    Table table_;
    std::vector<Subtable> subtables_;
    std::optional<Subtable> selected_;
};

}  // namespace tav::truetype

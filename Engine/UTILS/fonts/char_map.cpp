#include "UTILS/fonts/char_map.h"

#include <algorithm>

namespace tav::truetype {
namespace {

constexpr MapId kUnicodeMap{3, 1};
constexpr uint16_t kMacintoshPlatform = 1;
constexpr uint16_t kUsableEncodings = 7;

constexpr uint16_t kByteFormat = 0;
constexpr size_t kByteMapOffset = 6;
constexpr size_t kByteMapSize = 256;

constexpr uint16_t kSegmentFormat = 4;
constexpr size_t kSegmentBytesOffset = 6;
constexpr size_t kEndCodesOffset = 14;

template <class Items, class Predicate>
std::optional<int> IndexIf(const Items& items, Predicate matches) {
    const auto found = std::ranges::find_if(items, matches);
    return found == items.end() ? std::nullopt : std::optional(static_cast<int>(found - items.begin()));
}

}  // namespace

CharMap::CharMap(Table cmap) : table_(std::move(cmap)) {
    ByteReader fields = FieldsAt(table_, sizeof(uint16_t));
    for (int left = fields.Read<uint16_t>(); left > 0; --left) {
        const Subtable subtable{{fields.Read<uint16_t>(), fields.Read<uint16_t>()}, fields.Read<uint32_t>()};
        if (!fields.Ok()) break;
        subtables_.push_back(subtable);
    }
}

std::optional<int> CharMap::Find(MapId id) const {
    return IndexIf(subtables_, [&](const Subtable& subtable) { return subtable.id == id; });
}

std::optional<int> CharMap::FindDefault() const {
    if (const std::optional<int> unicode = Find(kUnicodeMap)) return unicode;
    return IndexIf(subtables_, [](const Subtable& subtable) {
        const auto [platform, encoding] = subtable.id;
        return (platform == kUnicodeMap.platform || platform == kMacintoshPlatform) && encoding < kUsableEncodings;
    });
}

int CharMap::GlyphOf(uint16_t code) const {
    if (!selected_) return code;
    const std::optional<uint16_t> format = FieldAt<uint16_t>(table_, selected_->offset);
    if (format == kByteFormat) return GlyphByBytes(selected_->offset, code);
    return format == kSegmentFormat ? GlyphBySegments(selected_->offset, code) : kNoGlyph;
}

int CharMap::GlyphByBytes(size_t subtable, uint16_t code) const {
    const size_t glyphs = subtable + kByteMapOffset;
    return code < kByteMapSize && glyphs + kByteMapSize <= table_.size() ? table_[glyphs + code] : kNoGlyph;
}

int CharMap::GlyphBySegments(size_t subtable, uint16_t code) const {
    // Four arrays of one word a segment, with a spare word after the first.
    const size_t arraySize = FieldAt<uint16_t>(table_, subtable + kSegmentBytesOffset).value_or(0) & ~size_t{1};
    const size_t endCodes = subtable + kEndCodesOffset;
    const size_t startCodes = endCodes + arraySize + sizeof(uint16_t);
    const size_t deltas = startCodes + arraySize;
    const size_t rangeOffsets = deltas + arraySize;
    if (rangeOffsets + arraySize > table_.size()) return kNoGlyph;

    size_t segment = 0;
    const auto entry = [&](size_t array) { return LoadBig<uint16_t>(&table_[array + segment]); };
    while (segment < arraySize && entry(endCodes) < code) segment += sizeof(uint16_t);
    if (segment == arraySize || entry(startCodes) > code) return kNoGlyph;

    uint16_t base = code;
    if (entry(rangeOffsets) != 0) {
        const size_t words = entry(rangeOffsets) / 2 + code - entry(startCodes);
        const auto listed = FieldAt<uint16_t>(table_, rangeOffsets + segment + words * sizeof(uint16_t));
        if (!listed) return kNoGlyph;
        if (*listed == 0) return 0;
        base = *listed;
    }
    return std::max<int>(static_cast<int16_t>(base + entry(deltas)), kNoGlyph);
}

}  // namespace tav::truetype

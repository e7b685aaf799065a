#include "UTILS/fonts/font_facts.h"

#include <algorithm>

namespace tav::truetype {
namespace {

constexpr size_t kPanoseOffset = 32;
constexpr size_t kSelectionOffset = 62;
constexpr uint16_t kSelectionItalic = 0x01;
constexpr uint16_t kSelectionBold = 0x20;

constexpr size_t kGlyphCountOffset = 4;
constexpr size_t kHeadSize = 54;
constexpr size_t kUnitsPerEmOffset = 18;
constexpr size_t kLocationFormatOffset = 50;
constexpr size_t kHheaSize = 36;
constexpr size_t kMaxAdvanceOffset = 10;
constexpr size_t kMetricCountOffset = 34;

constexpr size_t kNameRecordSize = 12;
constexpr uint16_t kNamePlatform = 3;
constexpr uint16_t kUsEnglish = 0x409;
enum NameId { kFamilyName = 1, kFullName = 4, kPostScriptName = 6 };

/// The digits of a PANOSE classification that count here.
struct Panose {
    explicit Panose(const std::array<uint8_t, 10>& digits)
        : familyType(digits[0]), serifStyle(digits[1]), proportion(digits[3]), strokeVariation(digits[5]) {}

    bool IsScript() const { return familyType == 3; }
    bool IsDecorative() const { return familyType == 4 || familyType == 5; }
    bool IsSans() const { return serifStyle >= 11 && serifStyle <= 13; }
    bool HasSerifs() const { return serifStyle != 0 && !IsSans(); }
    bool IsCondensed() const { return proportion == 6; }
    bool IsMonospaced() const { return proportion == 9; }
    bool HasGradualStrokes() const { return strokeVariation >= 2 && strokeVariation <= 5; }

    uint8_t familyType, serifStyle, proportion, strokeVariation;
};

int FamilyOf(const Panose& panose) {
    if (panose.IsScript()) return TT_FAMILY_SCRIPT;
    if (panose.IsDecorative()) return TT_FAMILY_DECORATIVE;
    if (panose.IsMonospaced()) return panose.HasGradualStrokes() ? TT_FAMILY_MODERN : 0;
    if (panose.HasSerifs()) return TT_FAMILY_ROMAN;
    return panose.proportion != 0 ? TT_FAMILY_SWISS : 0;
}

uint16_t CharSetOf(uint16_t language) {
    const auto among = [&](std::initializer_list<uint16_t> group) { return std::ranges::count(group, language) > 0; };
    if (among({0x42D, 0x403, 0x406, 0x413, 0x813,  0x409,  0x809, 0xC09, 0x1009, 0x1409, 0x1809,
               0x50B, 0x40C, 0x80C, 0xC0C, 0x100C, 0x1C0C, 0x407, 0x807, 0xC07,  0x1007, 0x1407,
               0x40F, 0x810, 0x414, 0x814, 0x416,  0x816,  0x40A, 0x80A, 0xC0A,  0x41D})) {
        return TT_CHARSET_WESTERN;
    }
    if (among({0x41A, 0x405, 0x40E, 0x415, 0x418, 0x41B, 0x424})) return TT_CHARSET_CENTRAL_EUROPEAN;
    if (among({0x408})) return TT_CHARSET_GREEK;
    if (among({0x41F})) return TT_CHARSET_TURKISH;
    if (among({0x425, 0x426, 0x427})) return TT_CHARSET_BALTIC;
    return among({0x423, 0x402, 0x419, 0x422}) ? TT_CHARSET_CYRILLIC : 0;
}

std::string LowBytesOf(std::span<const uint8_t> units) {
    std::string text;
    for (size_t i = 1; i < units.size() && units[i] != 0 && text.size() + 1 < TT_Font::kTextSize; i += 2) {
        text += static_cast<char>(units[i]);
    }
    return text;
}

}  // namespace

bool FontFacts::ReadStyle(const Table& os2) {
    const std::optional<uint16_t> selection = FieldAt<uint16_t>(os2, kSelectionOffset);
    if (!selection) return false;
    std::copy_n(&os2[kPanoseOffset], panose.size(), panose.begin());
    const Panose design(panose);
    italic = *selection & kSelectionItalic;
    bold = *selection & kSelectionBold;
    serif = design.HasSerifs();
    condensed = design.IsCondensed();
    pitchAndFamily = FamilyOf(design) | (design.IsMonospaced() ? TT_PITCH_FIXED : TT_PITCH_VARIABLE);
    return true;
}

bool FontFacts::ReadNames(const Table& name) {
    ByteReader records = FieldsAt(name, sizeof(uint16_t));
    const size_t count = records.Read<uint16_t>();
    const size_t storage = records.Read<uint16_t>();
    if (!records.Ok() || records.Remaining() < count * kNameRecordSize) return false;

    for (size_t record = 0; record < count; ++record) {
        const auto platform = records.Read<uint16_t>();
        records.Skip(sizeof(uint16_t));  // the encoding
        const auto language = records.Read<uint16_t>();
        const auto id = records.Read<uint16_t>();
        const size_t length = records.Read<uint16_t>();
        const size_t start = storage + records.Read<uint16_t>();
        if (platform != kNamePlatform || (id != kFamilyName && id != kFullName && id != kPostScriptName)) continue;
        if (start + length > name.size()) break;

        const std::string text = LowBytesOf(std::span(name).subspan(start, length));
        if (id == kFamilyName) familyName = text;
        if (id == kPostScriptName) postScriptName = text;
        if (id == kFullName) charSets |= CharSetOf(language);
        if (id == kFullName && language == kUsEnglish) fullName = text;
    }
    return true;
}

bool FontFacts::ReadLimits(const Table& maxp) {
    ByteReader fields = FieldsAt(maxp, kGlyphCountOffset);
    glyphCount = fields.Read<uint16_t>();
    limits.points = fields.Read<uint16_t>();
    limits.contours = fields.Read<uint16_t>();
    limits.compositePoints = std::max(fields.Read<uint16_t>(), limits.points);
    limits.compositeContours = std::max(fields.Read<uint16_t>(), limits.contours);
    return fields.Ok();
}

bool FontFacts::ReadHeader(const Table& head) {
    if (head.size() < kHeadSize) return false;
    unitsPerEm = LoadBig<uint16_t>(&head[kUnitsPerEmOffset]);
    locationFormat = LoadBig<uint16_t>(&head[kLocationFormatOffset]);
    return true;
}

bool FontFacts::ReadMetricsHeader(const Table& hhea) {
    if (hhea.size() < kHheaSize) return false;
    maxAdvance = LoadBig<uint16_t>(&hhea[kMaxAdvanceOffset]);
    metricCount = LoadBig<uint16_t>(&hhea[kMetricCountOffset]);
    return true;
}

uint16_t FontFacts::Style() const {
    const bool script = (pitchAndFamily & TT_FAMILY_MASK) == TT_FAMILY_SCRIPT;
    return (serif ? TT_STYLE_SERIF : 0) | (italic ? TT_STYLE_ITALIC : 0) | (bold ? TT_STYLE_BOLD : 0) |
           (script ? TT_STYLE_SCRIPT : 0) | (condensed ? TT_STYLE_CONDENSED : 0);
}

}  // namespace tav::truetype

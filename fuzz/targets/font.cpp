// TrueType files: names, character maps, metrics and outlines.
#include <tav/diagnostics.h>

#include <algorithm>
#include <tav/truetype.hpp>

#include "support/target.h"
#include "support/temp_folder.h"

namespace tav::fuzz {
namespace {

constexpr char kSeedFont[] = "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf";
constexpr uint16_t kCodes[] = {0, 3, 4, 5, u'!', u'"', u'A', u'\u00C4', u'\u20AC', 0xFFFF};
constexpr int kMostMaps = 4;
constexpr size_t kInputsPerBox = 64;  // the first box looks up every code, which takes longer than all the rest

void UseCharacter(TT_Font& font, uint16_t code) {
    double width, height;
    font.GetCharacterIndex(code);
    font.GetFontCharSize(code, width, height);
    SF_Outline_* outline = font.LoadCharOutline(code);
    if (!outline) return;
    // Contour ends are indexes into the points, so with 10 points the highest valid end is 9.
    for (int contour = 0; contour < outline->contourCount; ++contour)
        Require(outline->contourEnds[contour] < outline->pointCount, "a contour ends within the outline");
    // The caller frees four blocks: three arrays and the outline that points to them. The list
    // copies all the pointers before the first is freed, so the loop does not read from a freed
    // outline.
    for (void* block : std::initializer_list<void*>{outline->points, outline->onCurve, outline->contourEnds, outline})
        TavDiagFree(block);
}

// Reads a big-endian number: the bytes 0x01 0x2C give 1 * 256 + 44 = 300. Taking each byte as
// uint8_t keeps values from 0x80 up from being sign-extended.
uint32_t FieldAt(const std::string& file, size_t position, size_t size) {
    uint32_t value = 0;
    for (const uint8_t byte : file.substr(position, size)) value = value << 8 | byte;
    return value;
}

/// The font with each table cut to a size, so that a fuzzer's changes fall on bytes that are read.
std::string WithShortTables(const std::string& font, uint32_t mostBytes) {
    constexpr size_t kCountAt = 4, kDirectoryAt = 12, kEntrySize = 16, kOffsetAt = 8, kLengthAt = 12;
    const size_t directoryEnd = kDirectoryAt + kEntrySize * FieldAt(font, kCountAt, 2);
    std::string result = font.substr(0, directoryEnd);
    const auto setField = [&](size_t position, size_t value) {
        for (int i = 0; i < 4; ++i) result[position + i] = static_cast<char>(value >> 8 * (3 - i));
    };
    // Offsets and lengths are read from the untouched font and written to the copy, and the new
    // offset is set before the table is appended, while the size still marks its start. With two
    // tables of 5000 and 200 bytes and a limit of 3000, the directory ends at 12 + 2 * 16 = 44, so
    // the tables land at 44 and 3044.
    for (size_t entry = kDirectoryAt; entry < directoryEnd; entry += kEntrySize) {
        const uint32_t length = std::min(FieldAt(font, entry + kLengthAt, 4), mostBytes);
        setField(entry + kOffsetAt, result.size());
        setField(entry + kLengthAt, length);
        result += font.substr(FieldAt(font, entry + kOffsetAt, 4), length);
    }
    return result;
}

}  // namespace

void Consume(std::string_view input) {
    TT_Font font(false);
    if (!font.Init(InputFile(input, "input.ttf").c_str())) return;
    char name[TT_Font::kTextSize];
    font.GetFontFamilyName(name);
    font.GetPostName(name);
    font.InitLoad();

    uint16_t platform, encoding;
    // Characters are used before the map is switched, so the first pass runs with the state
    // InitLoad left and each later one with the map chosen just before. A count of 2 gives three
    // passes, and kMostMaps limits them to five.
    for (int map = 0; map <= std::min(font.GetCmapNumber(), kMostMaps); ++map) {
        for (const uint16_t code : kCodes) UseCharacter(font, code);
        font.SetXCharMap(map, platform, encoding);
    }
    double widths[TT_Font::kReferenceCharacters];
    std::ranges::fill(widths, 6);
    font.SelectDefaultCharmap(platform, encoding);
    font.CalcFontRatio(10, widths);

    double left, width, belowBottom, bottom;
    // Deciding by size keeps a replayed input on the same path: 128 bytes ask for the box, 100 do
    // not.
    if (input.size() % kInputsPerBox == 0) font.GetCharBBox(u'A', left, width, belowBottom, bottom);
}

std::vector<std::string> MakeSeeds() {
    const std::string font = test::ReadFileText(kSeedFont);
    Require(!font.empty(), "the Liberation fonts are installed");
    return {font, WithShortTables(font, 3000), WithShortTables(font, 24000)};
}

}  // namespace tav::fuzz

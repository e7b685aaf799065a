/*
 * Renders characters of the Liberation fonts with FreeType and keeps each glyph's coverage, ink
 * box and advance. Font::For hands out one font per style and resolution in each thread, and that
 * font renders a character when it is first asked for.
 */
#include "support/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <optional>
#include <stdexcept>
#include <tuple>

#include "platform/rect.h"

namespace tav::test {
namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/liberation/";
constexpr int kHalfCovered = 128;
// FreeType takes sizes in 64ths of a point, so 10.5 points become 672.
constexpr int kSizeUnitsPerPoint = 64;
constexpr double kAdvanceUnitsPerPixel = 65536;

std::string FontFile(const TextStyle& style) {
    constexpr const char* kFamilies[] = {"Serif", "Sans", "Mono"};
    const std::string weight = std::string(style.bold ? "Bold" : "") + (style.italic ? "Italic" : "");
    return std::string(kFontFolder) + "Liberation" + kFamilies[static_cast<int>(style.face)] + "-" +
           (weight.empty() ? "Regular" : weight) + ".ttf";
}

Glyph CopyGlyph(const FT_GlyphSlotRec& slot) {
    const int width = static_cast<int>(slot.bitmap.width);
    const int height = static_cast<int>(slot.bitmap.rows);
    Glyph glyph{};
    // FreeType counts bitmap_top upwards from the baseline while y grows downwards here, hence the
    // minus sign.
    glyph.extent = Shifted({0, 0, width, height}, slot.bitmap_left, -slot.bitmap_top);
    glyph.advance = static_cast<double>(slot.linearHoriAdvance) / kAdvanceUnitsPerPixel;

    std::optional<RECT> ink;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows are pitch bytes apart, which can be more than the width.
            glyph.coverage.push_back(slot.bitmap.buffer[y * slot.bitmap.pitch + x]);
            const RECT pixel = Shifted({x, y, x + 1, y + 1}, glyph.extent.left, glyph.extent.top);
            if (glyph.coverage.back() >= kHalfCovered) ink = Union(ink.value_or(pixel), pixel);
        }
    }
    // A glyph without a half-covered pixel, such as a space, falls back to its extent.
    glyph.ink = ink.value_or(glyph.extent);
    return glyph;
}

}  // namespace

Font::Font(const TextStyle& style, int dpi) {
    const std::string file = FontFile(style);
    if (FT_Init_FreeType(&library_) != 0 || FT_New_Face(library_, file.c_str(), 0, &face_) != 0) {
        // The destructor doesn't run when a constructor throws, so the library is released here.
        FT_Done_FreeType(library_);
        throw std::runtime_error("cannot load " + file + " of the package fonts-liberation");
    }
    FT_Set_Char_Size(face_, 0, std::lround(style.points * kSizeUnitsPerPoint), dpi, dpi);
}

// This also releases the face, which belongs to the library.
Font::~Font() { FT_Done_FreeType(library_); }

Font& Font::For(const TextStyle& style, int dpi) {
    thread_local std::map<std::tuple<Typeface, double, bool, bool, int>, Font> fonts;
    // Font can't be copied, so it is built inside the map, whose entries stay in place as others
    // are added.
    return fonts.try_emplace({style.face, style.points, style.bold, style.italic, dpi}, style, dpi).first->second;
}

const Glyph& Font::GlyphOf(char16_t unicode) {
    if (const auto known = glyphs_.find(unicode); known != glyphs_.end()) return known->second;
    // Without hinting, as print is.
    if (FT_Load_Char(face_, unicode, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) {
        throw std::runtime_error("cannot render character " + std::to_string(unicode));
    }
    return glyphs_[unicode] = CopyGlyph(*face_->glyph);
}

double Font::WidthOf(std::u16string_view text) {
    double width = 0;
    for (const char16_t unicode : text) width += GlyphOf(unicode).advance;
    return width;
}

}  // namespace tav::test

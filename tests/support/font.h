// The glyphs of an installed Liberation font at one size.
#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "support/test_page.h"

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace tav::test {

struct Glyph {
    RECT extent;                 ///< of the coverage, relative to the pen on the baseline
    RECT ink;                    ///< of the pixels that are at least half covered, likewise
    std::vector<BYTE> coverage;  ///< row by row
    double advance;
};

class Font {
public:
    /// Throws std::runtime_error when the font is not installed.
    Font(const TextStyle& style, int dpi);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The calling thread's font for a style, made at its first use.
    static Font& For(const TextStyle& style, int dpi);

    const Glyph& GlyphOf(char16_t unicode);
    double WidthOf(std::u16string_view text);

private:
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
    std::map<char16_t, Glyph> glyphs_;
};

}  // namespace tav::test

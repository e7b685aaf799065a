// TT_Font: one TrueType font file, as far as matching and substituting fonts needs it. The file is open only inside a
// call, and the large tables are read when they are first needed. Lengths are in font units.
// A reader belongs to one thread while it loads tables or builds outlines.
#pragma once

#include <tav/export.h>
#include <tav/files.h>

#include <cstdint>
#include <memory>
#include <span>

/// Receives, like printf, the progress lines of the start of the PDF modules and of opening fonts. Null by default.
extern "C" TAV_API void (*ttf_logline)(const char* format, ...);

enum TT_Error : int32_t {
    TT_OK = 0,
    TT_ERR_NAMES_MISSING = -1,
    TT_ERR_OPEN = -2,
    TT_ERR_TABLE_UNKNOWN = -3,
    TT_ERR_PARAMETER = -4,
    TT_ERR_TABLE_ABSENT = -5,
    TT_ERR_GLYPH = -6,
    TT_ERR_MAXP = -101,
    TT_ERR_HEAD = -102,
    TT_ERR_HHEA = -103,
};

enum TT_Style : uint16_t {
    TT_STYLE_SERIF = 0x01,
    TT_STYLE_ITALIC = 0x02,
    TT_STYLE_BOLD = 0x04,
    TT_STYLE_SCRIPT = 0x08,
    TT_STYLE_CONDENSED = 0x10,
};

/// The groups of languages in which a font states its name.
enum TT_CharSet : uint16_t {
    TT_CHARSET_WESTERN = 0x01,
    TT_CHARSET_CENTRAL_EUROPEAN = 0x02,
    TT_CHARSET_GREEK = 0x04,
    TT_CHARSET_TURKISH = 0x08,
    TT_CHARSET_BALTIC = 0x10,
    TT_CHARSET_CYRILLIC = 0x20,
};

enum TT_PitchAndFamily : uint8_t {
    TT_PITCH_FIXED = 0x01,
    TT_PITCH_VARIABLE = 0x02,
    TT_FAMILY_ROMAN = 0x10,
    TT_FAMILY_SWISS = 0x20,
    TT_FAMILY_MODERN = 0x30,
    TT_FAMILY_SCRIPT = 0x40,
    TT_FAMILY_DECORATIVE = 0x50,
    TT_FAMILY_MASK = 0x70,
};

struct SF_Point {
    double x;
    double y;
};

/// The record and its three arrays come from the diagnostics allocator.
struct SF_Outline_ {
    int16_t contourCount;
    int16_t pointCount;
    SF_Point* points;
    uint8_t* onCurve;      ///< 1 for a point on the curve, 0 for a control point.
    int16_t* contourEnds;  ///< The index of each contour's last point.
    int32_t flags;         ///< Always 0.
};

class TAV_API TT_Font {
public:
    /// The room that a buffer for a name, a path or an error text must have.
    static constexpr int kTextSize = 260;
    /// '0' to '9', 'A' to 'Z' and 'a' to 'z'.
    static constexpr int kReferenceCharacters = 62;
    /// The bytes of a font in the cache file.
    static constexpr int kImageSize = 1320;

    /// With `phase`, Init loads the large tables at once.
    explicit TT_Font(bool phase);
    ~TT_Font();
    TT_Font& operator=(const TT_Font& other);

    /// Reads the names, the style and the counts of a ".ttf" or ".ct2" file.
    bool Init(const char* path);
    /// Loads the tables that are missing, and tells whether the character map is among those present.
    bool InitLoad();

    bool GetFontPhase() const;
    uint16_t GetFontCharSet() const;
    uint8_t GetFontPitchAndFamily() const;
    uint16_t GetFontStyle() const;
    void GetFontFamilyName(char* name) const;
    void GetPostName(char* name) const;
    void GetFontFileName(char* path) const;
    uint16_t GetFontUnit() const;
    uint16_t GetGlyphNumber() const;
    uint16_t GetAdvWidthMax() const;

    bool SelectCharmap(uint16_t platform, uint16_t encoding);
    /// The Unicode map of platform 3; else the first one of platform 3 or 1 with an encoding below 7.
    bool SelectDefaultCharmap(uint16_t& platform, uint16_t& encoding);
    /// Selects a map by its number, from 0.
    bool SetXCharMap(int number, uint16_t& platform, uint16_t& encoding);
    int GetCmapNumber();

    /// The glyph of a character in the selected map, or -1. Without a selected map it is the code itself.
    int GetCharacterIndex(uint16_t code);
    /// Null on failure. The caller releases the outline.
    SF_Outline_* LoadCharOutline(uint16_t code);
    /// The advance width; the height is always 1.
    bool GetFontCharSize(uint16_t code, double& width, double& height);
    /// `belowBottom` lies the glyph's height below `bottom`, which is its lowest point.
    bool GetCharBBox(uint16_t code, double& left, double& width, double& belowBottom, double& bottom);

    /// Compares the widths of the reference characters, as measured in print of some size, with the font's own.
    bool CalcFontRatio(double size, const double measuredWidths[kReferenceCharacters]);
    /// Of the ratios of the last comparison.
    double GetFontVariance() const;
    double GetFontMean() const;
    /// The mean distance of the ratios from 1.
    double GetFontAbsMean() const;

    /// Of the last operation.
    TT_Error GetErrorCode() const;
    /// True when there is no error.
    bool GetInitError() const;
    void GetFontLastError(int& code, char* text) const;

    /// Writes the font's values, without its tables, for the cache file.
    bool WriteKXFile(HTAVFILE file) const;
    /// Becomes the font that WriteKXFile has written, whose file is at `path`.
    void ReadKXImage(std::span<const uint8_t, kImageSize> image, const char* path);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The table of the machine's TrueType fonts, for the PDF modules. It is built once, when those start, and is cached in
// "fontlst2.kxf" in the user's settings folder for as long as the same font files are installed.
#pragma once

#include <tav/errors.h>
#include <tav/truetype.hpp>

struct SF_FONT {
    static constexpr int32_t kUnreadable = -1;
    static constexpr uint32_t kTrueType = 0x00010001;

    int32_t index;  ///< Its place in the table. A record that is kUnreadable has only its path.
    uint32_t kind;
    TT_Font* font;
    uint16_t style;     ///< TT_Style bits.
    uint16_t charSets;  ///< TT_CharSet bits.
    uint8_t pitchAndFamily;
    char family[TT_Font::kTextSize];
    char path[TT_Font::kTextSize];
};

extern "C" {

/// TAV_ERR_INIT when the machine has no list of fonts.
TAV_API tagTAVERR InitSysFontDataTables();
/// The table stays the library's.
TAV_API tagTAVERR GetSysFontInfoTable(SF_FONT*& table, int16_t* count);
TAV_API tagTAVERR FreeSysFontDataTables();
}

// The names that the settings text has for the values of the manager's own settings.
#pragma once

#include <tav/engine_types.h>

#include "platform/settings_text.h"

namespace tav {

// The table serves both ways: the writer looks up the name of a value, the reader the value of a
// name. A changed name therefore makes texts written earlier unreadable for this item.
inline constexpr SettingName kFilterNames[] = {
    {FILTER_DIGITS, "Numerals"},
    {FILTER_UPPERCASE, "Upper Case Letters"},
    {FILTER_LOWERCASE, "Lower Case Letters"},
    {FILTER_PUNCTUATION, "Punctuation Letters"},
    {FILTER_OTHER, "Miscellaneous"},
    {FILTER_PLUS, "Plus Letters"},
    {FILTER_ALL, "All"},
    {FILTER_LETTERS, "Letters Only"},
    {FILTER_NUMBERS_PLUS, "Numbers Plus"},
};

inline constexpr SettingName kTradeOffNames[] = {
    {TRADEOFF_ACCURATE, "Accurate"}, {TRADEOFF_BALANCED, "Balanced"}, {TRADEOFF_FAST, "Fast"}};

inline constexpr SettingName kDecompMethodNames[] = {
    {DECOMP_AUTO, "Auto"}, {DECOMP_LEGACY, "Legacy"}, {DECOMP_STANDARD, "Standard"}};

// The value for a switched-off search needs its own name, since the item is written by name and
// not as a number.
inline constexpr SettingName kNonGriddedNames[] = {
    {NONGRIDDED_AUTO, "Auto"}, {NONGRIDDED_NEW, "New"}, {NONGRIDDED_NO, "No"}};

// FM_COUNT is listed like a method, so a default of no recognition can be written and read back
// too.
inline constexpr SettingName kFillingMethodNames[] = {
    {FM_DEFAULT, "Default"},
    {FM_MACHINE_PRINT, "Any Font"},
    {FM_DOT_MATRIX_9, "9 Pin Dot Matrix"},
    {FM_BARCODE, "Bar Code"},
    {FM_OMR, "OMR"},
    {FM_HANDPRINT, "ICR"},
    {FM_BRAILLE, "Braille"},
    {FM_DOT_MATRIX_24, "Dotmatrix 24"},
    {FM_OCRA, "OCRA"},
    {FM_OCRB, "OCRB"},
    {FM_MICR, "MICR"},
    {FM_BARCODE_2D, "Barcode2D"},
    {FM_COUNT, "no OCR"},
};

}  // namespace tav

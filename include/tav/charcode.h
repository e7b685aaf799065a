/* The internal character code and the table of the 555 characters that exist for the system.
 *
 * An internal code is 16 bits wide. Its low byte is the base character: the ASCII shape of a Latin letter, digit or
 * sign, or a byte from 0x80 up for other symbols, Greek and Cyrillic. Its high byte is the accent mark, drawn as an
 * ASCII character; a blank means none. 'A' is 0x2041 and an e with acute 0x2765. Some plain characters carry a mark
 * too: 'i' and 'j' have their dot, and '!' is 0x2E21. No code has a zero byte, and strings of codes end with 0.
 *
 * Every Chr and HChr function needs ChrInit, which TavInit calls. <tav/charcode.hpp> has helpers for C++. */
#ifndef TAV_CHARCODE_H
#define TAV_CHARCODE_H

#include <tav/types.h>

TAV_BEGIN_C

enum {
    CHR_COUNT = 555,          /**< Characters in the table. Their indexes sort by base byte, then by accent byte. */
    CHR_BIT8_PAGE_COUNT = 18, /**< Predefined 8-bit code pages. */
    CHR_SET16_COUNT = 4       /**< Predefined 16-bit sets. */
};

/** Accent marks: the high byte of a letter's code. */
enum {
    CHR_ACCENT_NONE = ' ',
    CHR_ACCENT_ACUTE = '\'', /**< Also the Greek tonos. */
    CHR_ACCENT_GRAVE = '`',
    CHR_ACCENT_CIRCUMFLEX = '^',
    CHR_ACCENT_DIAERESIS = ':',
    CHR_ACCENT_TILDE = '~',
    CHR_ACCENT_CARON = 'v', /**< Also the breve. */
    CHR_ACCENT_RING = 'o',
    CHR_ACCENT_DOUBLE_ACUTE = '"',
    CHR_ACCENT_DOT = '*',
    CHR_ACCENT_CEDILLA = ',', /**< Also the ogonek. */
    CHR_ACCENT_MACRON = '-',
    CHR_ACCENT_STROKE = '/',
    CHR_ACCENT_LIGATURE_E = 'e',
    CHR_ACCENT_ORDINAL = '_',
    CHR_ACCENT_VARIANT = ')', /**< Eth, thorn and some Cyrillic letters. */
    CHR_ACCENT_DIALYTIKA_TONOS = ';'
};

/** Base bytes beyond ASCII: the low byte of a code. */
enum {
    CHR_BASE_INVERTED_QUESTION = 0x80,
    CHR_BASE_INVERTED_EXCLAMATION = 0x81,
    CHR_BASE_DEGREE = 0x82,
    CHR_BASE_FLORIN = 0x83,
    CHR_BASE_CENT = 0x84,
    CHR_BASE_POUND = 0x85,
    CHR_BASE_YEN = 0x86,
    CHR_BASE_LEFT_GUILLEMET = 0x87,
    CHR_BASE_RIGHT_GUILLEMET = 0x88,
    CHR_BASE_GREEK_FIRST = 0x90,
    CHR_BASE_GREEK_FIRST_SMALL = 0xA8,
    CHR_BASE_GREEK_LAST = 0xC0,
    CHR_BASE_CYRILLIC_FIRST = 0xC1,
    CHR_BASE_CYRILLIC_FIRST_SMALL = 0xDF,
    CHR_BASE_CYRILLIC_LAST = 0xFC
};

/** Codes with a role of their own, and those of signs that are not just their ASCII shape without a mark. */
enum {
    CHR_REJECTED = 0x7F7F,         /**< Could not be read. Look-ups take it for the current rejected character. */
    CHR_DEFAULT_REJECTED = 0x207E, /**< '~' */
    CHR_DEFAULT_MISSING = 0x205E,  /**< '^' */
    CHR_BLANK = 0x2020,
    CHR_TAB = 0x4921,
    CHR_LINE_FEED = 0x4A21,
    CHR_VERTICAL_TAB = 0x4B21,
    CHR_FORM_FEED = 0x4C21,
    CHR_CARRIAGE_RETURN = 0x4D21,
    CHR_PERIOD = 0x202E,
    CHR_COMMA = 0x202C,
    CHR_COLON = 0x2A2E,
    CHR_SEMICOLON = 0x2A2C,
    CHR_EXCLAMATION = 0x2E21,
    CHR_QUESTION = 0x2E3F,
    CHR_INVERTED_EXCLAMATION = 0x2A81,
    CHR_INVERTED_QUESTION = 0x2A80,
    CHR_ELLIPSIS = 0x332E,
    CHR_HYPHEN = 0x202D,
    CHR_SOFT_HYPHEN = 0x482D,
    CHR_EN_DASH = 0x4E2D,
    CHR_EM_DASH = 0x4D2D,
    CHR_APOSTROPHE = 0x2027,
    CHR_LEFT_SINGLE_QUOTE = 0x5B27,
    CHR_RIGHT_SINGLE_QUOTE = 0x5D27,
    CHR_LOW_SINGLE_QUOTE = 0x2927,
    CHR_QUOTE = 0x2022,
    CHR_LEFT_DOUBLE_QUOTE = 0x5B22,
    CHR_RIGHT_DOUBLE_QUOTE = 0x5D22,
    CHR_LOW_DOUBLE_QUOTE = 0x2922,
    CHR_EQUALS = 0x2D2D,
    CHR_PERCENT = 0x6F25,
    CHR_EURO = 0x4524,
    CHR_BULLET = 0x201E,
    CHR_SMALL_I = 0x2A69,
    CHR_SMALL_J = 0x2A6A,
    CHR_DOTLESS_I = 0x2069,
    CHR_SHARP_S = 0x5373
};

enum { CHR_UNICODE_REJECTED = 0xFFFD /**< CHR_REJECTED in Unicode. */ };

/** Character classes. Every character has exactly one; masks combine them. */
enum {
    CHR_CLASS_DIGIT = 1,
    CHR_CLASS_UPPER = 2,
    CHR_CLASS_LOWER = 4,
    CHR_CLASS_PUNCT = 8,
    CHR_CLASS_MISC = 16,
    CHR_CLASS_PLUS = 32, /**< No class: in a mask, it admits the "plus" characters of a handle. */
    CHR_CLASS_ALPHA = CHR_CLASS_UPPER | CHR_CLASS_LOWER,
    CHR_CLASS_ALNUM = CHR_CLASS_ALPHA | CHR_CLASS_DIGIT,
    CHR_CLASS_ALL = CHR_CLASS_ALNUM | CHR_CLASS_PUNCT | CHR_CLASS_MISC
};

/** Character groups. The last three are also the scripts of the languages. */
enum {
    CHR_GROUP_NATIONAL = 0, /**< Belongs only to the languages that list it. */
    CHR_GROUP_COMMON = 1,   /**< Digits, signs and control characters, which every language has. */
    CHR_GROUP_LATIN = 2,
    CHR_GROUP_GREEK = 4,
    CHR_GROUP_CYRILLIC = 8
};

/** The vertical bands that a glyph can cover, from the bottom. A size class is a set of them. */
enum {
    CHR_BAND_DESCENDER = 1,
    CHR_BAND_BELOW_BASELINE = 2,
    CHR_BAND_X_HEIGHT = 4,   /**< From the baseline to the x-height. */
    CHR_BAND_CAP_HEIGHT = 8, /**< From the x-height to the cap height. */
    CHR_BAND_ABOVE_CAPS = 16
};

/** One character of the table. */
typedef struct CHRTABLE {
    WCHAR code;
    BYTE pageBytes[CHR_BIT8_PAGE_COUNT]; /**< By CHR_PAGE number; 0 when the page lacks the character. */
    WCHAR codes16[CHR_SET16_COUNT];      /**< By CHR_SET number, Unicode first; 0 when the set lacks it. */
    WCHAR casePartner;                   /**< The code of the other case, or the character's own. */
    uint32_t classBits;
    uint32_t group;
    uint32_t sizeClass;
    uint32_t available;
    WORD casePartnerIndex;
    uint32_t moduleMask; /**< Bit m: recognition module m reads the character in some language. */
} CHRTABLE;

/* ---- Start and end ---- */

/** Builds the character model and reads the "*.set" files of the home folder. Does nothing when already built. */
TAV_API tagTAVERR ChrInit(void);
/** Ends the model. Until the next ChrInit no look-up finds a character. */
TAV_API tagTAVERR ChrQuit(void);
TAV_API int ChrGetVer(void);

/* ---- The table ---- */

TAV_API int ChrGetNumberOfCharacters(void);
/** True for the codes of the table, their eleven alias forms and CHR_REJECTED. */
TAV_API BOOL ChrIsInternal(WCHAR code);
/** The index, or -1. */
TAV_API int ChrConv2Index(WCHAR code);
/** The index, or -1. */
TAV_API int ChrConvUnicode2Index(WCHAR unicode);
/** The code, or 0 for an index outside the table. */
TAV_API WCHAR ChrConvFromIndex(int index);
/** The Unicode value, or 0 for an index outside the table. */
TAV_API WCHAR ChrConvIndex2Unicode(int index);
/** The record, or null for an index outside the table. */
TAV_API const CHRTABLE* ChrGetChrInfo(int index);
TAV_API tagTAVERR ChrIsChravailable(WCHAR code, BOOL* available);
TAV_API BOOL ChrIsAvailable(WCHAR code);
/** Whether the recognition module reads the character in any language. */
TAV_API BOOL ChrIsAvailable4Rm(WCHAR code, int module);

/* ---- Classes. The ChrU forms take Unicode. What is not in the table is of no class. ---- */

TAV_API BOOL ChrIsDigit(WCHAR code);
TAV_API BOOL ChrIsUpper(WCHAR code);
TAV_API BOOL ChrIsLower(WCHAR code);
TAV_API BOOL ChrIsPunct(WCHAR code);
TAV_API BOOL ChrIsMisc(WCHAR code);
TAV_API BOOL ChrIsAlpha(WCHAR code);
TAV_API BOOL ChrIsAlNum(WCHAR code);
/** Blank, tab (also as the raw value 9), line feed, vertical tab, form feed and carriage return. */
TAV_API BOOL ChrIsSpace(WCHAR code);
TAV_API BOOL ChrUIsDigit(WCHAR unicode);
TAV_API BOOL ChrUIsUpper(WCHAR unicode);
TAV_API BOOL ChrUIsLower(WCHAR unicode);
TAV_API BOOL ChrUIsPunct(WCHAR unicode);
TAV_API BOOL ChrUIsMisc(WCHAR unicode);
TAV_API BOOL ChrUIsAlpha(WCHAR unicode);
TAV_API BOOL ChrUIsAlNum(WCHAR unicode);
TAV_API BOOL ChrUIsSpace(WCHAR unicode);

/** The CHR_BAND set of the glyph; CHR_BAND_X_HEIGHT and TAV_ERR_CHR_UNKNOWN for an unknown character. */
TAV_API tagTAVERR ChrSizeAttrib(WCHAR code, int* sizeClass);
TAV_API tagTAVERR ChrUSizeAttrib(WCHAR unicode, int* sizeClass);

/** Lists the characters of the given classes in index order, zero-terminated: as internal codes when `pageName` is
 *  null, else as the bytes or 16-bit codes of that page, leaving out what it lacks. `size` is in bytes.
 *  TAV_ERR_CHR_OUTPUT when the output has been filled. */
TAV_API tagTAVERR ChrGetFilteredGroup(int classes, const char* pageName, int size, void* output);

/* ---- Case, in place. An unknown character gives TAV_ERR_CHR_UNKNOWN and ends the walk of a string. ---- */

TAV_API tagTAVERR ChrConv2Upper(WCHAR* code);
TAV_API tagTAVERR ChrConv2Lower(WCHAR* code);
TAV_API tagTAVERR ChrUConv2Upper(WCHAR* unicode);
TAV_API tagTAVERR ChrUConv2Lower(WCHAR* unicode);
TAV_API tagTAVERR ChrUConv2UpperString(WCHAR* text);
TAV_API tagTAVERR ChrUConv2LowerString(WCHAR* text);

/* ---- Strings. `order` is negative, 0 or positive as `first` sorts before, with or after `second`. ---- */

/** Compares Unicode strings by base letter, then by accent. TAV_ERR_CHR_UNKNOWN when an unknown value decides. */
TAV_API tagTAVERR ChrUCompString(const WCHAR* first, const WCHAR* second, int* order);
/** The same without regard to case. */
TAV_API tagTAVERR ChrUCompIString(const WCHAR* first, const WCHAR* second, int* order);
/** Compares signed bytes. */
TAV_API tagTAVERR Chr8CompString(const char* first, const char* second, int* order);

/** Cuts the next token out of `text`, or out of the rest of the last text when it is null. A last token that no
 *  delimiter follows is not returned. There is one position for the whole process. */
TAV_API WCHAR* ChrUstrtok(WCHAR* text, const WCHAR* delimiters);

TAV_END_C

#endif

/* Code pages, and the conversions between them, internal codes and Unicode that need no character-set handle.
 *
 * Where a target lacks a character, the nearest one that it has is written (the same letter with a similar accent or
 * none, else the current missing character) and the result is TAV_ERR_CHR_SUBSTITUTED: the output is usable. Towards
 * Unicode and internal codes the same result says that a byte stands for no character. Where characters share a byte,
 * it converts back to the one with the lowest index. Page names ignore case and trailing blanks. */
#ifndef TAV_CODEPAGES_H
#define TAV_CODEPAGES_H

#include <tav/charcode.h>

TAV_BEGIN_C

/** The numbers of the predefined pages. Those of the "*.set" files follow them. */
enum {
    CHR_PAGE_NONE = -1,
    CHR_PAGE_437 = 0,
    CHR_PAGE_ROMAN_8 = 1,
    CHR_PAGE_WINDOWS_ANSI = 2,
    CHR_PAGE_GREEK_ELOT = 3,
    CHR_PAGE_GREEK_MEMOTEK = 4,
    CHR_PAGE_WINDOWS_GREEK = 5,
    CHR_PAGE_WINDOWS_EASTERN = 6,
    CHR_PAGE_WINDOWS_TURKISH = 7,
    CHR_PAGE_WINDOWS_BALTIC = 8,
    CHR_PAGE_WINDOWS_CYRILLIC = 9,
    CHR_PAGE_INSO_LATIN_2 = 10,
    CHR_PAGE_INSO_GREEK_7 = 11,
    CHR_PAGE_INSO_CYRILLIC_5 = 12,
    CHR_PAGE_BIT7_FOR_RTF = 13,
    CHR_PAGE_MACINTOSH = 14,
    CHR_PAGE_MAC_INSO_LATIN_2 = 15,
    CHR_PAGE_MAC_CENTRAL_EU = 16,
    CHR_PAGE_MAC_PRIMUS_CEU = 17,
    CHR_PAGE_UNICODE = 18,
    CHR_PAGE_WORDPERFECT = 19,
    CHR_PAGE_HYPER = 20,
    CHR_PAGE_PELKA_WEXLOR = 21,
    CHR_PREDEFINED_PAGE_COUNT = 22
};

/** The last four pages, as the Predef16 functions number them. */
enum { CHR_SET_UNICODE = 0, CHR_SET_WORDPERFECT = 1, CHR_SET_HYPER = 2, CHR_SET_PELKA_WEXLOR = 3 };

/** Kinds of code page. */
enum {
    CHR_KIND_OTHER = 0,
    CHR_KIND_ANY = 0, /**< In a request: any page that is neither multilingual nor special. */
    CHR_KIND_MULTILINGUAL = 1,
    CHR_KIND_DOS = 2,
    CHR_KIND_WINDOWS = 3,
    CHR_KIND_MACINTOSH = 4,
    CHR_KIND_SPECIAL = 5 /**< For the system's own use; never enumerated. */
};

/** Font character sets, numbered as in Windows and in RTF. */
enum {
    CHR_FONT_ANSI = 0,
    CHR_FONT_DEFAULT = 1,
    CHR_FONT_GREEK = 161,
    CHR_FONT_TURKISH = 162,
    CHR_FONT_BALTIC = 186,
    CHR_FONT_RUSSIAN = 204,
    CHR_FONT_EAST_EUROPE = 238,
    CHR_FONT_OEM = 255
};

enum { CHR_PAGE_TEXT_SIZE = 17 /**< The room for a page's name or description, with the terminator. */ };

typedef struct CODEPAGEINFO {
    char name[CHR_PAGE_TEXT_SIZE];
    char description[CHR_PAGE_TEXT_SIZE]; /**< Padded with blanks for the predefined pages. */
    char fileName[514];                   /**< The "*.set" file of the home folder that defines the page, if any. */
    int32_t blockOffset;                  /**< Where the page's block starts in that file. */
    int32_t kind;
    int32_t fontCharset;
    char fontSuffix[16]; /**< What font family names are extended with for this character set. */
    int32_t reserved;
    int32_t windowsCodePage; /**< 0 when there is none. */
    int32_t enumerationSlot; /**< In the record of page n: the number of the n-th page enumerated, or -1. */
} CODEPAGEINFO;

/** The values of EXPORTSET::kind. */
enum { CHR_WIDTH_8_BIT = 1, CHR_WIDTH_16_BIT = 2 };

/** The values of EXPORTSET::variant: how a WordPerfect character is written. */
enum {
    CHR_VARIANT_NONE = 0,
    CHR_VARIANT_WP_PLAIN = 1, /**< Always two bytes. */
    CHR_VARIANT_WP_OLD = 192, /**< ASCII as one byte, other characters as two between two bytes of this value. */
    CHR_VARIANT_WP = 240      /**< Likewise. */
};

/** A conversion set: the codes of all characters in one page. It is valid until ChrQuit. */
typedef struct EXPORTSET {
    const CODEPAGEINFO* page;
    BYTE kind;
    BYTE variant;
    WCHAR codes[CHR_COUNT]; /**< By index; 0 when the page lacks the character. */
} EXPORTSET;

/* ---- Information. See <tav/charset.h> for the enumeration of pages. ---- */

TAV_API tagTAVERR ChrGetCodePageInfo(const char* pageName, int size, char* description, int* kind);
TAV_API tagTAVERR ChrGetCodePageInfoStruc(const char* pageName, CODEPAGEINFO* info);

/* ---- Unicode ---- */

/** CHR_REJECTED gives U+FFFD; an unknown code gives the current missing character. */
TAV_API WCHAR I2U(WCHAR code);
/** Like I2U, but 0 for unknown codes and for all alias forms other than that of the percent sign. */
TAV_API WCHAR qI2U(WCHAR code);
/** U+FFFD gives CHR_REJECTED; a value that is not in the table gives 0. */
TAV_API WCHAR U2I(WCHAR unicode);

TAV_API tagTAVERR ChrConv2Unicode(WCHAR code, WCHAR* unicode);
TAV_API tagTAVERR ChrConvFromUnicode(WCHAR unicode, WCHAR* code);
/** Converts every code and returns the first failure. */
TAV_API tagTAVERR ChrConv2UnicodeString(const WCHAR* codes, WCHAR* text);
/** Stops at the first value that is not in the table. */
TAV_API tagTAVERR ChrConvFromUnicodeString(const WCHAR* text, WCHAR* codes);

/* ---- The predefined 16-bit sets. The string forms convert everything and return the first failure. ---- */

/** An unknown code gives the current missing character and TAV_ERR_CHR_UNKNOWN. */
TAV_API tagTAVERR ChrConv2Predef16(WCHAR code, int set, WCHAR* code16);
/** An unknown value gives TAV_ERR_CHR_UNKNOWN and the missing character (0 from Unicode and Pelka-Wexlor). */
TAV_API tagTAVERR ChrConvFromPredef16(WCHAR code16, int set, WCHAR* code);
TAV_API tagTAVERR ChrConv2Predef16String(const WCHAR* codes, int set, WCHAR* codes16);
TAV_API tagTAVERR ChrConvFromPredef16String(const WCHAR* codes16, int set, WCHAR* codes);

TAV_API tagTAVERR ChrConv2Hyper(WCHAR code, WCHAR* hyper);
TAV_API tagTAVERR ChrConvFromHyper(WCHAR hyper, WCHAR* code);
TAV_API tagTAVERR ChrConv2HyperString(const WCHAR* codes, WCHAR* hyper);
TAV_API tagTAVERR ChrConvFromHyperString(const WCHAR* hyper, WCHAR* codes);

/* ---- The predefined 8-bit pages, by number ---- */

TAV_API tagTAVERR ChrConvToPredefBit8(WCHAR code, int page, BYTE* byte);
TAV_API tagTAVERR ChrConvFromPredefBit8(BYTE byte, int page, WCHAR* code);
/** Stops after the first character that is unknown or needs a substitute. */
TAV_API tagTAVERR ChrConvToPredefBit8String(const WCHAR* codes, int page, char* bytes);
/** Stops at the first byte without a character. The output may be the input's buffer. */
TAV_API tagTAVERR ChrConvFromPredefBit8String(const char* bytes, int page, WCHAR* codes);
TAV_API tagTAVERR ChrConvUnicode_2_8P(WCHAR unicode, int page, BYTE* byte);
/** A byte without a character gives TAV_ERR_CHR_UNKNOWN. */
TAV_API tagTAVERR ChrConv8P_2_Unicode(BYTE byte, int page, WCHAR* unicode);

/* ---- The predefined 8-bit pages, by font character set ---- */

/** Converts from the first page with that character set. A failure leaves the current missing character. */
TAV_API tagTAVERR ChrConv8O_2_Unicode(BYTE byte, int fontCharset, WCHAR* unicode);
/** Finds a Windows page for the character, or failing that for a substitute. */
TAV_API tagTAVERR ChrConvUnicode_2_8O(WCHAR unicode, int* page, int* fontCharset, BYTE* byte);

/* ---- Any page, through a conversion set ---- */

TAV_API tagTAVERR ChrCreateTmpSet(const char* pageName, EXPORTSET** set);
TAV_API tagTAVERR ChrFreeTmpSet(EXPORTSET* set);
TAV_API tagTAVERR ChrConvTmpSet2Bit8(WCHAR code, const EXPORTSET* set, BYTE* byte);
TAV_API tagTAVERR ChrConvTmpSetFromBit8(BYTE byte, const EXPORTSET* set, WCHAR* code);
/** A value that is not in the table gives the byte 0 and TAV_ERR_CHR_SUBSTITUTED. */
TAV_API tagTAVERR ChrConvTmpSetFromUnicode2Bit8(WCHAR unicode, const EXPORTSET* set, BYTE* byte);
/** Goes on after a substitute, but ends at a value that is not in the table; both give TAV_ERR_CHR_SUBSTITUTED. */
TAV_API tagTAVERR ChrConvTmpSetFromUnicode2Bit8String(const WCHAR* text, const EXPORTSET* set, char* bytes);
/** A byte that no character of the table has is converted by the system, if the page has a Windows number. */
TAV_API tagTAVERR ChrConvTmpSetFromBit82Unicode(BYTE byte, const EXPORTSET* set, WCHAR* unicode);
/** Stops at the first failure. The output may be the input's buffer. */
TAV_API tagTAVERR ChrConvTmpSetFromBit82UnicodeString(const char* bytes, const EXPORTSET* set, WCHAR* text);

/* ---- Any 8-bit page, by name. These share one cached set: call them from one thread at a time. ---- */

TAV_API tagTAVERR ChrConvUnicode_2_8(WCHAR unicode, const char* pageName, BYTE* byte);
TAV_API tagTAVERR ChrConvUnicode_2_8String(const WCHAR* text, const char* pageName, char* bytes);
TAV_API tagTAVERR ChrConv8_2_Unicode(BYTE byte, const char* pageName, WCHAR* unicode);
TAV_API tagTAVERR ChrConv8_2_UnicodeString(const char* bytes, const char* pageName, WCHAR* text);

/* ---- Advice on fonts ---- */

/** The byte and font character set of the first Windows page that has the character, a similar letter or the
 *  current missing character. */
TAV_API tagTAVERR ChrRecommendANSIForInternal(WCHAR code, int* fontCharset, BYTE* byte);

/** An installed font family for a Windows page, a style and a pitch, each considered when its `use` flag is set.
 *  The name is empty when there is none. */
TAV_API tagTAVERR ChrRecommendFont(BYTE useCodePage, const char* pageName, BYTE useStyle, BYTE underline, BYTE bold,
                                   BYTE italic, BYTE usePitch, BYTE serif, BYTE proportional, int size, char* family);

/** Appends a Windows page's suffix ("Arial CE") when the family is installed and covers both that page and ANSI. */
TAV_API tagTAVERR ChrRecommendFontExt(const char* pageName, int size, char* family);

/** The font that shows a bullet, and its code there; null and 0 for other characters. */
TAV_API BYTE ChrRecommendBulletFont(WCHAR unicode, const char** fontName);
/** The same, but only for the symbols that text fonts lack. */
TAV_API BYTE ChrRecommendSymbolFont(WCHAR unicode, const char** fontName);

TAV_END_C

#ifdef __cplusplus
/** The common form of the last two. */
TAV_API BYTE ChrRecommendBulletFont(bool symbolsOnly, WCHAR unicode, const char** fontName);
#endif

#endif

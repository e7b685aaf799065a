/* Text output: the list of document formats, the parameters that shape a document, and the conversion of a text-model
 * file (<tav/text_model.h>) into one. The documents are written by converter modules (<tav/converter_module.h>).
 *
 * All of this is one state for the whole process, without locks. Before TxtInit the functions give
 * TAV_ERR_TXT_NOT_STARTED. Lengths are in twips, 1440 to the inch. */
#ifndef TAV_TEXT_OUTPUT_H
#define TAV_TEXT_OUTPUT_H

#include <tav/types.h>

/** The progress stage in which a conversion reads the text model. */
#define TAV_PROCESS_READ_TEXT_MODEL ((tagPROCESSID)7)

/** How much of the page's look a document keeps. Any other value acts like OL_NO_FORMAT. */
typedef enum OUTPUTLEVEL TAV_ENUM_BASE {
    OL_FULL_FORMAT = 0, /**< Paper, margins, page breaks, tables as cells, and all of the next level. */
    OL_PART_FORMAT = 1, /**< Fonts, styles, paragraph layout and pictures. */
    OL_NO_FORMAT = 2,   /**< The text, in one font. */
    OL_TRUE_PAGE = 3    /**< The same as OL_FULL_FORMAT. */
} OUTPUTLEVEL;

/** Where a property of the document comes from. */
typedef enum OUTMODE TAV_ENUM_BASE {
    OUT_NONE = 0,      /**< It is not stated. */
    OUT_AUTO = 1,      /**< From the page. */
    OUT_PREDEFINED = 2 /**< From the field that follows. */
} OUTMODE;

/** Values of OUTDOCUMENT::nPaperSize. A0 to A3, A5 to A7 and B0 to B7 are numbered in turn. */
enum {
    OUT_PAPER_A4 = 0,
    OUT_PAPER_A0 = 1,
    OUT_PAPER_A5 = 5,
    OUT_PAPER_B0 = 8,
    OUT_PAPER_LETTER = 16,
    OUT_PAPER_LEGAL = 17,
    OUT_PAPER_EXECUTIVE = 18,
    OUT_PAPER_FROM_IMAGE_MAXIMUM = 19 /**< The paper that holds every page. */
};

enum { OUT_PORTRAIT = 0, OUT_LANDSCAPE = 1 };

/** Values of OUTDOCUMENT::RetainGraphics. */
enum {
    OUT_GRAPHICS_NONE = 0,
    OUT_GRAPHICS_BW = 1,
    OUT_GRAPHICS_GRAY = 2,
    OUT_GRAPHICS_COLOR = 3,
    OUT_GRAPHICS_AS_LOADED = 4
};

enum { OUT_TABLEUSETABS = 0, OUT_TABLEUSECELLS = 1 };

/** Indexes of OUTDOCUMENT::nMargins. */
enum { OUT_MARGIN_LEFT = 0, OUT_MARGIN_TOP = 1, OUT_MARGIN_RIGHT = 2, OUT_MARGIN_BOTTOM = 3 };

typedef struct OUTDOCUMENT {
    OUTMODE PaperSize;
    int32_t nPaperSize;
    int32_t nOrientation;
    OUTMODE Language;
    int32_t nLanguage; /**< An output language from 0 (none) to 38; docs/text-output.md lists them. */
    int32_t RetainGraphics;
    BOOL TextInBoxes; /**< Asks the converter for a frame around each zone. */
    OUTMODE Margins;
    int32_t nMargins[4];
    BOOL RetainpageBreaks;
    int32_t TableMethod;
} OUTDOCUMENT;

enum { OUT_SPACING_HALF = 0, OUT_SPACING_SINGLE = 1, OUT_SPACING_ONE_AND_HALF = 2, OUT_SPACING_DOUBLE = 3 };

enum { OUT_ALIGN_LEFT = 0, OUT_ALIGN_RIGHT = 1, OUT_ALIGN_CENTER = 2, OUT_ALIGN_JUSTIFY = 3 };

typedef struct OUTPARAGRAPH {
    OUTMODE SpaceBefore;
    int32_t nSpaceBefore;
    OUTMODE ParagraphIndent;
    int32_t nFirstLineIndent;
    OUTMODE LineSpacing;
    int32_t nLineSpacing; /**< An OUT_SPACING_ value. */
    OUTMODE Alignment;
    int32_t nAlignment; /**< An OUT_ALIGN_ value. */
} OUTPARAGRAPH;

/** Indexes of OUTCHARACTER::FontNames. */
enum {
    OUT_FONT_SERIF = 0,
    OUT_FONT_SANS_SERIF = 1,
    OUT_FONT_FIXED_SERIF = 2,
    OUT_FONT_FIXED_SANS_SERIF = 3,
    OUT_FONT_PREDEFINED = 4,
    OUT_FONT_COUNT = 5
};

typedef struct OUTCHARACTER {
    OUTMODE OutPutFont;
    const char* FontNames[OUT_FONT_COUNT]; /**< Cut to 63 characters. */
    int32_t nCharacterSize;                /**< In points. */
    BOOL RetainBold;
    BOOL RetainItalic;
    BOOL RetainUnderline;
} OUTCHARACTER;

/** Bits of the colours of OUTMARK; 0 is no colour. */
enum { OUT_COLOR_BLUE = 0x01, OUT_COLOR_GREEN = 0x02, OUT_COLOR_RED = 0x04, OUT_COLOR_BRIGHT = 0x08 };

/** Indexes of OUTMARK::Texts. The first three are put before the character. */
typedef enum OUTMARKTEXT TAV_ENUM_BASE {
    OUT_MARK_SUSPICIOUS = 0,
    OUT_MARK_REJECTED = 1,
    OUT_MARK_MISSING = 2, /**< The export code page lacks the character. */
    OUT_MARK_SUSPECT_WORD_START = 3,
    OUT_MARK_SUSPECT_WORD_END = 4,
    OUT_MARK_LINE_START = 5,
    OUT_MARK_LINE_END = 6,
    OUT_MARK_ROW_START = 7,
    OUT_MARK_ROW_END = 8,
    OUT_MARK_PARAGRAPH_START = 9,
    OUT_MARK_PARAGRAPH_END = 10,
    OUT_MARK_ZONE_START = 11,
    OUT_MARK_ZONE_END = 12,
    OUT_MARK_PAGE_START = 13,
    OUT_MARK_PAGE_END = 14,
    OUT_MARK_COUNT = 15
} OUTMARKTEXT;

/** Colours and texts that are added to the document at doubtful characters and at the seams of its structure. */
typedef struct OUTMARK {
    BYTE Col_SuspCharacter;
    BYTE Col_RejectionSymbol;
    BYTE Col_MissingSymbol;
    BYTE Col_SuspWord;
    /** UTF-16, cut to 127 units. Null gives no text and leaves an earlier one in force; an empty text removes it. */
    const WCHAR* Texts[OUT_MARK_COUNT];
} OUTMARK;

/** Values of OUTPUTCONVERTERINFO::tableKind. */
enum {
    OUT_KIND_PLAIN_TEXT = 0,
    OUT_KIND_WORD_PROCESSOR = 1,
    OUT_KIND_WORD_PROCESSOR_WITH_TABLES = 2,
    OUT_KIND_SPREADSHEET = 3
};

/** Values of OUTPUTCONVERTERINFO::codePageKind. A conversion to a special format selects the code page itself. */
enum { OUT_CODEPAGE_ANY = 0, OUT_CODEPAGE_SPECIAL = 1, OUT_CODEPAGE_DOS = 2, OUT_CODEPAGE_WINDOWS = 3 };

/** The texts are valid until the next request. */
typedef struct OUTPUTCONVERTERINFO {
    const char* name;
    const char* module; /**< The file name of the converter module. */
    const char* extension;
    int32_t reserved; /**< Not filled. */
    int32_t tableKind;
    int32_t codePageKind;
} OUTPUTCONVERTERINFO;

typedef struct TXTCONVERT {
    const char* ATMName; /**< The text-model file; for ICFConvert, the intermediate document. */
    const char* DocName;
    WCHAR SusChar; /**< Only handed on to the converter. */
} TXTCONVERT;

TAV_BEGIN_C

/* ---- Start and stop ---- */

/** The version, TAV_VERSION. */
TAV_API int TxtGetVer(void);

/** Learns the installed formats, selects the first and sets OL_FULL_FORMAT. The callback, which may be null, receives
 * the progress of conversions. TAV_ERR_TXT_NO_MORE_FORMATS when no converter is installed; TAV_ERR_FILE_NOT_FOUND,
 * with the two folders in the text of the last error, when the list below can be kept neither in the home folder nor
 * in the user's data folder.
 *
 * What the modules offer is kept in "CONVLIST.TXT": delete that file after adding or removing a converter. */
TAV_API tagTAVERR TxtInit(LPCALLBACKFN callback);
/** TxtQuit, then TxtInit with the same callback. */
TAV_API tagTAVERR TxtReset(void);
TAV_API tagTAVERR TxtQuit(void);

/* ---- Formats. A name that fills the caller's buffer is not terminated. ---- */

/** The name must match exactly; TAV_ERR_TXT_ARGUMENT when no installed format has it. */
TAV_API tagTAVERR TxtSetTextformat(const char* name);
TAV_API tagTAVERR TxtGetTextformat(char* name, int size);

/** The installed formats in turn, then TAV_ERR_TXT_NO_MORE_FORMATS. */
TAV_API tagTAVERR TxtGetfirstTextformat(char* name, int size);
TAV_API tagTAVERR TxtGetnextTextformat(char* name, int size);

TAV_API tagTAVERR TxtGetTextformatinfo(const char* name, OUTPUTCONVERTERINFO* info);

/** Hides a built-in format, named without regard to case, until the next TxtInit. 1 when there is one, else 0. */
TAV_API BOOL DisableFilter(const char* name);

/* ---- Output parameters ---- */

/** Fills the document, paragraph and character parameters with the preset of a level. */
TAV_API tagTAVERR TxtSetoutputLevel(OUTPUTLEVEL level);
TAV_API tagTAVERR TxtGetoutputLevel(OUTPUTLEVEL* level);

/** Each record may be null. Names and texts are copied; mark texts are dropped when the current format takes none. */
TAV_API tagTAVERR TxtSetoutputParameters(const OUTDOCUMENT* document, const OUTPARAGRAPH* paragraph,
                                         const OUTCHARACTER* character, const OUTMARK* mark);
/** Each record may be null. The names and texts stay the library's. */
TAV_API tagTAVERR TxtGetoutputParameters(OUTDOCUMENT* document, OUTPARAGRAPH* paragraph, OUTCHARACTER* character,
                                         OUTMARK* mark);

/* ---- Conversion ---- */

/** Writes the text model as a document of the current format, in place of any file of that name. */
TAV_API tagTAVERR TxtConvert(const TXTCONVERT* job);

/** The same from an intermediate document, which is deleted. TAV_ERR_TXT_ARGUMENT for a format whose converter reads
 * the text model itself. */
TAV_API tagTAVERR ICFConvert(const TXTCONVERT* job);

TAV_END_C

#endif

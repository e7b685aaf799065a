/* The record of one recognised character. A page's letters lie in one array, in reading order. Blanks and line ends
 * have no records of their own: they are a count and a flag on the letters around them. */
#ifndef TAV_LETTER_H
#define TAV_LETTER_H

#include <tav/charcode.h>
#include <tav/types.h>

/** Bits of tagLETTER::layout. */
enum {
    TAV_LETTER_LINE_END = 0x01,
    TAV_LETTER_PARAGRAPH_END = 0x02,
    TAV_LETTER_WORD_END = 0x04,
    TAV_LETTER_ZONE_END = 0x08,
    TAV_LETTER_PAGE_END = 0x10,
    TAV_LETTER_CELL_END = 0x20,
    TAV_LETTER_LEADER_MASK = 0xC0, /**< The kind of leader before the letter, 0 for none. */
    TAV_LETTER_LEADER_SHIFT = 6
};

/** Bits of tagLETTER::style. */
enum {
    TAV_STYLE_SUBSCRIPT = 0x01,
    TAV_STYLE_ITALIC = 0x02,
    TAV_STYLE_SUPERSCRIPT = 0x04,
    TAV_STYLE_BOLD = 0x08,
    TAV_STYLE_SANS_SERIF = 0x10,
    TAV_STYLE_SERIF = 0x20,
    TAV_STYLE_PROPORTIONAL = 0x40,
    TAV_STYLE_UNDERLINE = 0x80,
    TAV_STYLE_FONT_CLASS_MASK = TAV_STYLE_SANS_SERIF | TAV_STYLE_SERIF | TAV_STYLE_PROPORTIONAL
};

/** Bits of tagLETTER::marks. */
enum {
    TAV_MARK_OUTSIDE_FILTER = 0x01, /**< The zone's character set does not hold the character. */
    TAV_MARK_SHARES_BOX = 0x01,     /**< In a PDF text layer instead: the first of several letters in one box. */
    TAV_MARK_ENGINE_HINT = 0x02,    /**< Set by an engine and carried through the vote. */
    TAV_MARK_DROP_CAP = 0x04,
    TAV_MARK_RAISED_INITIAL = 0x08,
    TAV_MARK_VOTED_HINT = 0x40, /**< The vote's copy of TAV_MARK_ENGINE_HINT. */
    TAV_MARK_CHANGED_BY_VOTE = 0x80
};

/** Bits of tagLETTER::doubt. */
enum {
    TAV_DOUBT_UNCERTAINTY_MASK = 0x7F,  /**< 0 is certain; higher is worse. */
    TAV_DOUBT_SUSPICIOUS_LETTER = 0x40, /**< The top bit of the uncertainty. */
    TAV_DOUBT_SUSPECT_WORD = 0x80       /**< Spelling or the vote rejects the letter's word. */
};

/** Bits of tagLETTER::extra in the text model. */
enum { TAV_EXTRA_ALIGNMENT_MASK = 0x03, TAV_EXTRA_SECOND_BOLD = 0x04 };

/** The bits and fields of tagLETTER::info. A field is (info >> its SHIFT) & its MAX. */
enum {
    TAV_INFO_ENGINE_BITS = 0x0F, /**< For the engine's own use. */
    TAV_INFO_UNCERTAIN = 0x80,   /**< The engine is unsure of the letter. */
    TAV_INFO_CHANGED_BY_SPELLING = 0x100,
    TAV_INFO_WORD_IN_DOUBT = 0x200, /**< A letter of the word carries one of the two bits above. */
    TAV_INFO_FILLING_METHOD_SHIFT = 10,
    TAV_INFO_FILLING_METHOD_MAX = 31,
    TAV_INFO_LANGUAGE_SHIFT = 16, /**< The language + 1; 0 when there is none or it does not fit. */
    TAV_INFO_LANGUAGE_MAX = 63,
    TAV_INFO_ENGINE_SHIFT = 22, /**< The recognition module; 15 for a plug-in. */
    TAV_INFO_ENGINE_MAX = 31,
    TAV_INFO_ROW_LINE_SHIFT = 27, /**< The number of the letter's line within its table row. */
    TAV_INFO_ROW_LINE_MAX = 31
};

/** In tagLETTER::language and secondLanguage. */
enum { TAV_LETTER_NO_LANGUAGE = -1 };

/* Letter files and text-model files hold these 36 bytes as they stand. */
#pragma pack(push, 2)
typedef struct tagLETTER {
    WORD left; /**< The box, in pixels of the image. */
    WORD top;
    WORD width;
    WORD height;
    int16_t baseline; /**< How far the baseline lies below the top. */
    BYTE spaces;      /**< The number of blanks before the letter. */
    BYTE extra;       /**< TAV_EXTRA_ bits in the text model; after a vote, the strength of the word break. */
    WCHAR code;       /**< The internal character code. */
    /** Other readings, 0 for none. A barcode has its type in the first; a letter of a PDF text layer has its Unicode
     *  value in the first and the PDF's own code in the second. */
    WCHAR alternatives[2];
    WORD zone;  /**< The index of the letter's zone. */
    WORD cell;  /**< The index of its cell in a table zone. */
    DWORD info; /**< TAV_INFO_ bits and fields. Not aligned: take no pointer or reference to it. */
    BYTE weight;
    BYTE marks; /**< TAV_MARK_ bits. */
    BYTE doubt; /**< TAV_DOUBT_ bits. */
    BYTE style; /**< TAV_STYLE_ bits. */
    BYTE pointSize;
    BYTE layout;      /**< TAV_LETTER_ bits. */
    int16_t language; /**< A tagLANGUAGES value. */
    int16_t secondLanguage;
} tagLETTER;
#pragma pack(pop)

#endif

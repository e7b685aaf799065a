/* The public record of a zone: a rectangle of the page, with what it holds and how it is to be read. */
#ifndef TAV_ZONE_H
#define TAV_ZONE_H

#include <tav/types.h>

/** The kind of print in a zone. */
typedef enum tagFILLINGMETHOD TAV_ENUM_BASE {
    FM_DEFAULT = 0, /**< The default filling method; when that is FM_DEFAULT too, the kind is detected. */
    FM_MACHINE_PRINT = 1,
    FM_DOT_MATRIX_9 = 2,
    FM_BARCODE = 3,
    FM_OMR = 4, /**< Boxes that are ticked or left empty. */
    FM_HANDPRINT = 5,
    FM_BRAILLE = 6,
    FM_DOT_MATRIX_24 = 7,
    FM_OCRA = 8,
    FM_OCRB = 9,
    FM_MICR = 10,
    FM_BARCODE_2D = 11,
    FM_MATRIX_FONT_1 = 12, /**< This and the next are fixed fonts that only matrix matching reads. */
    FM_MATRIX_FONT_2 = 13,
    FM_ASIAN = 14,
    FM_NONE = 15, /**< Nothing to read, as in a picture. */
    FM_COUNT = 16 /**< Also ends an enumeration of filling methods. */
} tagFILLINGMETHOD;

/** The engine that reads a zone. */
typedef enum tagRECOGNITIONMODULE TAV_ENUM_BASE {
    RM_AUTO = 0, /**< Chosen from the filling method. */
    RM_KUMBO = 1,
    RM_CORE = 2,
    RM_DOT_MATRIX = 3,
    RM_BARCODE = 4,
    RM_OMR = 5,
    RM_HANDPRINT = 6,
    RM_HANDPRINT_2 = 7,
    RM_BRAILLE = 8,
    RM_MATRIX = 9,
    RM_BARCODE_2D = 10,
    RM_VOTE_2 = 11, /**< The vote of two engines. */
    RM_KELVEX = 12,
    RM_VOTE_3 = 13, /**< The vote of three engines. */
    RM_ASIAN = 14,
    RM_NONE = 15, /**< The zone is not read. Also ends an enumeration of engines. */
    RM_FIRST_PLUG_IN = 1000
} tagRECOGNITIONMODULE;

/** The classes of characters that may occur in a zone; any combination of the single bits. */
typedef enum tagCHR_FILTER TAV_ENUM_BASE {
    FILTER_DEFAULT = 0, /**< The default filter. */
    FILTER_DIGITS = 1,
    FILTER_UPPERCASE = 2,
    FILTER_LOWERCASE = 4,
    FILTER_PUNCTUATION = 8,
    FILTER_OTHER = 16,
    FILTER_PLUS = 32, /**< The characters that the client has listed. */
    FILTER_LETTERS = FILTER_UPPERCASE | FILTER_LOWERCASE,
    FILTER_ALL = 31,
    FILTER_NUMBERS_PLUS = FILTER_DIGITS | FILTER_PLUS,
    FILTER_LIMIT = 64 /**< Valid filters lie below this. */
} tagCHR_FILTER;

/** The values of tagZONE::type. */
enum {
    ZONE_TYPE_TEXT_PIECE = '0', /**< Text that page decomposition joined to no other. */
    ZONE_TYPE_TEXT = '1',       /**< The default. */
    ZONE_TYPE_COLUMN_TEXT = 'h',
    ZONE_TYPE_SPANNING_TEXT = 'k', /**< Text across columns; made by page decomposition only. */
    ZONE_TYPE_CAPTION = 'c',
    ZONE_TYPE_TABLE = 't',
    ZONE_TYPE_GRAPHICS = 'g',
    ZONE_TYPE_LARGE_GRAPHICS = 'G',
    ZONE_TYPE_IGNORED = 'i',
    /* Further kinds of text that clients, zone files and outside zoning engines may name. */
    ZONE_TYPE_TEXT_C = 'C',
    ZONE_TYPE_TEXT_E = 'E',
    ZONE_TYPE_TEXT_F = 'F',
    ZONE_TYPE_TEXT_H = 'H',
    ZONE_TYPE_TEXT_O = 'O'
};

/** Bits of tagZONE::reserved: how a zone is spell-checked after recognition. */
enum {
    ZONE_SPELL_CHECK = 0x01,
    ZONE_SPELL_CORRECT = 0x02,
    ZONE_SPELL_SUSPECTS_ONLY = 0x04 /**< Only words that are suspect already; set for voted zones. */
};

/** Bits of tagZONE::chk_control. */
enum {
    CHK_NO_LANGUAGE_DICT = 0x001,
    CHK_NO_USER_DICT = 0x002,
    CHK_NO_CALLBACK = 0x004,
    CHK_NO_EXTENSION_DICT = 0x008,
    CHK_DROP_BLANKS = 0x010,
    CHK_SECTION_FLAG = 0x020, /**< Handed to the section of the user dictionary with every check. */
    CHK_NO_CORRECTION = 0x080,
    CHK_KEEP_PUNCTUATION = 0x100, /**< Punctuation at the ends of a word belongs to it. */
    CHK_CORRECT_CAPITALISED = 0x200,
    /* Written by the library: what the last check of a word asked. */
    CHK_LANGUAGE_DICT_USED = 0x10000,
    CHK_USER_DICT_USED = 0x20000,
    CHK_CALLBACK_USED = 0x40000,
    CHK_EXTENSION_DICT_USED = 0x80000
};

/** The verdict on a word. */
typedef enum tagCHECKWORDRETURNCODE TAV_ENUM_BASE {
    CW_NO_OPINION = -1, /**< From a callback only. */
    CW_REJECTED = 0,
    CW_NOT_FOUND = 1,
    CW_NOT_CHECKED = 2,  /**< Nothing could decide. */
    CW_FOUND = 3,        /**< In a dictionary, or matched by a pattern. */
    CW_FOUND_EXACTLY = 4 /**< As a word of a user dictionary. */
} tagCHECKWORDRETURNCODE;

/** A client's judge of the words of a zone. */
typedef DWORD (*CHECKFN)(int zone, const WCHAR* word, tagCHECKWORDRETURNCODE* verdict);
/** How it is called when the zone has callback data. */
typedef DWORD (*CHECKFN2)(int zone, const WCHAR* word, tagCHECKWORDRETURNCODE* verdict, DWORD callbackData);

/** The longest name of a section of the user dictionary. */
enum { TAV_SECTION_NAME_MAX = 16 };

typedef struct tagZONE {
    RECT rect;
    int32_t seq; /**< The place in the reading order. Zones with one number form one logical zone. */
    tagFILLINGMETHOD fm;
    tagRECOGNITIONMODULE rm;
    tagCHR_FILTER filter;
    char type;         /**< A ZONE_TYPE_ value. */
    char reserved;     /**< ZONE_SPELL_ bits. */
    DWORD userdata;    /**< The client's own. */
    DWORD chk_control; /**< CHK_ bits. */
    CHECKFN chk_fn;    /**< May be null. */
    /** The section of the user dictionary to use. The last byte is spare: it ends a name that is one too long. */
    char chk_sect[TAV_SECTION_NAME_MAX + 2];
} tagZONE;

#endif

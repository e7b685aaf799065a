/* The 119 languages that the system knows. <tav/charset.h> enables them for recognition. */
#ifndef TAV_LANGUAGES_H
#define TAV_LANGUAGES_H

#include <tav/charcode.h>

TAV_BEGIN_C

/** Letters and settings files store these numbers. An array of language flags has LANG_COUNT entries; 1 selects. */
typedef enum tagLANGUAGES TAV_ENUM_BASE {
    LANG_INDEPENDENT = -3, /**< In a word check: only the dictionaries that belong to no language. */
    LANG_ANY = -2,         /**< Whichever language fits. */
    LANG_NONE = -1,
    LANG_ENGLISH = 0,
    LANG_GERMAN = 1,
    LANG_FRENCH = 2,
    LANG_DUTCH = 3,
    LANG_NORWEGIAN = 4,
    LANG_SWEDISH = 5,
    LANG_FINNISH = 6,
    LANG_DANISH = 7,
    LANG_ICELANDIC = 8,
    LANG_PORTUGUESE = 9,
    LANG_SPANISH = 10,
    LANG_CATALAN = 11,
    LANG_GALICIAN = 12,
    LANG_ITALIAN = 13,
    LANG_MALTESE = 14,
    LANG_GREEK = 15,
    LANG_POLISH = 16,
    LANG_CZECH = 17,
    LANG_SLOVAK = 18,
    LANG_HUNGARIAN = 19,
    LANG_SLOVENIAN = 20,
    LANG_CROATIAN = 21,
    LANG_ROMANIAN = 22,
    LANG_ALBANIAN = 23,
    LANG_TURKISH = 24,
    LANG_ESTONIAN = 25,
    LANG_LATVIAN = 26,
    LANG_LITHUANIAN = 27,
    LANG_ESPERANTO = 28,
    LANG_SERBIAN_LATIN = 29,
    LANG_SERBIAN = 30,
    LANG_MACEDONIAN = 31,
    LANG_MOLDAVIAN = 32,
    LANG_BULGARIAN = 33,
    LANG_BYELORUSSIAN = 34,
    LANG_UKRAINIAN = 35,
    LANG_RUSSIAN = 36,
    LANG_AFRIKAANS = 37,
    LANG_AYMARA = 38,
    LANG_BASQUE = 39,
    LANG_BEMBA = 40,
    LANG_BLACKFOOT = 41,
    LANG_BRETON = 42,
    LANG_BRAZILIAN = 43,
    LANG_BUGOTU = 44,
    LANG_CHAMORRO = 45,
    LANG_CHECHEN = 46,
    LANG_TSWANA = 47,
    LANG_CORSICAN = 48,
    LANG_CROW = 49,
    LANG_ESKIMO = 50,
    LANG_FAROESE = 51,
    LANG_FIJIAN = 52,
    LANG_FRISIAN = 53,
    LANG_FRIULIAN = 54,
    LANG_GAELIC_IRISH = 55,
    LANG_GAELIC_SCOTTISH = 56,
    LANG_GANDA = 57,
    LANG_GUARANI = 58,
    LANG_HANI = 59,
    LANG_HAWAIIAN = 60,
    LANG_IDO = 61,
    LANG_INDONESIAN = 62,
    LANG_INTERLINGUA = 63,
    LANG_KABARDIAN = 64,
    LANG_KASUB = 65,
    LANG_KAWA = 66,
    LANG_KIKUYU = 67,
    LANG_KONGO = 68,
    LANG_KPELLE = 69,
    LANG_KURDISH = 70,
    LANG_LATIN = 71,
    LANG_LUBA = 72,
    LANG_LUXEMBOURGIAN = 73,
    LANG_MALAGASY = 74,
    LANG_MALAY = 75,
    LANG_MALINKE = 76,
    LANG_MAORI = 77,
    LANG_MAYAN = 78,
    LANG_MIAO = 79,
    LANG_MINANKABAW = 80,
    LANG_MOHAWK = 81,
    LANG_NAHUATL = 82,
    LANG_NYANJA = 83,
    LANG_OCCIDENTAL = 84,
    LANG_OJIBWAY = 85,
    LANG_PAPIAMENTO = 86,
    LANG_PIDGIN_ENGLISH = 87,
    LANG_PROVENCAL = 88,
    LANG_QUECHUA = 89,
    LANG_RHAETIC = 90,
    LANG_ROMANY = 91,
    LANG_RUANDA = 92,
    LANG_RUNDI = 93,
    LANG_SAMOAN = 94,
    LANG_SARDINIAN = 95,
    LANG_SHONA = 96,
    LANG_SIOUX = 97,
    LANG_SAMI = 98,
    LANG_SAMI_LULE = 99,
    LANG_SAMI_NORTHERN = 100,
    LANG_SAMI_SOUTHERN = 101,
    LANG_SOMALI = 102,
    LANG_SOTHO = 103,
    LANG_SUNDANESE = 104,
    LANG_SWAHILI = 105,
    LANG_SWAZI = 106,
    LANG_TAGALOG = 107,
    LANG_TAHITIAN = 108,
    LANG_TINPO = 109,
    LANG_TONGAN = 110,
    LANG_TUN = 111,
    LANG_VISAYAN = 112,
    LANG_WELSH = 113,
    LANG_SORBIAN = 114,
    LANG_WOLOF = 115,
    LANG_XHOSA = 116,
    LANG_ZAPOTEC = 117,
    LANG_ZULU = 118,
    LANG_COUNT = 119 /**< Also the answer of a recommendation that finds no language. */
} tagLANGUAGES;

/** Where a language is at home. */
enum {
    LANG_REGION_EUROPE = 1,
    LANG_REGION_ASIA = 2,
    LANG_REGION_AFRICA = 4,
    LANG_REGION_OCEANIA = 8,
    LANG_REGION_LATIN_AMERICA = 16,
    LANG_REGION_NORTH_AMERICA = 32,
    LANG_REGION_INTERNATIONAL = 64,
    LANG_REGION_ALL = 127
};

/** One language. The strings last as long as the library. */
typedef struct LANGUAGEINFO {
    const WCHAR* letters;          /**< Internal codes of the letters beyond the basic ones of its script. */
    const WCHAR* financialLetters; /**< Internal codes used in its currency abbreviations, or null. */
    int32_t script;                /**< CHR_GROUP_LATIN, CHR_GROUP_GREEK or CHR_GROUP_CYRILLIC. */
    int32_t regions;
    int32_t identifier; /**< The Windows language identifier; that of English where there is none. */
    const char* name;
    int32_t moduleMask; /**< Bit m: recognition module m reads the language. */
    const char* code;   /**< Three letters. */
} LANGUAGEINFO;

TAV_API tagTAVERR ChrGetAvailableLanguages(int32_t flags[LANG_COUNT]);
TAV_API tagTAVERR ChrGetLanguageInfo(int language, LANGUAGEINFO* info);

/** Flags the languages that meet all criteria. A null or empty string, script 0 and identifier 0 accept every
 *  language, but `regions` must be LANG_REGION_ALL to do so. Name and code ignore case; `unused` is ignored. */
TAV_API tagTAVERR ChrSelectLanguages(const WCHAR* letters, const WCHAR* financialLetters, int script, int regions,
                                     int identifier, const char* name, int unused, const char* code,
                                     int32_t flags[LANG_COUNT]);

/** Of the languages with a positive score, the first that lacks the fewest characters of `reference`, or LANG_COUNT. */
TAV_API tagLANGUAGES ChrRecommendLanguageKvx(int reference, const int32_t scores[LANG_COUNT]);

/** Lists the letters of a language that have the base of `code`, the most similar accent first. `size` is in bytes. */
TAV_API tagTAVERR ChrCollectSimilarAccents(int language, WCHAR code, int size, WCHAR* codes);

TAV_END_C

#endif

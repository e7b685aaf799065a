#include "languages.h"

#include <stddef.h>
#include <string.h>
#include <tav/engine_module.h>
#include <tav/tav.h>
#include <unistd.h>

/* Names that users type besides the library's own name and code: the ISO codes where they differ from that code, the
 * usual English name where the library's is another, and the language's name for itself, also without its marks. */
static const struct {
    int language;
    const char* names;
} kOtherNames[] = {
    {LANG_ENGLISH, "en"},
    {LANG_GERMAN, "deu de Deutsch"},
    {LANG_FRENCH, "fra fr Français Francais"},
    {LANG_DUTCH, "nld nl Nederlands"},
    {LANG_NORWEGIAN, "no nb nob Norsk Bokmål Bokmal"},
    {LANG_SWEDISH, "sv Svenska"},
    {LANG_FINNISH, "fi Suomi"},
    {LANG_DANISH, "da Dansk"},
    {LANG_ICELANDIC, "isl is Íslenska Islenska"},
    {LANG_PORTUGUESE, "pt Português Portugues"},
    {LANG_SPANISH, "es Español Espanol Castellano"},
    {LANG_CATALAN, "ca Català Catala"},
    {LANG_GALICIAN, "glg gl Galego"},
    {LANG_ITALIAN, "it Italiano"},
    {LANG_MALTESE, "mlt mt Malti"},
    {LANG_GREEK, "ell el Ελληνικά"},
    {LANG_POLISH, "pl Polski"},
    {LANG_CZECH, "ces cze cs Čeština Cestina"},
    {LANG_SLOVAK, "slo sk Slovenčina Slovencina"},
    {LANG_HUNGARIAN, "hu Magyar"},
    {LANG_SLOVENIAN, "slv sl Slovene Slovenščina Slovenscina"},
    {LANG_CROATIAN, "hrv hr Hrvatski"},
    {LANG_ROMANIAN, "ron rum ro Română Romana"},
    {LANG_ALBANIAN, "sqi sq Shqip"},
    {LANG_TURKISH, "tr Türkçe Turkce"},
    {LANG_ESTONIAN, "et Eesti"},
    {LANG_LATVIAN, "lav lv Latviešu Latviesu"},
    {LANG_LITHUANIAN, "lt Lietuvių Lietuviu"},
    {LANG_ESPERANTO, "epo eo"},
    {LANG_SERBIAN_LATIN, "srp_latn Srpski"},
    {LANG_SERBIAN, "srp sr Српски"},
    {LANG_MACEDONIAN, "mkd mk Македонски"},
    {LANG_MOLDAVIAN, "mo Moldovan"},
    {LANG_BULGARIAN, "bg Български"},
    {LANG_BYELORUSSIAN, "be Belarusian Беларуская"},
    {LANG_UKRAINIAN, "uk Українська"},
    {LANG_RUSSIAN, "ru Русский"},
    {LANG_AFRIKAANS, "af"},
    {LANG_AYMARA, "ay"},
    {LANG_BASQUE, "eus baq eu Euskara"},
    {LANG_BRETON, "br Brezhoneg"},
    {LANG_BRAZILIAN, "pt_BR pt-BR"},
    {LANG_CHECHEN, "ce Нохчийн"},
    {LANG_TSWANA, "tsn tn Tswana Setswana"},
    {LANG_CORSICAN, "cos co Corsu"},
    {LANG_FAROESE, "fao fo Føroyskt Foroyskt"},
    {LANG_FIJIAN, "fj"},
    {LANG_FRISIAN, "fry fy Frysk"},
    {LANG_FRIULIAN, "fur Furlan"},
    {LANG_GAELIC_IRISH, "gle ga Irish Gaeilge"},
    {LANG_GAELIC_SCOTTISH, "gla gd Gàidhlig Gaidhlig"},
    {LANG_GANDA, "lug lg Ganda Luganda"},
    {LANG_GUARANI, "grn gn"},
    {LANG_IDO, "io"},
    {LANG_INDONESIAN, "id"},
    {LANG_INTERLINGUA, "ina ia"},
    {LANG_KABARDIAN, "kbd"},
    {LANG_KASUB, "csb Kashubian Kaszëbsczi"},
    {LANG_KIKUYU, "ki"},
    {LANG_KONGO, "kg"},
    {LANG_KURDISH, "kmr ku Kurdî Kurdi Kurmanji"},
    {LANG_LATIN, "la Latina"},
    {LANG_LUXEMBOURGIAN, "ltz lb Luxembourgish Lëtzebuergesch Letzebuergesch"},
    {LANG_MALAGASY, "mg"},
    {LANG_MALAY, "msa ms Melayu"},
    {LANG_MAORI, "mri mi Māori"},
    {LANG_MINANKABAW, "Minangkabau"},
    {LANG_NYANJA, "ny Chichewa"},
    {LANG_OCCIDENTAL, "ile ie Interlingue"},
    {LANG_OJIBWAY, "oj Ojibwe"},
    {LANG_PROVENCAL, "oci oc Occitan Provençal"},
    {LANG_QUECHUA, "qu Runasimi"},
    {LANG_RHAETIC, "roh rm Romansh Rumantsch"},
    {LANG_ROMANY, "Romani"},
    {LANG_RUANDA, "kin rw Kinyarwanda"},
    {LANG_RUNDI, "rn Kirundi"},
    {LANG_SAMOAN, "smo sm"},
    {LANG_SARDINIAN, "srd sc Sardu"},
    {LANG_SHONA, "sna sn"},
    {LANG_SAMI_LULE, "smj"},
    {LANG_SAMI_NORTHERN, "sme se"},
    {LANG_SAMI_SOUTHERN, "sma"},
    {LANG_SOMALI, "so"},
    {LANG_SOTHO, "st Sesotho"},
    {LANG_SUNDANESE, "su"},
    {LANG_SWAHILI, "sw Kiswahili"},
    {LANG_SWAZI, "ssw ss Swati"},
    {LANG_TAGALOG, "tgl tl fil Filipino"},
    {LANG_TAHITIAN, "ty"},
    {LANG_TONGAN, "to"},
    {LANG_WELSH, "cym cy Cymraeg"},
    {LANG_SORBIAN, "Sorbian"},
    {LANG_WOLOF, "wo"},
    {LANG_XHOSA, "xh isiXhosa"},
    {LANG_ZULU, "zu isiZulu"},
};

enum { kLineWidth = 100 };

static const char* OtherNames(int language) {
    for (size_t i = 0; i < sizeof kOtherNames / sizeof *kOtherNames; ++i) {
        if (kOtherNames[i].language == language) return kOtherNames[i].names;
    }
    return "";
}

enum { kLongestName = 64 };

/* The lead bytes of UTF-8 characters of two, three and four bytes, and the bytes that continue a character, which
 * carry six bits each. The bits of a lead byte under its mark of length are those of the character. */
enum { kLeadOfTwo = 0xC0, kLeadOfThree = 0xE0, kLeadOfFour = 0xF0, kContinuation = 0x80, kSixBits = 0x3F };

static int ContinuesCharacter(unsigned char byte) { return (byte & ~kSixBits) == kContinuation; }

/* The next character of UTF-8 text that ends at `end`, moving the text on. A byte that begins no character of two or
 * three bytes stands for itself: names are compared, never decoded for display. */
static unsigned NextCharacter(const char** text, const char* end) {
    const unsigned char* at = (const unsigned char*)*text;
    const ptrdiff_t left = end - *text;
    unsigned character = *at;
    int length = 1;
    if (character >= kLeadOfTwo && character < kLeadOfThree && left >= 2 && ContinuesCharacter(at[1])) {
        character = (character & ~kLeadOfThree) << 6 | (at[1] & kSixBits);
        length = 2;
    } else if (character >= kLeadOfThree && character < kLeadOfFour && left >= 3 && ContinuesCharacter(at[1]) &&
               ContinuesCharacter(at[2])) {
        character = (character & ~kLeadOfFour) << 12 | (at[1] & kSixBits) << 6 | (at[2] & kSixBits);
        length = 3;
    }
    *text += length;
    return character;
}

/* The lower case of a character, from the library's table of characters, which holds the letters of all the languages
 * that it reads, Latin, Greek and Cyrillic; the locale plays no part. Beyond ASCII the library must be started. */
static unsigned LowerCase(unsigned character) {
    if (character < 0x80) return character >= 'A' && character <= 'Z' ? character + ('a' - 'A') : character;
    WCHAR lower = (WCHAR)character;
    return character <= 0xFFFF && ChrUConv2Lower(&lower) == TAV_OK ? lower : character;
}

/* The lower-case characters of `length` bytes of a name; gives their number, at most kLongestName. */
static int LowerCharacters(const char* name, size_t length, unsigned characters[kLongestName]) {
    int count = 0;
    for (const char *at = name, *end = name + length; at < end && count < kLongestName;) {
        characters[count++] = LowerCase(NextCharacter(&at, end));
    }
    return count;
}

/* Whether `name` is `length` bytes of `other`, in any case. */
static int SameName(const char* name, const char* other, size_t length) {
    unsigned first[kLongestName], second[kLongestName];
    const int count = LowerCharacters(name, strlen(name), first);
    return count == LowerCharacters(other, length, second) && memcmp(first, second, count * sizeof *first) == 0;
}

/* Whether `name` is one of the names in the list, which are parted by blanks. */
static int IsAmong(const char* name, const char* names) {
    for (const char* start = names; *start;) {
        const size_t each = strcspn(start, " ");
        if (SameName(name, start, each)) return 1;
        start += each + (start[each] == ' ');
    }
    return 0;
}

/* Starts the library for its table of characters when `name` goes beyond ASCII and the library is not running yet.
 * Gives whether it did, and so must quit it again. */
static int StartForCase(const char* name) {
    for (const char* at = name; *at; ++at) {
        if ((unsigned char)*at >= 0x80) {
            const tagTAVERR started = TavInit(0);
            return started == TAV_OK || started == API_INIT_WARN;
        }
    }
    return 0;
}

static int FindLanguage(const char* name) {
    LANGUAGEINFO info;
    for (int language = 0; language < LANG_COUNT; ++language) {
        if (ChrGetLanguageInfo(language, &info) != TAV_OK) break;
        if (SameName(name, info.name, strlen(info.name)) || SameName(name, info.code, strlen(info.code))) {
            return language;
        }
    }
    /* The library's names and codes first: its code of Latvian is the ISO code of Latin. */
    for (int language = 0; language < LANG_COUNT; ++language) {
        if (IsAmong(name, OtherNames(language))) return language;
    }
    return LANG_COUNT;
}

int LanguageNamed(const char* name) {
    const int started = StartForCase(name);
    const int language = FindLanguage(name);
    if (started) TavQuit();
    return language;
}

/* The number of characters to insert, remove or replace to make one name of the other. */
static int Distance(const unsigned* first, int firstCount, const unsigned* second, int secondCount) {
    int row[kLongestName + 1];
    for (int j = 0; j <= secondCount; ++j) row[j] = j;
    for (int i = 1; i <= firstCount; ++i) {
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= secondCount; ++j) {
            const int above = row[j];
            const int replaced = diagonal + (first[i - 1] != second[j - 1]);
            const int shorter = (above < row[j - 1] ? above : row[j - 1]) + 1;
            row[j] = replaced < shorter ? replaced : shorter;
            diagonal = above;
        }
    }
    return row[secondCount];
}

/* The names of a language, the library's name and code first, each in turn given to `visit` with its length. */
static void ForEachName(int language, void (*visit)(void* context, int language, const char* name, size_t length),
                        void* context) {
    LANGUAGEINFO info;
    if (ChrGetLanguageInfo(language, &info) != TAV_OK) return;
    visit(context, language, info.name, strlen(info.name));
    visit(context, language, info.code, strlen(info.code));
    for (const char* start = OtherNames(language); *start;) {
        const size_t each = strcspn(start, " ");
        visit(context, language, start, each);
        start += each + (start[each] == ' ');
    }
}

enum { kMostSuggestions = 3 };

typedef struct Suggestions {
    unsigned wanted[kLongestName];
    int wantedCount;
    int best; /* the smallest distance so far */
    int count;
    int languages[kMostSuggestions];            /* one name for each language */
    char names[kMostSuggestions][kLongestName]; /* as the list gives them */
} Suggestions;

static void Consider(void* context, int language, const char* name, size_t length) {
    Suggestions* found = context;
    unsigned characters[kLongestName];
    const int count = LowerCharacters(name, length, characters);
    const int distance = Distance(found->wanted, found->wantedCount, characters, count);
    if (distance > found->best || length >= kLongestName) return;
    if (distance < found->best) found->count = 0;
    found->best = distance;
    for (int i = 0; i < found->count; ++i) {
        if (found->languages[i] == language) return;
    }
    if (found->count == kMostSuggestions) return;
    found->languages[found->count] = language;
    memcpy(found->names[found->count], name, length);
    found->names[found->count][length] = '\0';
    ++found->count;
}

void PrintClosestLanguages(FILE* out, const char* name) {
    if (strlen(name) >= kLongestName) return;
    const int started = StartForCase(name);
    Suggestions found = {.count = 0};
    found.wantedCount = LowerCharacters(name, strlen(name), found.wanted);
    /* A name that is wrong in more than a third of its letters is no slip of the keys; nor is a code of two. */
    found.best = found.wantedCount / 3;
    for (int language = 0; found.best > 0 && language < LANG_COUNT; ++language) ForEachName(language, Consider, &found);
    if (started) TavQuit();
    if (found.count == 0) return;
    fputs(found.count == 1 ? "; the closest name is " : "; the closest names are ", out);
    for (int i = 0; i < found.count; ++i) {
        fprintf(out, "%s%s", i == 0 ? "" : i + 1 < found.count ? ", " : " and ", found.names[i]);
    }
}

/* The states of CoreGetModelLanguages, and whether they could be had: all CORE_MODEL_MISSING without the engine, whose
 * file and folder are then in `missing`. */
static int ModelStates(int32_t states[LANG_COUNT], char* missing, size_t size) {
    memset(states, 0, sizeof(int32_t) * LANG_COUNT);
    const tagTAVERR started = TavInit(0);
    HDYNMODULE core = 0;
    int known = 0;
    if ((started == TAV_OK || started == API_INIT_WARN) && TavLoadModule("ZAN.DLL", &core) == TAV_OK) {
        void* entry = NULL;
        tagTAVERR (*getStates)(int32_t*) = NULL;
        if (TavGetModuleprocaddr(core, "CoreGetModelLanguages", &entry) == TAV_OK) {
            memcpy(&getStates, &entry, sizeof getStates); /* ISO C has no cast from data to code */
            known = getStates(states) == TAV_OK;
        }
        TavFreeModule(core);
    }
    char home[1024] = "", file[1100];
    if (started == TAV_OK || started == API_INIT_WARN) TavGetHomePath(home, sizeof home);
    snprintf(file, sizeof file, "%sZAN.DLL", home);
    const int present = *home && access(file, F_OK) == 0;
    snprintf(missing, size, "the engine Core, ZAN.DLL, %s%s", present ? "cannot be loaded from " : "is not installed in ",
             *home ? home : "the library's folder");
    if (started == TAV_OK || started == API_INIT_WARN) TavQuit();
    return known;
}

/* The languages of one state, each with its names, wrapped to the line width. */
static void PrintGroup(FILE* out, const char* title, const int32_t states[LANG_COUNT], int state) {
    fprintf(out, "%s\n", title);
    int column = 0;
    for (int language = 0; language < LANG_COUNT; ++language) {
        LANGUAGEINFO info;
        if (states[language] != state || ChrGetLanguageInfo(language, &info) != TAV_OK) continue;
        char entry[160];
        const char* others = OtherNames(language);
        int length = snprintf(entry, sizeof entry, "%s (%s%s%s)", info.name, info.code, *others ? " " : "", others);
        if (column > 0 && column + 2 + length > kLineWidth) {
            fputs(",\n", out);
            column = 0;
        } else if (column > 0) {
            fputs(", ", out);
            column += 2;
        }
        if (column == 0) column = fprintf(out, "  ");
        fputs(entry, out);
        column += length;
    }
    fputs(column ? "\n" : "  none\n", out);
}

void PrintLanguages(FILE* out) {
    int32_t states[LANG_COUNT];
    char missing[1200];
    if (!ModelStates(states, missing, sizeof missing)) {
        fputs("Languages, by any of their names, in any case:\n", out);
        fprintf(out, "- which are installed cannot be told: %s\n", missing);
        PrintGroup(out, "- all:", states, CORE_MODEL_MISSING);
        return;
    }
    fputs("Languages, by any of their names, in any case:\n", out);
    PrintGroup(out, "- installed:", states, CORE_MODEL_OWN);
    PrintGroup(out, "- read with the model of English, having none of their own:", states, CORE_MODEL_ENGLISH);
    PrintGroup(out, "- not installed; tavocr names the package to install:", states, CORE_MODEL_MISSING);
}

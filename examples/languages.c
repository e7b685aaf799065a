#include "languages.h"

#include <string.h>
#include <strings.h>
#include <tav/engine_module.h>
#include <tav/tav.h>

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

/* Whether `name` is one of the names in the list, which are parted by blanks. */
static int IsAmong(const char* name, const char* names) {
    const size_t length = strlen(name);
    for (const char* start = names; *start;) {
        const size_t each = strcspn(start, " ");
        if (each == length && strncasecmp(start, name, length) == 0) return 1;
        start += each + (start[each] == ' ');
    }
    return 0;
}

int LanguageNamed(const char* name) {
    LANGUAGEINFO info;
    for (int language = 0; language < LANG_COUNT; ++language) {
        if (ChrGetLanguageInfo(language, &info) != TAV_OK) break;
        if (!strcasecmp(name, info.name) || !strcasecmp(name, info.code)) return language;
    }
    /* The library's names and codes first: its code of Latvian is the ISO code of Latin. */
    for (int language = 0; language < LANG_COUNT; ++language) {
        if (IsAmong(name, OtherNames(language))) return language;
    }
    return LANG_COUNT;
}

/* The states of CoreGetModelLanguages; all CORE_MODEL_MISSING without the engine. */
static void ModelStates(int32_t states[LANG_COUNT]) {
    memset(states, 0, sizeof(int32_t) * LANG_COUNT);
    const tagTAVERR started = TavInit(0);
    HDYNMODULE core = 0;
    if ((started == TAV_OK || started == API_INIT_WARN) && TavLoadModule("ZAN.DLL", &core) == TAV_OK) {
        void* entry = NULL;
        tagTAVERR (*getStates)(int32_t*) = NULL;
        if (TavGetModuleprocaddr(core, "CoreGetModelLanguages", &entry) == TAV_OK) {
            memcpy(&getStates, &entry, sizeof getStates); /* ISO C has no cast from data to code */
            getStates(states);
        }
        TavFreeModule(core);
    }
    if (started == TAV_OK || started == API_INIT_WARN) TavQuit();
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
    ModelStates(states);
    fputs("Languages, by any of their names, in any case:\n", out);
    PrintGroup(out, "- installed:", states, CORE_MODEL_OWN);
    PrintGroup(out, "- read with the model of English, having none of their own:", states, CORE_MODEL_ENGLISH);
    PrintGroup(out, "- not installed; tavocr names the package to install:", states, CORE_MODEL_MISSING);
}

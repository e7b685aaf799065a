// The output languages, by which a document names its language, between the recognition languages and the locales.
#pragma once

#include <tav/languages.h>

#include <iterator>

namespace tav {

/// The Windows locale of an output language; 0 for none.
constexpr int LocaleOf(int outputLanguage) {
    constexpr int OutputLanguageTable[] = {0,    1052, 1036, 2060, 2068, 1045, 1057, 1027, 1050, 1029,
                                           1030, 1043, 2067, 3081, 2057, 1033, 1035, 3084, 4108, 1031,
                                           2055, 1032, 1038, 1039, 1040, 2064, 1044, 1046, 2070, 1047,
                                           1048, 1051, 1034, 2058, 1053, 1055, 2074, 1026, 1049};
    const bool known = outputLanguage >= 0 && outputLanguage < std::ssize(OutputLanguageTable);
    return known ? OutputLanguageTable[outputLanguage] : 0;
}

/// The output language of a recognition language; 0 for none.
constexpr int OutputLanguageOf(int language) {
    constexpr struct {
        tagLANGUAGES language;
        int output;
    } RecognitionLanguageMap[] = {
        {LANG_ENGLISH, 14},   {LANG_GERMAN, 19},   {LANG_FRENCH, 2},     {LANG_DUTCH, 11},     {LANG_NORWEGIAN, 26},
        {LANG_SWEDISH, 34},   {LANG_FINNISH, 16},  {LANG_DANISH, 10},    {LANG_ICELANDIC, 23}, {LANG_PORTUGUESE, 28},
        {LANG_SPANISH, 32},   {LANG_CATALAN, 7},   {LANG_ITALIAN, 24},   {LANG_GREEK, 21},     {LANG_POLISH, 5},
        {LANG_CZECH, 9},      {LANG_SLOVAK, 31},   {LANG_HUNGARIAN, 22}, {LANG_CROATIAN, 8},   {LANG_ROMANIAN, 30},
        {LANG_ALBANIAN, 1},   {LANG_TURKISH, 35},  {LANG_SERBIAN, 36},   {LANG_BULGARIAN, 37}, {LANG_RUSSIAN, 38},
        {LANG_BRAZILIAN, 27}, {LANG_FRIULIAN, 29}, {LANG_INDONESIAN, 6}, {LANG_RHAETIC, 29},
    };
    for (const auto& row : RecognitionLanguageMap) {
        if (row.language == language) return row.output;
    }
    return 0;
}

}  // namespace tav

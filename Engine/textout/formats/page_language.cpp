/*
 * Picks the one language that stands for the pages: a chosen spelling language wins, and the
 * enabled recognition languages are asked only when there is none.
 */
#include "textout/formats/page_language.h"

#include <tav/language_settings.h>
#include <tav/languages.h>
#include <tav/spell_settings.h>

#include <algorithm>
#include <iterator>

namespace tav {

namespace {

/// LANG_NONE when the setting cannot be read.
tagLANGUAGES SpellLanguageSetting() {
    tagLANGUAGES spelling = LANG_NONE;
    TavGetSpellLanguage(&spelling);
    return spelling;
}

/// LANG_ANY follows the recognition languages: the client has chosen none.
bool IsChosen(tagLANGUAGES spelling) { return spelling != LANG_NONE && spelling != LANG_ANY; }

}  // namespace

std::optional<int> ChosenSpellLanguage() {
    const tagLANGUAGES spelling = SpellLanguageSetting();
    return IsChosen(spelling) ? std::optional<int>(spelling) : std::nullopt;
}

int PageLanguage() {
    const tagLANGUAGES spelling = SpellLanguageSetting();
    if (IsChosen(spelling)) return spelling;

    int32_t enabled[LANG_COUNT] = {};
    if (TavGetLanguages(enabled) != TAV_OK) return LANG_NONE;
    const int32_t* first = std::ranges::find(enabled, 1);
    // The position in the array is the language number: if the first 1 is at enabled[3], the
    // result is 3. Without a 1, the LANG_NONE or LANG_ANY read above goes back.
    return first == std::end(enabled) ? spelling : static_cast<int>(first - enabled);
}

}  // namespace tav

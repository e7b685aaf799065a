#include "textout/formats/page_language.h"

#include <tav/language_settings.h>
#include <tav/languages.h>
#include <tav/spell_settings.h>

#include <algorithm>
#include <iterator>

namespace tav {

int PageLanguage() {
    tagLANGUAGES spelling = LANG_NONE;
    TavGetSpellLanguage(&spelling);
    if (spelling != LANG_NONE && spelling != LANG_ANY) return spelling;

    int32_t enabled[LANG_COUNT] = {};
    if (TavGetLanguages(enabled) != TAV_OK) return LANG_NONE;
    const int32_t* first = std::ranges::find(enabled, 1);
    return first == std::end(enabled) ? spelling : static_cast<int>(first - enabled);
}

}  // namespace tav

#include "textout/formats/page_language.h"

#include <tav/charset.h>
#include <tav/languages.h>

#include <algorithm>
#include <iterator>

namespace tav {

int PageLanguage() {
    tagLANGUAGES spelling = LANG_NONE;
    // TODO(TavGetSpellLanguage): read `spelling`; it stays LANG_NONE on failure.
    if (spelling != LANG_NONE && spelling != LANG_ANY) return spelling;

    int32_t enabled[LANG_COUNT] = {};
    if (ChrGetLanguages(enabled) != TAV_OK) return LANG_NONE;  // TODO(TavGetLanguages): in place of ChrGetLanguages
    const int32_t* first = std::ranges::find(enabled, 1);
    return first == std::end(enabled) ? spelling : static_cast<int>(first - enabled);
}

}  // namespace tav

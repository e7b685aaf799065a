// Which single language stands in best for a set of characters, for engines that read one language at a time.
#include "language/selection/handle.h"
#include "language/selection/language_data.h"
#include "language/selection/languages.h"

using namespace tav;

namespace {

/// A language that lacks this many of the enabled characters is no help.
constexpr size_t kTooManyLacking = 30;

size_t CountLacking(const CharacterSet& wanted, int language) {
    return (wanted & ~CharactersOfLanguage(language)).count();
}

}  // namespace

tagTAVERR HChrRecommendLanguage(HCHR* handle, int module, tagLANGUAGES* language) {
    HChrRefresh(*handle);
    const CharacterSet enabled = FlaggedCharacters(*handle, &CHRSTATE::enabled);
    size_t fewest = CHR_COUNT;
    *language = LANG_COUNT;
    for (int candidate = 0; candidate < LANG_COUNT; ++candidate) {
        if (!HasModule(kLanguageRows[candidate].moduleMask, module)) continue;
        const size_t lacking = CountLacking(enabled, candidate);
        const bool isBetter = lacking < kTooManyLacking && lacking < fewest;
        if (isBetter || (lacking == fewest && handle->HasLanguage(candidate))) {
            fewest = lacking;
            *language = static_cast<tagLANGUAGES>(candidate);
        }
    }
    return TAV_OK;
}

tagLANGUAGES ChrRecommendLanguageKvx(int reference, const int32_t scores[LANG_COUNT]) {
    if (!IsLanguage(reference)) return LANG_COUNT;
    HChrRefresh(*DefaultHandle());
    const CharacterSet wanted = CharactersOfLanguage(reference);
    size_t fewest = CHR_COUNT;
    tagLANGUAGES best = LANG_COUNT;
    for (int candidate = 0; candidate < LANG_COUNT; ++candidate) {
        if (scores[candidate] <= 0) continue;
        const size_t lacking = CountLacking(wanted, candidate);
        if (lacking < fewest) {
            fewest = lacking;
            best = static_cast<tagLANGUAGES>(candidate);
        }
    }
    return best;
}

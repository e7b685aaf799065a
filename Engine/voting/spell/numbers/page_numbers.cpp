// The number at the foot of a page, which stands alone and gives an engine little to go by.
#include "voting/spell/rules.h"

namespace tav::spell {
namespace {

// Only a word of the first result is measured against this limit. The second engine's reading may
// be longer.
constexpr UINT kMostObjects = 6;

// Tops grow down the page, so the largest top marks the lowest line. A word that starts even one
// pixel above that top is refused.
bool IsOnLowestLine(const SpellRun& run, const Phrase& word) {
    return word.FirstObject().top >= std::ranges::max(run.sync12.GetLineRects(&run.first), {}, &CVRect::top).top;
}

// Only neighbours are compared, in whole pixels: after an object 20 high, the next may be 15 to 25
// high. A slow drift over many digits passes, and so does a single object.
bool HasEvenHeight(const Phrase& word) {
    const auto isStep = [](const CVoteObj& a, const CVoteObj& b) {
        return b.height < a.height * 3 / 4 || b.height > a.height * 5 / 4;
    };
    const std::span<const CVoteObj> objects = word.Objects();
    return std::ranges::adjacent_find(objects, isStep) == objects.end();
}

/// Digits of one size, or digits between hyphens.
bool IsPageNumber(const Reading& word) {
    // Framed numbers skip the height test, since hyphens are far lower than digits. "-12-" has two
    // digits and two hyphens, which make up its four codes.
    const bool isFramed = word.FirstCode() == CHR_HYPHEN && word.LastCode() == CHR_HYPHEN;
    return (word.ConsistsOf(word.census.digits) && HasEvenHeight(word)) ||
           (isFramed && word.ConsistsOf(word.census.digits + 2));
}

}  // namespace

bool RPageEndNumber(SpellRun& run, const Words& words) {
    const Word& first = words.first;
    const Word& second = words.second;
    if (first.Count() > kMostObjects || first.links.differing == 0 || !IsOnLowestLine(run, first)) return false;

    // An underscore against a hyphen is replaced in its own place; any other number goes where the
    // second result's links lead, and without such a place nothing is proposed.
    const bool isDashBesideNumber = Spells(second.Text(), "-") && first.Count() == 1 && first.FirstCode() == '_'_chr;
    const std::optional<ObjectRange> target = isDashBesideNumber     ? first.Range()
                                              : IsPageNumber(second) ? run.partners21.GetSyncObjs(second)
                                                                     : std::nullopt;
    if (target) run.propose.Replace(*target, second);
    return target.has_value();
}

}  // namespace tav::spell

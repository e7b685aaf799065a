// Compounds, and words that are broken at a line end.
#include "voting/spell/rules.h"

namespace tav::spell {
namespace {

// In "co-op" the part "co" is long enough, while "op" comes last, needs three codes and so is left
// absent.
constexpr size_t kLeastPartLength = 2;

/// The parts of a word between its hyphens. One that is too short to be judged is absent.
std::vector<Phrase> PartsOf(const Phrase& word) {
    const Codes text = word.Text();
    std::vector<Phrase> parts;
    UINT object = word.first;
    // A text that ends in a hyphen yields no empty last part, because start then equals the size
    // and the loop stops.
    for (size_t start = 0; start < text.size();) {
        const size_t length = IsHyphen(text.substr(start));
        const bool isLast = start + length == text.size();
        // ObjectOfCode turns the code position of the hyphen into the object that ends this part.
        // The step to part.end + 1 below then passes over that object, so objects and codes
        // advance together.
        const Phrase part(*word.result, {object, isLast ? word.end : word.ObjectOfCode(start + length)});
        // The word's last code may be punctuation.
        parts.push_back(length >= kLeastPartLength + isLast && !part.IsEmpty() ? part : Phrase());
        object = part.end + 1;
        start += length + 1;
    }
    return parts;
}

UINT BottomDistance(const CVoteObj& a, const CVoteObj& b) {
    return std::abs(static_cast<int>(a.Bottom() - b.Bottom()));
}

}  // namespace

// Compares the parts pairwise by position and ignores surplus parts of the longer word. The result
// is true once one pair has exactly one known side, even if that side is the first's and nothing
// is proposed.
bool FromHyphToHyph(SpellRun& run, const Words& words) {
    if (!IsHyphen0(words.first.Text()) || !IsHyphen0(words.second.Text())) return false;
    const std::vector<Phrase> firstParts = PartsOf(words.first);
    const std::vector<Phrase> secondParts = PartsOf(words.second);
    bool decided = false;
    for (size_t i = 0; i < std::min(firstParts.size(), secondParts.size()); ++i) {
        const Phrase& first = firstParts[i];
        const Phrase& second = secondParts[i];
        if (!first.Exists() || !second.Exists()) continue;
        const bool firstIsKnown = run.IsKnownWhole(first);
        // Two known or two unknown parts give no reason to prefer either reading. For
        // "well-knovvn" against "well-known" the first pair is skipped and the second decides.
        if (firstIsKnown == run.IsKnownWhole(second)) continue;
        decided = true;
        if (firstIsKnown) continue;
        // Without a usable placement from the links, the second's part goes exactly where the
        // first's part stands.
        const Placement place = ChangeHalfWordInLineEnd(run.partners21, second).value_or(Placement{first});
        run.propose.AddObjFromRes(place.target, second, place.kind);
    }
    return decided;
}

std::optional<std::u16string> WordInLineEnd(const Phrase& word, UINT capacity) {
    // This bounds the objects only. An object may hold several codes, so the joined text is cut to
    // the capacity as well.
    if (word.Count() > capacity) return std::nullopt;
    const CVoteRes& result = *word.result;
    std::u16string joined;
    bool isHyphenated = false;
    for (UINT object : word.Indexes()) {
        // Only a hyphen that ends a line is dropped; one inside a line belongs to the spelling and
        // stays.
        if (result[object].EndsLine() && result.FirstCode(object) == CHR_HYPHEN) {
            isHyphenated = true;
        } else {
            joined += result.Text(object);
        }
    }
    return isHyphenated ? std::optional(joined.substr(0, capacity)) : std::nullopt;
}

std::optional<Placement> ChangeHalfWordInLineEnd(const Links& links, ObjectRange word) {
    const std::span<const UINT> partners = links.Table().Partners(word.first, word.Count());
    if (partners.empty() || partners.back() < partners.front() || links.AnyHas(word, DIFF_ORDER)) return std::nullopt;

    const Phrase phrase(links.From(), word);
    const CVoteObj& start = links.To()[partners.front()];
    // The last object is left out, since a line end after the whole word does not break it.
    const bool isBroken = std::ranges::any_of(phrase.Objects().first(word.Count() - 1), &CVoteObj::EndsLine);
    const bool startsOnSecondLine =
        isBroken && BottomDistance(start, phrase.LastObject()) < BottomDistance(start, phrase.FirstObject());
    // With the word's first and last bottoms at 100 and 140 and a partner's at 138, the distances
    // are 38 and 2, so the target starts on the second line and the line end is toggled. Equal
    // distances toggle nothing.
    return Placement{{partners.front(), partners.back() + 1}, startsOnSecondLine ? kToggleLineEnd : kNoToggle};
}

// Flags are inherited only after the replacement has succeeded; the caller gets the outcome in
// either case.
Outcome ReplaceKeepingBreaks(SpellRun& run, const Placement& place, ObjectRange second) {
    const Outcome outcome = run.propose.AddObjFromRes(place.target, second, place.kind);
    if (outcome) run.propose.InheritFlags(place.target, second);
    return outcome;
}

}  // namespace tav::spell

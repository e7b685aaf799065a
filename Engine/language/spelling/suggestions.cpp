// What a SpellInstance offers in place of a word: the engine's suggestions, and the letters' own alternatives.
#include <tav/sort.hpp>

#include "language/spelling/spell_instance.h"
#include "language/wordcheck/suggestion_rank.h"

namespace tav {
namespace {

// Five equal bytes still count as a word; from six on they do not.
constexpr size_t kLongestRepetition = 5;
constexpr size_t kMostLettersToCorrect = 255;

/// A rule or a row of dots rather than a word.
bool IsOneRepeatedByte(std::string_view bytes) {
    return bytes.size() > kLongestRepetition && bytes.find_first_not_of(bytes.front()) == bytes.npos;
}

}  // namespace

// A good word is its own first suggestion. The list is dropped, so a following NextSuggestion asks
// the engine anew.
tagTAVERR SpellInstance::FirstSuggestion(const SpellWord*& suggestion) {
    subject_.suggestions.reset();
    subject_.nextSuggestion = 0;
    if (lastWasGood_) {
        suggestion = &subject_.word;
        return TAV_OK;
    }
    // An empty list in place keeps NextSuggestion from calling FetchSuggestions, so it gives null
    // at once.
    if (IsOneRepeatedByte(subject_.word.bytes)) subject_.suggestions.emplace();
    return NextSuggestion(suggestion);
}

// The pointer leads into the stored list and holds until FirstSuggestion or a new subject drops
// that list. Null marks its end.
tagTAVERR SpellInstance::NextSuggestion(const SpellWord*& suggestion) {
    const tagTAVERR result = subject_.suggestions ? TAV_OK : FetchSuggestions();
    const std::vector<SpellWord>& list = *subject_.suggestions;
    suggestion = subject_.nextSuggestion < list.size() ? &list[subject_.nextSuggestion++] : nullptr;
    return result;
}

tagTAVERR SpellInstance::FetchSuggestions() {
    std::vector<SpellWord>& list = subject_.suggestions.emplace();
    const std::string_view word = subject_.word.bytes;
    if (!engine_.IsPresent() || word.empty()) return TAV_OK;
    // The check may have ended before it came to the engine, whose subject is then an earlier word.
    if (bool good; !subject_.reachedEngine) engine_.IsGood(subject_.word, good);

    const tagTAVERR answer = engine_.Suggest(list);
    // After a good word, FirstSuggestion has already given the word itself.
    if (lastWasGood_) std::erase_if(list, [&](const SpellWord& other) { return other.bytes == word; });
    QSortItems(list, [&](const SpellWord& first, const SpellWord& second) {
        return SuggestionPenalty(word, first.bytes) - SuggestionPenalty(word, second.bytes);
    });
    // The engine's error counts only when no suggestion is left to offer.
    return list.empty() ? answer : TAV_OK;
}

std::u16string SpellInstance::WithPunctuation(const SpellWord& suggestion) const {
    // The address tells the word itself from a suggestion: after CheckBytes its codes already
    // carry the punctuation, which would otherwise be added twice.
    if (&suggestion == &subject_.word && subject_.includesPunctuation) return suggestion.codes;
    return subject_.leading + suggestion.codes + subject_.trailing;
}

void SpellInstance::StartCorrections(std::span<const tagLETTER> letters) {
    corrections_ = {};
    // The handle dates from the last zone check, so it is checked again before use.
    const CImage* image = lastImage_ ? CImage::CheckHandle(lastImage_) : nullptr;
    if (!image || letters.empty() || letters.size() > kMostLettersToCorrect) return;
    correctionZone_ = letters.front().zone;
    if (correctionZone_ < image->ZoneCount()) corrections_ = {letters, image->Zone(correctionZone_).charSetMask};
}

std::string SpellInstance::NextCorrection() {
    // An empty string means that no further candidate was accepted.
    if (!FindAccepted(corrections_, lastImage_, correctionZone_)) return {};
    return engine_.FromCodes(corrections_.Candidate()).bytes;
}

}  // namespace tav

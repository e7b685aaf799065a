/*
 * Reads the word graphs of a dictionary container and uses them to judge text, to suggest listed
 * words near it and to fill in patterns. Checking and suggesting trim the punctuation first and
 * then bring the rest to the spelling of a word list; a pattern is not trimmed, because its
 * matches must keep its length. Each lookup makes a GraphSearch of its own, since a search uses up
 * its steps and gives away its results.
 */
#include "dictionary.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "graph_search.h"

namespace spell {
namespace {

constexpr size_t kLongestWord = 64;  ///< so that a suggestion, two letters longer, fits its buffer
constexpr size_t kMostSuggestions = 24;
constexpr size_t kMostMatches = 128;
constexpr size_t kShortestForTwoEdits = 4;
constexpr size_t kLongestElision = 2;  ///< l', d', qu'

constexpr char kUnreadLetter = '~';
constexpr std::string_view kJoiners = "-/\x96\x97";  // and the two dashes
constexpr std::string_view kWithinNumbers = "0123456789.,:'";
constexpr std::string_view kAfterEnglishNumbers[] = {"st", "nd", "rd", "th", "s"};

/// As a word list would write it.
std::string Plain(std::string_view text) {
    std::string plain(text);
    std::erase(plain, kSoftHyphen);
    std::ranges::replace(plain, kCurlyApostrophe, '\'');
    return plain;
}

void RemoveRepetitions(std::vector<std::string>& words) {
    std::ranges::sort(words);
    words.erase(std::unique(words.begin(), words.end()), words.end());
}

}  // namespace

// The graphs are not copied. graphs_ points to the data of the container's sections, so the
// container must stay loaded as long as the dictionary is searched.
bool Dictionary::Load(const char* path) {
    if (DMD_LoadMDMD(path, &container_) != TAV_OK) return false;
    for (const _tagMDMD_SectEntry& section : std::span(container_.entries, container_.entryCount)) {
        if (!DMD_IsDawg(section.type) || section.length == 0) continue;
        // The name may fill its field without a closing zero, hence the bounded length.
        if (graphs_.empty()) name_.assign(section.name, strnlen(section.name, sizeof section.name));
        graphs_.push_back(static_cast<const DAWG_NODE*>(section.data));
    }
    return !graphs_.empty() && DMD_GetLanguageFromHeader(&container_.header, &language_) == TAV_OK;
}

// ---- Checking ----

std::string_view Dictionary::Trimmed(std::string_view text) const {
    // The mark of an unread letter is kept, or "car~" would be trimmed to "car" and pass as a
    // listed word.
    const auto belongs = [&](char byte) {
        return alphabet_.IsLetter(byte) || Alphabet::IsDigit(byte) || byte == kUnreadLetter;
    };
    while (!text.empty() && !belongs(text.front())) text.remove_prefix(1);
    while (!text.empty() && !belongs(text.back())) text.remove_suffix(1);
    return text;
}

bool Dictionary::IsListed(std::string_view word) const {
    // A question mark in the text itself would act as a wildcard here, and "wh?t" would pass
    // because "what" is listed.
    return word.find(kAnyLetter) == word.npos && !GraphSearch(alphabet_, graphs_, word).Matches(1).empty();
}

bool Dictionary::IsNumber(std::string_view word) const {
    if (!Alphabet::IsDigit(word.front())) return false;
    // For "1,234th" the ending is "th". For "1,234" nothing is found, and the minimum turns that
    // into an empty ending. The word must not be empty, which IsGoodPart sees to.
    std::string ending(word.substr(std::min(word.find_first_not_of(kWithinNumbers), word.size())));
    for (char& byte : ending) byte = alphabet_.Lower(byte);
    return ending.empty() || (language_ == LANG_ENGLISH && std::ranges::count(kAfterEnglishNumbers, ending) > 0);
}

/// "e.g" and "U.S.A", whose last full stop has been trimmed.
bool Dictionary::IsInitials(std::string_view word) const {
    for (size_t i = 0; i < word.size(); ++i) {
        if (i % 2 == 0 ? !alphabet_.IsLetter(word[i]) : word[i] != '.') return false;
    }
    return word.size() > 1;
}

bool Dictionary::IsElided(std::string_view word) const {
    const bool elides = language_ == LANG_FRENCH || language_ == LANG_ITALIAN || language_ == LANG_CATALAN;
    const size_t apostrophe = word.find('\'');
    // In "l'homme" the apostrophe is at 1 and "homme" is looked up. Without an apostrophe the
    // position is npos, which fails the comparison.
    return elides && apostrophe <= kLongestElision && IsListed(word.substr(apostrophe + 1));
}

bool Dictionary::IsGoodPart(std::string_view part) const {
    // Parts are trimmed again, since dividing "(in)-house" leaves a bracket after "in". An empty
    // part is good, so a double dash does no harm, and neither does text that is all punctuation.
    part = Trimmed(part);
    return part.empty() || IsListed(part) || IsNumber(part) || IsInitials(part) || IsElided(part);
}

bool Dictionary::IsGood(std::string_view text) const {
    const std::string word = Plain(Trimmed(text));
    if (text.empty() || word.size() > kLongestWord) return false;
    // The whole comes first, so that a listed compound passes even if its parts are not listed by
    // themselves.
    if (IsGoodPart(word)) return true;
    if (word.find_first_of(kJoiners) == word.npos) return false;
    // "either/or" gives the parts 0 to 6 and 7 to 9; start then becomes 10, past the end, and the
    // loop stops.
    for (size_t start = 0, end; start < word.size(); start = end + 1) {
        end = std::min(word.find_first_of(kJoiners, start), word.size());
        if (!IsGoodPart(std::string_view(word).substr(start, end - start))) return false;
    }
    return true;
}

// ---- Searching ----

std::vector<std::string> Dictionary::Suggestions(std::string_view text) const {
    const std::string word = Plain(Trimmed(text));
    if (word.empty() || word.size() > kLongestWord) return {};
    std::vector<std::string> near = GraphSearch(alphabet_, graphs_, word).Neighbours(1);
    // The library ranks them by a measure of its own, so farther words are offered only for want of nearer ones.
    if (near.empty() && word.size() >= kShortestForTwoEdits) near = GraphSearch(alphabet_, graphs_, word).Neighbours(2);
    RemoveRepetitions(near);
    // Comes before the cut, so that words with the same first letter are the last to be dropped.
    // Being stable, it keeps each group in sorted order.
    std::ranges::stable_partition(near, [&](const std::string& other) { return other.front() == word.front(); });
    if (near.size() > kMostSuggestions) near.resize(kMostSuggestions);
    return near;
}

std::vector<std::string> Dictionary::Matches(std::string_view pattern) const {
    if (pattern.size() > kLongestWord) return {};
    // The search holds a mere view of the text that Plain returns, which lives until the end of
    // this statement. Keeping the GraphSearch in a variable would require keeping that text too.
    std::vector<std::string> matches = GraphSearch(alphabet_, graphs_, Plain(pattern)).Matches(kMostMatches);
    RemoveRepetitions(matches);
    std::ranges::stable_partition(matches,
                                  [&](const std::string& match) { return !alphabet_.IsCapital(match.front()); });
    for (std::string& match : matches) {
        // What Plain has taken out or changed is put back.
        const std::string listed = std::exchange(match, pattern);
        auto next = listed.begin();
        for (char& byte : match) {
            if (byte == kAnyLetter) byte = *next;
            if (byte != kSoftHyphen) ++next;
        }
    }
    return matches;
}

}  // namespace spell

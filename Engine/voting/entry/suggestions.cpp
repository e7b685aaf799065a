#include "voting/entry/suggestions.h"

#include <tav/languages.h>

#include <tav/letter.hpp>

#include "platform/stop.h"
#include "voting/alignment/object_range.h"

namespace tav {
namespace {

constexpr BYTE kTagOfFirstWord = 5;
constexpr RECT kNoRect = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};

void Unite(RECT& rect, const RECT& other) {
    rect = {std::min(rect.left, other.left), std::min(rect.top, other.top), std::max(rect.right, other.right),
            std::max(rect.bottom, other.bottom)};
}

/// One result's reading of a place.
struct WordText {
    bool IsSingleWord() const { return text.size() == length; }
    bool ReadsAs(const WordText& other) const { return length == other.length && text == other.text; }

    std::u16string text;  ///< with a blank between words
    UINT length = 0;      ///< without those blanks
    RECT firstLine = kNoRect;
    int language = LANG_NONE;  ///< of the first object
};

WordText buildWordText(const CVoteRes& result, ObjectRange range) {
    WordText word;
    if (range.IsEmpty()) return word;
    word.language = result[range.first].language;
    word.length = result.CodeCount(range.first, range.Count());
    bool onFirstLine = true;
    for (UINT index : range.Indexes()) {
        word.text += result.Text(index);
        if (word.length > 0 && result[index].EndsWord() && index + 1 < range.end) word.text += WCHAR{CHR_BLANK};
        if (onFirstLine) Unite(word.firstLine, result[index].Rect());
        onFirstLine = onFirstLine && !result[index].EndsLine();
    }
    return word;
}

/// A null word keeps its tag unused.
void addSuggestionEntry(VoteSuggestionList& list, std::initializer_list<const WordText*> words) {
    VoteSuggestion& entry = *list.Append(1);
    BYTE tag = kTagOfFirstWord;
    for (const WordText* word : words) {
        if (word && !word->text.empty()) {
            *entry.words.Append(1) = {word->text, static_cast<WORD>(word->length), tag};
            Unite(entry.rect, word->firstLine);
        }
        --tag;
    }
}

/// A blank from the second code up to the one before the last counted code keeps a word out; the callers offer
/// single words only, so a blank that the walk put between words never reaches this test.
void addAdaptiveWord(CVArray<ADWORD>& words, const WordText& word, UINT agreeingEngines) {
    const size_t blank = word.text.find(WCHAR{CHR_BLANK}, 1);
    if (blank != word.text.npos && blank + 1 < word.length) return;
    words.Add({word.length, word.text, agreeingEngines});
}

/// An engine gives a word a language when its dictionary knows it.
bool IsUnknownWord(const WordText& word) { return word.IsSingleWord() && word.language == LANG_NONE; }

/// Reordered text cannot be compared word by word.
bool IsBlocked(differin_t bits) { return (bits & DIFF_ORDER) && (bits & (DIFF_ORDER_GROUP | DIFF_ORDER_SPAN)); }

bool DiffersInText(differin_t bits) { return bits & (DIFF_TEXT | DIFF_MISSING | DIFF_WORDEND); }

using Results = std::vector<const CVoteRes*>;

/// Puts Core before Kumbo before Kelvex, as far as the first objects tell the engines.
void OrderByEngine(Results& results) {
    const auto engine = [&](int slot) { return kInfoEngine.Get((*results[slot])[0].engineWord); };
    if (results.size() == 2) {
        if (engine(0) == RM_KUMBO) std::swap(results[0], results[1]);
        return;
    }
    for (int slot : {1, 2}) {
        if (engine(0) == RM_CORE) break;
        if (engine(slot) != RM_CORE && engine(slot) != RM_DOT_MATRIX) continue;
        std::swap(results[0], results[slot]);
        break;
    }
    if (engine(1) == RM_KELVEX) std::swap(results[1], results[2]);
}

/// Goes through the words of the first result. For each it grows a range of whole words in every result, until the
/// ranges cover the same place, and compares their texts.
class WordWalk {
public:
    WordWalk(const Results& results, CVSynchManager& alignments, VoteSuggestionList& list, CVArray<ADWORD>& words)
        : results_(results), list_(list), words_(words) {
        for (size_t from = 0; from < results.size(); ++from) {
            for (size_t to = 0; to < results.size(); ++to) {
                if (from != to)
                    links_[from][to] = &alignments.getSynch(results[from], results[to]).GetArray(results[from]);
            }
        }
    }

    void Run() {
        const bool three = results_.size() == 3;
        for (UINT next = 0; next < results_[0]->GetObjNum(); next = ranges_[0].end) {
            ThrowIfStopped();
            ranges_ = {WordAround(*results_[0], next)};
            if (PartnersOf(ranges_[0], 0, 1).IsEmpty() && (!three || PartnersOf(ranges_[0], 0, 2).IsEmpty())) continue;
            if (!three) {
                GrowTwoRanges();
                CompareTwo();
            } else if (growThreeRanges()) {
                CompareThree();
            }
        }
    }

private:
    ObjectRange PartnersOf(ObjectRange range, int from, int to) const {
        return RangeAround(links_[from][to]->Partners(range.first, range.Count()));
    }
    differin_t Bits(int from, int to) const {
        return links_[from][to]->GetDiff(ranges_[from].first, ranges_[from].Count());
    }
    differin_t PairBits(int a, int b) const { return Bits(a, b) | Bits(b, a); }
    WordText TextOf(int slot) const { return buildWordText(*results_[slot], ranges_[slot]); }

    /// Adds to one range the words that another is linked to. Tells whether the rest of those words leads further.
    bool Project(int from, int to) {
        const ObjectRange linked = PartnersOf(ranges_[from], from, to);
        if (linked.IsEmpty()) return false;
        const ObjectRange words = {WordAround(*results_[to], linked.first).first,
                                   WordAround(*results_[to], linked.end - 1).end};
        ranges_[to].Include(words);
        return !PartnersOf(linked, to, from).Contains(PartnersOf(words, to, from));
    }

    void GrowTwoRanges() {
        int from = 0;
        while (!IsBlocked(Bits(from, 1 - from)) && Project(from, 1 - from)) from = 1 - from;
    }

    bool growThreeRanges() {
        for (int from = 0, stableSteps = 0; stableSteps < 3; from = (from + 1) % 3) {
            bool leadsFurther = false;
            for (int to : {(from + 1) % 3, (from + 2) % 3}) {
                if (IsBlocked(Bits(from, to))) return false;
                leadsFurther |= Project(from, to);
            }
            stableSteps = leadsFurther ? 0 : stableSteps + 1;
        }
        return true;
    }

    void CompareTwo() {
        const differin_t bits = PairBits(0, 1);
        if (IsBlocked(bits)) return;
        const WordText first = TextOf(0);
        if (DiffersInText(bits)) {
            const WordText second = TextOf(1);
            if (!first.ReadsAs(second)) return addSuggestionEntry(list_, {&first, &second});
        }
        if (IsUnknownWord(first)) addAdaptiveWord(words_, first, 2);
    }

    void CompareThree() {
        const std::array texts = {TextOf(0), TextOf(1), TextOf(2)};
        const auto agree = [&](int a, int b) { return !DiffersInText(PairBits(a, b)) || texts[a].ReadsAs(texts[b]); };
        const auto& [first, second, third] = texts;
        const bool hungarian = std::ranges::count(texts, LANG_HUNGARIAN, &WordText::language) > 0;
        const WordText* offeredThird = hungarian ? nullptr : &third;

        const int agreeingPairs = agree(0, 1) + agree(0, 2) + agree(1, 2);
        if (agreeingPairs == 0) {
            addSuggestionEntry(list_, {&first, &second, offeredThird});
        } else if (agreeingPairs == 1 && agree(0, 1)) {
            if (IsUnknownWord(first)) addAdaptiveWord(words_, second, 2);
            addSuggestionEntry(list_, {&first, nullptr, offeredThird});
        } else if (agreeingPairs == 1) {
            if (IsUnknownWord(agree(0, 2) ? first : third)) addAdaptiveWord(words_, third, 2);
            addSuggestionEntry(list_, {&first, &second});
        } else if (agreeingPairs == 3 && IsUnknownWord(first)) {
            addAdaptiveWord(words_, first, 3);
        }
    }

    const Results& results_;
    VoteSuggestionList& list_;
    CVArray<ADWORD>& words_;
    const CVSyncArray* links_[3][3] = {};  ///< from one result into another
    std::array<ObjectRange, 3> ranges_;
};

}  // namespace

bool collectSuggestions(VoteSuggestionList& list, CVArray<ADWORD>& words, CVSynchManager& alignments,
                        const CVoteRes* first, const CVoteRes* second, const CVoteRes* third) {
    Results results = {first, second, third};
    std::erase_if(results, [](const CVoteRes* result) { return !result || result->GetObjNum() == 0; });
    if (results.size() < 2) return false;
    // All that follows in the vote relies on the alignments having the caller's order, not that of the engines.
    for (size_t a = 0; a < results.size(); ++a) {
        for (size_t b = a + 1; b < results.size(); ++b) alignments.getSynch(results[a], results[b]);
    }
    OrderByEngine(results);
    WordWalk(results, alignments, list, words).Run();
    return true;
}

}  // namespace tav

UINT getSuggWords(const VoteSuggestedWord** words, const VoteSuggestionList* list, POINT point) {
    if (!list) return 0;
    for (const VoteSuggestion& entry : *list | std::views::reverse) {
        const RECT& rect = entry.rect;
        if (point.x <= rect.left || point.x >= rect.right || point.y <= rect.top || point.y >= rect.bottom) continue;
        if (words) *words = entry.words.begin();
        return entry.words.GetSize();
    }
    return 0;
}

void freeSuggs(VoteSuggestionList** list) {
    if (list) delete std::exchange(*list, nullptr);
}

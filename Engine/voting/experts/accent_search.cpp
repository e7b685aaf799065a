// Finding the right accents for a word that an engine wrote with those of another language.
#include <tav/vote_experts.hpp>

#include "platform/stop.h"

namespace {

// The table is built when a language is first asked for, and then stays with the shared experts.
CChrExpert::CVSimilarChr& AccentsOf(tagLANGUAGES language) {
    return CVExpertsHolder::GetExperts().characters.Accents().getTable(language);
}

tagLANGUAGES LanguageOf(const CVoteObj& object) { return static_cast<tagLANGUAGES>(object.language); }

/// The special letter that an object's one partner reads, or 0.
WCHAR PartnersSpecialLetter(std::span<const UINT> partners, const CVoteRes& other,
                            const CChrExpert::CVSimilarChr& accents) {
    // A preference needs a clear one-to-one reading. With several partners, or a partner of
    // several codes, no single letter answers for the object.
    if (partners.size() != 1 || other.CodeCount(partners[0]) != 1) return 0;
    const WCHAR code = other.FirstCode(partners[0]);
    return accents.IsSpecial(code) ? code : WCHAR{};
}

}  // namespace

// The state of one search, passed down the recursion. `word` is the working copy that swapAccents
// overwrites in place.
struct CVSpellExpert::AccentSearch {
    CVoteString& found;
    bool compounds;
    const CVoteRes* result;  ///< with `first`, where the spellings are checked
    UINT first;
    UINT hyphen;
    std::u16string word;
    // Must stay declared behind `word`, whose size it takes. An empty string is not the same as
    // nothing: it leaves no letter to try at its position, so no spelling gets through.
    std::vector<std::optional<std::u16string>> choices{word.size()};  ///< nothing for a code that stays
};

// Compares code by code, so both texts need the same length. Codes match when equal, or when the
// one in `a` is among the letters similar to a special letter in `b`. Each side's language is that
// of its first object.
bool CVSpellExpert::possibleSameWord(const CVoteRes* a, UINT firstA, UINT countA, const CVoteRes* b, UINT firstB,
                                     UINT countB) const {
    const std::u16string_view plain = a->Text(firstA, countA);
    const std::u16string_view accented = b->Text(firstB, countB);
    if (plain.size() != accented.size()) return false;
    CChrExpert::CVSimilarChr& accents = AccentsOf(LanguageOf((*b)[firstB]));
    return std::ranges::equal(plain, accented, [&](WCHAR codeA, WCHAR codeB) {
        return codeA == codeB || accents.SimilarTo(codeB, LanguageOf((*a)[firstA])).find(codeA) != plain.npos;
    });
}

// Respells a word given as codes. The language wanted is that of the result's object at `first`,
// where the spellings are checked too.
UINT CVSpellExpert::searchCorrectAccentedWord(CVoteString& found, const CVoteRes* result, UINT first, bool compounds,
                                              const WCHAR* word, UINT length, tagLANGUAGES wordLanguage, UINT hyphen) {
    AccentSearch search{found, compounds, result, first, hyphen, {word, length}};
    found.Empty();
    // This reference survives the next lookup, even if that inserts a table, because the list
    // holds pointers to its tables.
    CChrExpert::CVSimilarChr& written = AccentsOf(wordLanguage);
    const CChrExpert::CVSimilarChr& wanted = AccentsOf(LanguageOf((*result)[first]));
    for (UINT i = 0; i < length; ++i) {
        const WCHAR code = search.word[i];
        // A letter that is special in both languages may well be right, so it stays as written.
        if (written.IsSpecial(code) && !wanted.IsSpecial(code)) {
            search.choices[i] = written.SimilarTo(code, wanted.language);
        }
    }
    return RunAccentSearch(search);
}

// Respells the objects of one result in the language of the result it is aligned with. The
// spellings are checked at the partner of the first object, in that other result.
UINT CVSpellExpert::searchCorrectAccentedWord(CVoteString& found, bool compounds, const CVoteSync& sync,
                                              const CVoteRes* result, UINT first, UINT count) {
    found.Empty();
    const CVoteRes* other = nullptr;
    const CVSyncArray& links = sync.GetArray(result, &other);
    const UINT partner = *links.GetFirstItem(first);
    // An index past the other result's objects means that there is no partner, and so neither a
    // language to aim at nor a place to check. `found` is already empty then.
    if (partner >= other->GetObjNum()) return 0;
    const CChrExpert::CVSimilarChr& wanted = AccentsOf(LanguageOf((*other)[partner]));
    CChrExpert::CVSimilarChr& written = AccentsOf(LanguageOf((*result)[first]));

    const UINT hyphen = searchLEHyphen(result, first, count);
    AccentSearch search{found, compounds, other, partner, hyphen, std::u16string(result->Text(first, count))};
    auto choices = search.choices.begin();
    for (UINT object = first; object < first + count; ++object) {
        for (WCHAR code : result->Text(object)) {
            // Advances once for each code, before any `continue`, because an object may hold
            // several codes while `choices` has one slot per code of the word.
            std::optional<std::u16string>& letters = *choices++;
            if (!written.IsSpecial(code) || wanted.IsSpecial(code)) continue;
            letters = written.SimilarTo(code, wanted.language);
            if (const WCHAR preferred = PartnersSpecialLetter(links.Partners(object), *other, wanted)) {
                // Moved to the front, or added if missing, so that spellings with the letter the
                // other engine read are checked first and stand first in `found`.
                std::erase(*letters, preferred);
                letters->insert(letters->begin(), preferred);
            }
        }
    }
    return RunAccentSearch(search);
}

// Good spellings are appended without separators, each as long as the word, so the quotient is
// their number: 10 codes for a word of 5 make 2. The callers must have emptied `found`.
UINT CVSpellExpert::RunAccentSearch(AccentSearch& search) {
    const UINT length = search.word.size();
    if (length == 0) return 0;
    search.found.setGrow(length);
    swapAccents(search, 0);
    return search.found.GetLength() / length;
}

// Goes depth first, one choice per level. Two open positions with 2 and 3 letters lead to 6
// checks. Nothing is restored on the way back, since each branch writes its open positions again
// before the check.
void CVSpellExpert::swapAccents(AccentSearch& search, UINT position) {
    const UINT length = search.word.size();
    while (position < length && !search.choices[position]) ++position;
    if (position == length) {
        // The spellings multiply with each open position, so a stop request is looked for before
        // every check.
        tav::ThrowIfStopped();
        const auto check = search.compounds ? &CVSpellExpert::CheckHyphenWord : &CVSpellExpert::CheckWord;
        if ((this->*check)(search.result, search.first, search.word.data(), length, search.hyphen)) {
            search.found.Append(search.word.data(), length);
        }
        return;
    }
    for (WCHAR code : *search.choices[position]) {
        search.word[position] = code;
        swapAccents(search, position + 1);
    }
}

// The character expert: class tests on internal codes, the census of a word, and for each language the accented
// letters with what an engine may mistake them for. Failures of the character layer are thrown as tagTAVERR.
#pragma once

#include <tav/codepages.h>
#include <tav/languages.h>
#include <tav/vote_arrays.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The census of a word: how many of its codes are of each kind.
struct wc {
    UINT letters = 0;
    UINT digits = 0;
    UINT ones = 0;  ///< among the digits
    UINT rejects = 0;
    UINT periods = 0;
    UINT commas = 0;
    UINT brackets = 0;  ///< round, curly and square
    UINT hyphens = 0;
    UINT underscores = 0;
    UINT currencies = 0;  ///< dollar and pound
    UINT euros = 0;
    UINT cyrillics = 0;  ///< among the letters
    UINT greeks = 0;     ///< among the letters
    UINT slashes = 0;
    UINT percents = 0;
    UINT capitals = 0;  ///< among the letters
    UINT bullets = 0;
    UINT romanCapitals = 0;  ///< I, V, X, L, C, D and M

    bool operator==(const wc&) const = default;
};

/// The part of the experts object that knows code pages and accents.
class TAV_API CChrExpert {
public:
    /// The special letters of one language.
    class TAV_API CVSimilarChr {
    public:
        CVSimilarChr() = default;
        /// Throws for a language that does not exist.
        explicit CVSimilarChr(tagLANGUAGES language);

        bool IsSpecial(WCHAR code) const { return letters.find(code) != letters.npos; }
        /// The letters of `readAs` that resemble a special letter. The first answer is kept, for whatever language.
        std::u16string_view SimilarTo(WCHAR specialLetter, tagLANGUAGES readAs);

        tagLANGUAGES language = LANG_NONE;
        std::u16string_view letters;
        std::vector<std::optional<std::u16string>> similar;  ///< a slot for each of the letters
    };

    /// The entries of the languages asked for so far, in ascending order.
    class TAV_API CAccentsTable : public CVSortArray<CVSimilarChr*, tagLANGUAGES, CVPtrArray<CVSimilarChr*>> {
    public:
        CAccentsTable() : CVSortArray(2) {}
        void Free() { DeleteAll(); }
        /// Makes the entry on first request.
        CVSimilarChr& getTable(tagLANGUAGES language);

        int Compare(tagLANGUAGES key, tagLANGUAGES value) const override { return key - value; }
        tagLANGUAGES GetCompare(CVSimilarChr* const* element) const override { return (*element)->language; }
    };

    void Free() { accents_.Free(); }
    CAccentsTable& Accents() { return accents_; }

    /// The conversion set of a code page, to be released with freeExportSet().
    static EXPORTSET* createExpertSet(const char* codePage);
    static void freeExportSet(EXPORTSET* set);
    static WCHAR convert2Internal(const EXPORTSET* set, BYTE byte);
    /// The zero-terminated special letters of a language.
    static const WCHAR* getAccentedLetters(tagLANGUAGES language);
    /// At most 15 letters of a language that have the base of `code`, the most similar accent first.
    static std::u16string collectSimilarAccents(WCHAR code, tagLANGUAGES language);

private:
    CAccentsTable accents_;
};

/// A handle to the character expert, made on the stack wherever one is needed.
class TAV_API CVChrExpert {
public:
    /// Makes the experts object when there is none.
    CVChrExpert();
    /// Empties the accents table.
    void Free() { expert_->Free(); }

    bool IsUpper(WCHAR code) const;
    bool IsLower(WCHAR code) const;
    bool IsDigit(WCHAR code) const;
    bool IsPunct(WCHAR code) const;
    bool IsAlpha(WCHAR code) const;
    bool IsAlphaNumeric(WCHAR code) const { return IsAlpha(code) || IsDigit(code); }

    /// A code without the other case stays as it is.
    static WCHAR toUpper(WCHAR code);
    static WCHAR toLower(WCHAR code);

    wc MapWord(std::u16string_view word) const;
    void MapWord(const WCHAR* word, UINT length, wc* census) const { *census = MapWord({word, length}); }

    /// Whether the word holds a special letter of the language. False for a negative language.
    bool containAccentedLetter(const WCHAR* word, UINT length, tagLANGUAGES language);

private:
    CChrExpert* expert_;
};

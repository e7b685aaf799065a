// The spell expert tells good words from bad ones, by the dictionaries of a check handle and by the voting's own.
// Words are internal codes and need no terminator. Failures of the word checker are thrown as tagTAVERR.
#pragma once

#include <tav/languages.h>
#include <tav/vote_dictionaries.hpp>
#include <tav/vote_result.hpp>

#include <span>

class CVoteSync;

/// What the list of short words says of a word.
enum VoteCurtGrade : UINT {
    VOTE_CURT_UNKNOWN = 0,
    VOTE_CURT_LISTED = 1,
    VOTE_CURT_COMMON = 2,  ///< at most four letters, and high on the list
};

/// The part of the experts object that holds the dictionaries.
///
/// `found` receives where a word was found: the language of the dictionary, LANG_INDEPENDENT for one without,
/// LANG_ENGLISH for the word files, and LANG_NONE for the page dictionary, for initials and for a bad word.
class TAV_API CSpellExp {
public:
    /// Releases the working buffer. The dictionaries stay.
    void Free() { unicodeWord_ = std::u16string(); }

    // ---- The voting's own dictionaries ----

    /// Reads "OurDict.dat" and then "CurtWord.dat" of the home folder, each unless it has been read. False at the first
    /// that cannot be opened.
    bool loadOurDictionary();
    /// Whether the word, without its punctuation, is in "OurDict.dat", which is only asked with a check handle, or
    /// whether it is two or three capitals each with its full stop. The last argument is not used.
    bool CheckInOurDict(tagLANGUAGES* found, const WCHAR* word, UINT length, tagLANGUAGES = LANG_NONE) const;
    VoteCurtGrade mayGoodCurtWord(tagLANGUAGES* found, const WCHAR* word, UINT length) const;

    /// Empties the page dictionary. Both return true.
    bool initAdaptiveDict();
    /// Adds a copy of the word without its punctuation.
    bool add2AdaptiveDict(UINT length, const WCHAR* word, UINT grade);
    /// The word's grade in the page dictionary, and how often it was added; both 0 when it is absent.
    UINT CheckInAdaptiveDict(UINT* count, const WCHAR* word, UINT length) const;

    /// Both strip the two ends of a word, shorten `length` and return the first code that is left.
    /// This one takes punctuation, "*", "_" and "~"; the next only full stops and commas.
    static const WCHAR* removePuctuations(const WCHAR* word, UINT* length);
    static const WCHAR* removePeriods(const WCHAR* word, UINT* length);

    // ---- Checks in the languages of a zone. Without a check handle no dictionary is asked. ----

    /// Throws VOTE_ARRAYINDEX_INVALID for a zone that the image does not have.
    bool isGoodWord(tagLANGUAGES* found, HIMG image, WORD zone, const WCHAR* word, UINT length);
    /// The word, or the word without the line-end hyphen at position `hyphen`; 0 is none.
    bool isGoodHyphen(tagLANGUAGES* found, HIMG image, WORD zone, const WCHAR* word, UINT length, UINT hyphen);
    /// A compound of good parts, joined by "-", "/" or "=", or with a part in brackets.
    bool isGoodHyphenWord(tagLANGUAGES* found, HIMG image, WORD zone, const WCHAR* word, UINT length);
    bool checkHyphenFragment(tagLANGUAGES* found, HIMG image, WORD zone, const WCHAR* fragment, UINT length);
    bool checkParenthesesFragment(tagLANGUAGES* found, HIMG image, WORD zone, const WCHAR* fragment, UINT length);

    /// The check handle of the result for which a CVSpellExpert was made last.
    void* check = nullptr;

private:
    bool IsInAnyDictionary(tagLANGUAGES* found) const;
    bool IsInDictionariesOf(tagLANGUAGES language, tagLANGUAGES* found) const;
    bool IsTrustedPageWord(const WCHAR* word, UINT length) const;

    std::u16string unicodeWord_;  ///< the word being checked
    CVOurDictArray ourDict_;
    CVCurtDictArray curtDict_;
    CVAdaptiveDictArray adaptiveDict_;
};

/// A handle to the spell expert that checks the words of results.
class TAV_API CVSpellExpert {
public:
    /// The statistics of a run of words. A short word has 2 or 3 codes, a long one more.
    struct TAV_API CVChrStat {
        /// Counts the whole words that hold the `count` objects from `first`.
        void DoChrStat(const CVoteRes& result, UINT first, UINT count);
        bool operator==(const CVChrStat&) const = default;

        UINT chars = 0;
        UINT letters = 0;
        UINT digits = 0;
        UINT words = 0;
        UINT goodShort = 0;
        UINT goodLong = 0;
        UINT goodLetterWords = 0;  ///< good words that are letters but for one code at most
        UINT goodLetterLong = 0;
        UINT goodLetterShort = 0;
        UINT goodNumbers = 0;  ///< good words that are digits but for one code at most
    };

    /// Makes the result's check handle that of every handle, until the next is made.
    explicit CVSpellExpert(const CVoteRes& result);

    /// Whether a word is good, with or without the punctuation around it and its line-end hyphen. With a null `word`,
    /// that is the text of `length` objects from `first`. Otherwise it has `length` codes, `hyphen` is the position of
    /// its line-end hyphen or 0, and `first` only names the zone.
    bool CheckWord(const CVoteRes* result, UINT first, const WCHAR* word, UINT length, UINT hyphen = 0);
    /// The same, but compounds of good words are good too.
    bool CheckHyphenWord(const CVoteRes* result, UINT first, const WCHAR* word, UINT length, UINT hyphen = 0);
    VoteCurtGrade CheckCurtWord(const CVoteRes* result, UINT first, UINT count);
    /// No word counts as sure without a check.
    static bool CheckSureWord(const CVoteRes*, UINT /*first*/, UINT /*count*/) { return false; }
    /// The position in the objects' text of the last code of the first object that ends a line; 0 when none does.
    static UINT searchLEHyphen(const CVoteRes* result, UINT first, UINT count);

    // ---- Accents. The objects need languages, or the character layer's failure is thrown. ----

    /// Whether the second word differs from the first only by special letters of its language that resemble them.
    bool possibleSameWord(const CVoteRes* a, UINT firstA, UINT countA, const CVoteRes* b, UINT firstB,
                          UINT countB) const;

    /// Both fill `found` with the good spellings that differ from a word by accents alone, one after the other, and
    /// return their number. With `compounds` they are checked as by CheckHyphenWord().
    /// This one rewrites the special letters of `wordLanguage` into the language of the object `first`.
    UINT searchCorrectAccentedWord(CVoteString& found, const CVoteRes* result, UINT first, bool compounds,
                                   const WCHAR* word, UINT length, tagLANGUAGES wordLanguage, UINT hyphen);
    /// This one rewrites `count` objects into the language of their partners, whose own letters are tried first.
    UINT searchCorrectAccentedWord(CVoteString& found, bool compounds, const CVoteSync& sync, const CVoteRes* result,
                                   UINT first, UINT count);

    /// Where the word checked last was found; see CSpellExp.
    tagLANGUAGES language = LANG_NONE;

private:
    struct AccentSearch;
    /// Tries every combination of the choices from `position` on.
    void swapAccents(AccentSearch& search, UINT position);
    UINT RunAccentSearch(AccentSearch& search);
};

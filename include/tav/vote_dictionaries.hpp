// The voting's own small dictionaries: sorted arrays of words in the internal code. docs/voting.md describes the two
// word files.
#pragma once

#include <tav/codepages.h>
#include <tav/vote_arrays.hpp>

#include <string>
#include <string_view>

struct VoteDictEntry {
    std::u16string word;
    WORD rank = 0;   ///< short words: the number of the word's line in the file, from 0
    WORD count = 0;  ///< page words: how often the word was added
    WORD grade = 0;  ///< page words: the most engines that agreed on it
};

/// Each word is there at most once.
class TAV_API CVDictArray : public CVSortArray<VoteDictEntry, std::u16string_view> {
public:
    CVDictArray() : CVSortArray(8) {}
    void Free() { RemoveAll(); }

    /// Null when the word is absent.
    const VoteDictEntry* Lookup(std::u16string_view word) const;

    int Compare(std::u16string_view key, std::u16string_view value) const override { return key.compare(value); }
    std::u16string_view GetCompare(const VoteDictEntry* entry) const override { return entry->word; }

protected:
    /// The entry of the same word, or else `entry` in its sorted place.
    VoteDictEntry& InsertUnlessPresent(VoteDictEntry entry);
};

/// The words of a word file.
class TAV_API CVOurDictArray : public CVDictArray {
public:
    /// False only when the file cannot be opened. A byte that is no character throws, and the words before it stay.
    bool BuildOurDict(const char* path);

protected:
    /// Inserts an 8-bit word, from the entry line of number `ordinal`.
    virtual void ConvAndIns(UINT ordinal, const std::string& word, const EXPORTSET* set);

private:
    void AddLine(UINT ordinal, const std::string& line, const EXPORTSET* set);
    void AddForms(UINT ordinal, int flags, const std::string& word, const EXPORTSET* set);
    // The forms that the flags of a line may ask for.
    void addIfUpper(UINT ordinal, int flags, const std::string& word, const EXPORTSET* set);
    void addIfLower(UINT ordinal, int flags, const std::string& word, const EXPORTSET* set);
    void addIfAPS(UINT ordinal, int flags, const std::string& word, const EXPORTSET* set);
    void addIfS(UINT ordinal, int flags, const std::string& word, const EXPORTSET* set);
    void addIfRemoveLast(UINT ordinal, int flags, const std::string& word, const EXPORTSET* set);
};

/// The same, with the rank of each word.
class TAV_API CVCurtDictArray : public CVOurDictArray {
protected:
    void ConvAndIns(UINT ordinal, const std::string& word, const EXPORTSET* set) override;
};

/// The words of the page in work on which the engines agree.
class TAV_API CVAdaptiveDictArray : public CVDictArray {
public:
    /// Counts the word and keeps its highest grade. Returns the count.
    UINT add(UINT length, const WCHAR* word, UINT grade);
};

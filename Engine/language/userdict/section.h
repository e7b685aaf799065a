// CUDSection: one named section of a user dictionary. Its entries are words and patterns, each with an attribute and
// perhaps a replacement. The words come first, sorted without regard to case; the patterns follow in the order added.
#pragma once

#include <tav/userdict.h>

#include <string>
#include <string_view>
#include <vector>

#include "language/userdict/patterns.h"

namespace tav {

class ByteWriter;
class CChkFileReader;

/// Where a caller wants an entry. Sizes are in bytes, a text that is cut is not terminated, and null takes nothing.
struct EntryOutput {
    WCHAR* word = nullptr;
    int wordSize = 0;
    DWORD* attribute = nullptr;
    WCHAR* replacement = nullptr;
    int replacementSize = 0;
};

class CUDSection {
public:
    static constexpr int kNoEntry = -1;

    explicit CUDSection(std::string_view name) : name_(name) {}

    const std::string& Name() const { return name_; }
    DWORD Attributes() const { return attributes_; }
    void SetAttributes(DWORD attributes) { attributes_ = attributes; }
    /// For look-ups; a section ignores case at first.
    void SetCaseSensitive(bool caseSensitive) { caseSensitive_ = caseSensitive; }

    int EntryCount() const { return static_cast<int>(offsets_.size()); }
    int LatestInsertPosition() const { return latestInsert_; }

    /// TAV_ERR_SPELL_DUPLICATE when the entry is there; TAV_ERR_SPELL_WORD for one that could not be read back.
    tagTAVERR Add(const WCHAR* word, DWORD attribute = 0, const WCHAR* replacement = nullptr);
    /// TAV_ERR_SPELL_WORD when the entry is not there; TAV_ERR_SPELL_NO_MORE when it was the last one.
    tagTAVERR Delete(const WCHAR* word, DWORD attribute);

    /// CW_FOUND_EXACTLY for a word, else CW_FOUND for a pattern, else CW_REJECTED. Remembers the entry that matched.
    tagCHECKWORDRETURNCODE Lookup(const WCHAR* word);
    /// The replacement of that entry; `size` is in characters. Without one, `hasReplacement` is left as it is.
    tagTAVERR LastReplacement(WCHAR* output, int size, BOOL* hasReplacement);

    /// These three give TAV_ERR_SPELL_NO_MORE past the end.
    tagTAVERR GetEntry(int index, const EntryOutput& output) const;
    tagTAVERR FirstEntry(const EntryOutput& output) { return GetEntry(cursor_ = 0, output); }
    tagTAVERR NextEntry(const EntryOutput& output) { return GetEntry(cursor_ += cursor_ < EntryCount(), output); }

    /// The record of the binary files.
    void Write(ByteWriter& writer) const;
    /// Takes the name, attributes and entries of such a record. One that is cut short after its name is no failure.
    tagTAVERR Read(CChkFileReader& reader);

    /// The words and patterns alone, one a line. Those that the page cannot express are left out.
    void WriteAsText(ByteWriter& writer, const char* pageName) const;

private:
    /// Both texts are terminated.
    struct Entry {
        std::u16string_view word;
        DWORD attribute;
        std::u16string_view replacement;
    };

    /// Where an entry is, or else where it belongs.
    struct Place {
        int index;
        bool found;
    };

    int WordCount() const { return EntryCount() - static_cast<int>(patterns_.size()); }
    const WCHAR* WordAt(int index) const { return texts_.data() + offsets_[index]; }
    Entry EntryAt(int index) const;

    Place Locate(const WCHAR* word, DWORD attribute) const;
    Place LocateWord(const WCHAR* word) const;
    int MatchingWord(const WCHAR* word) const;
    tagTAVERR ReadEntries(CChkFileReader& reader);

    std::string name_;
    DWORD attributes_ = 0;
    bool caseSensitive_ = false;

    std::u16string texts_;           ///< The entries as a file holds them, in the order added.
    std::vector<uint32_t> offsets_;  ///< Where each entry starts in `texts_`.
    std::vector<Pattern> patterns_;

    int matched_ = kNoEntry;
    int latestInsert_ = kNoEntry;
    int cursor_ = 0;
};

}  // namespace tav

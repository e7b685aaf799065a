// The sections of a user dictionary, with the operations that the word checker's and spelling's dictionaries share.
//
// A null or empty name stands for the default section, and an unknown name or index gives TAV_ERR_SPELL_SECTION. The
// operations behave like their exported counterparts in <tav/userdict.h>, but do not test the length of a name.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "language/userdict/section.h"

namespace tav {

/// What SpellSetUD has set; both are empty at first.
struct UserDictDefaults {
    std::string fileName;
    std::string sectionName;
};

UserDictDefaults& UserDictionaryDefaults();

/// The section of a word list, and the default one of a dictionary that has none.
inline constexpr char kDefaultSectionName[] = "[Default]";

class SectionList {
public:
    static constexpr int kNoSection = -1;

    int Count() const { return static_cast<int>(sections_.size()); }
    bool IsChanged() const { return changed_; }
    void SetChanged(bool changed) { changed_ = changed; }

    /// The name that SpellSetUD has set, else that of the first section, else kDefaultSectionName.
    std::string_view DefaultName() const;
    /// Of the first section with that name, or kNoSection.
    int IndexOf(const char* name) const;
    /// Both give null when there is no such section.
    CUDSection* At(int index) const { return index >= 0 && index < Count() ? sections_[index].get() : nullptr; }
    CUDSection* Find(const char* name) const { return At(IndexOf(name)); }

    // ---- Sections ----

    CUDSection& Create(const char* name);
    /// Appends a section that was filled elsewhere.
    CUDSection& Append(std::unique_ptr<CUDSection> section);
    tagTAVERR Delete(const char* name) { return DeleteAt(IndexOf(name)); }
    tagTAVERR DeleteAt(int index);
    /// Leaves the changed flag as it is.
    void Clear();

    tagTAVERR GetAttributes(const char* name, DWORD* attributes) const;
    tagTAVERR SetAttributes(const char* name, DWORD attributes);

    tagTAVERR GetName(int index, char* buffer, int size) const;
    tagTAVERR FirstName(char* buffer, int size);
    tagTAVERR NextName(char* buffer, int size);

    // ---- Entries ----

    tagTAVERR AddWord(const char* name, const WCHAR* word, DWORD attribute, const WCHAR* replacement = nullptr);
    tagTAVERR DeleteWord(const char* name, const WCHAR* word, DWORD attribute);

    tagTAVERR GetEntryCount(int index, int* count) const;
    tagTAVERR GetLatestInsertPosition(int index, int* position) const;
    tagTAVERR GetEntry(int index, int entryIndex, const EntryOutput& output) const;
    tagTAVERR FirstEntry(const char* name, const EntryOutput& output, int* count = nullptr);
    tagTAVERR NextEntry(const EntryOutput& output);

    // ---- Look-ups. An unknown section leaves the verdict CW_NOT_FOUND. Sizes are in characters. ----

    tagTAVERR Lookup(const char* name, const WCHAR* word, tagCHECKWORDRETURNCODE* verdict);
    tagTAVERR Replace(const char* name, const WCHAR* word, WCHAR* output, int size, tagCHECKWORDRETURNCODE* verdict,
                      BOOL* hasReplacement);
    tagTAVERR LastReplacement(const char* name, WCHAR* output, int size, BOOL* hasReplacement);

private:
    std::string_view NameOrDefault(const char* name) const { return name && *name ? name : DefaultName(); }

    std::vector<std::unique_ptr<CUDSection>> sections_;
    int nameCursor_ = kNoSection;
    CUDSection* enumerated_ = nullptr;  ///< The section whose entries are being enumerated.
    bool changed_ = false;
};

}  // namespace tav

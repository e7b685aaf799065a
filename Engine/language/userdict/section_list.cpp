/*
 * Owns the sections of a dictionary and forwards each operation to the one that a name or index
 * selects. Names are resolved in IndexOf, where a null or empty one becomes the default, and At
 * turns a bad index into null, which the operations report as TAV_ERR_SPELL_SECTION. Two
 * enumerations keep state here: `nameCursor_` for section names, and `enumerated_` for the section
 * whose own cursor walks its entries. Edits set `changed_`, which Clear leaves alone.
 */
#include "language/userdict/section_list.h"

#include <algorithm>

#include "language/userdict/wide_copy.h"
#include "platform/text.h"

namespace tav {

UserDictDefaults& UserDictionaryDefaults() {
    static UserDictDefaults& defaults = *new UserDictDefaults;  // Clients may quit from their own static destructors.
    return defaults;
}

// The view points into the defaults or into a section, so it holds only until that name changes or
// the section goes.
std::string_view SectionList::DefaultName() const {
    const std::string& chosen = UserDictionaryDefaults().sectionName;
    if (!chosen.empty()) return chosen;
    if (!sections_.empty()) return sections_.front()->Name();
    return kDefaultSectionName;
}

// The comparison respects case. A default name set by the client need not exist as a section, so
// even a null name can give kNoSection.
int SectionList::IndexOf(const char* name) const {
    const auto section = std::ranges::find(sections_, NameOrDefault(name), &CUDSection::Name);
    return section == sections_.end() ? kNoSection : static_cast<int>(section - sections_.begin());
}

// ---- Sections ----

CUDSection& SectionList::Create(const char* name) { return Append(std::make_unique<CUDSection>(NameOrDefault(name))); }

CUDSection& SectionList::Append(std::unique_ptr<CUDSection> section) {
    changed_ = true;
    // The vector may move its pointers as it grows, but the sections stay where they are, so the
    // reference and `enumerated_` remain valid.
    return *sections_.emplace_back(std::move(section));
}

tagTAVERR SectionList::DeleteAt(int index) {
    if (!At(index)) return TAV_ERR_SPELL_SECTION;
    // Otherwise NextEntry would use a destroyed section.
    if (At(index) == enumerated_) enumerated_ = nullptr;
    sections_.erase(sections_.begin() + index);
    changed_ = true;
    return TAV_OK;
}

void SectionList::Clear() {
    sections_.clear();
    nameCursor_ = kNoSection;
    enumerated_ = nullptr;
}

tagTAVERR SectionList::GetAttributes(const char* name, DWORD* attributes) const {
    const CUDSection* section = Find(name);
    if (!section) return TAV_ERR_SPELL_SECTION;
    if (attributes) *attributes = section->Attributes();
    return TAV_OK;
}

tagTAVERR SectionList::SetAttributes(const char* name, DWORD attributes) {
    CUDSection* section = Find(name);
    if (!section) return TAV_ERR_SPELL_SECTION;
    section->SetAttributes(attributes);
    changed_ = true;
    return TAV_OK;
}

tagTAVERR SectionList::GetName(int index, char* buffer, int size) const {
    const CUDSection* section = At(index);
    // An unknown index empties the buffer instead of leaving old text in it.
    CopyAtMost(buffer, size, section ? section->Name() : "");
    return section ? TAV_OK : TAV_ERR_SPELL_SECTION;
}

tagTAVERR SectionList::FirstName(char* buffer, int size) {
    nameCursor_ = kNoSection;
    return NextName(buffer, size);
}

tagTAVERR SectionList::NextName(char* buffer, int size) {
    // Stops at Count(). With two sections the cursor goes from -1 to 0, 1 and 2, and further calls
    // keep answering TAV_ERR_SPELL_NO_MORE.
    if (nameCursor_ < Count()) ++nameCursor_;
    return GetName(nameCursor_, buffer, size) == TAV_OK ? TAV_OK : TAV_ERR_SPELL_NO_MORE;
}

// ---- Entries ----

tagTAVERR SectionList::AddWord(const char* name, const WCHAR* word, DWORD attribute, const WCHAR* replacement) {
    CUDSection* section = Find(name);
    // The new section stays, and the list counts as changed, even if the word is then refused.
    if (!section) section = &Create(name);
    const tagTAVERR result = section->Add(word, attribute, replacement);
    if (result == TAV_OK) changed_ = true;
    return result;
}

tagTAVERR SectionList::DeleteWord(const char* name, const WCHAR* word, DWORD attribute) {
    const int index = IndexOf(name);
    if (index == kNoSection) return TAV_ERR_SPELL_SECTION;
    const tagTAVERR result = At(index)->Delete(word, attribute);
    if (result == TAV_OK) changed_ = true;
    // The word was the section's last, so the section goes too, and DeleteAt sets the changed
    // flag. The caller still receives TAV_ERR_SPELL_NO_MORE.
    if (result == TAV_ERR_SPELL_NO_MORE) DeleteAt(index);
    return result;
}

tagTAVERR SectionList::GetEntryCount(int index, int* count) const {
    const CUDSection* section = At(index);
    if (count) *count = section ? section->EntryCount() : 0;
    return section ? TAV_OK : TAV_ERR_SPELL_SECTION;
}

tagTAVERR SectionList::GetLatestInsertPosition(int index, int* position) const {
    const CUDSection* section = At(index);
    // The output is written on failure as well, here with kNoEntry and in GetEntryCount with 0.
    if (position) *position = section ? section->LatestInsertPosition() : CUDSection::kNoEntry;
    return section ? TAV_OK : TAV_ERR_SPELL_SECTION;
}

tagTAVERR SectionList::GetEntry(int index, int entryIndex, const EntryOutput& output) const {
    const CUDSection* section = At(index);
    return section ? section->GetEntry(entryIndex, output) : TAV_ERR_SPELL_SECTION;
}

tagTAVERR SectionList::FirstEntry(const char* name, const EntryOutput& output, int* count) {
    const int index = IndexOf(name);
    enumerated_ = At(index);
    // For an unknown name `enumerated_` is null and this returns before it is used; a later
    // NextEntry then answers TAV_ERR_SPELL_NO_MORE.
    if (const tagTAVERR error = GetEntryCount(index, count)) return error;
    return enumerated_->FirstEntry(output);
}

tagTAVERR SectionList::NextEntry(const EntryOutput& output) {
    return enumerated_ ? enumerated_->NextEntry(output) : TAV_ERR_SPELL_NO_MORE;
}

// ---- Look-ups ----

tagTAVERR SectionList::Lookup(const char* name, const WCHAR* word, tagCHECKWORDRETURNCODE* verdict) {
    CUDSection* section = Find(name);
    const tagCHECKWORDRETURNCODE answer = section ? section->Lookup(word) : CW_NOT_FOUND;
    if (verdict) *verdict = answer;
    return section ? TAV_OK : TAV_ERR_SPELL_SECTION;
}

tagTAVERR SectionList::Replace(const char* name, const WCHAR* word, WCHAR* output, int size,
                               tagCHECKWORDRETURNCODE* verdict, BOOL* hasReplacement) {
    // The result can be dropped, because LastReplacement looks for the same name and reports the
    // same error. A rejected word gives TAV_OK and an empty output.
    Lookup(name, word, verdict);
    return LastReplacement(name, output, size, hasReplacement);
}

tagTAVERR SectionList::LastReplacement(const char* name, WCHAR* output, int size, BOOL* hasReplacement) {
    CopyAtMost(output, size, u"");
    CUDSection* section = Find(name);
    return section ? section->LastReplacement(output, size, hasReplacement) : TAV_ERR_SPELL_SECTION;
}

}  // namespace tav

// The exported functions of <tav/userdict.h>.
#include <tav/userdict.h>

#include "language/wordcheck/registry.h"
#include "language/wordcheck/user_dictionary.h"
#include "platform/text.h"

using namespace tav;

namespace {

// Runs `work` on the dictionary behind the handle. The kind is tested before the cast, because a
// static_cast to the wrong class would be undefined behaviour; a dictionary of another kind gives
// the same error code as a user dictionary whose lock cannot be had.
template <class Work>
tagTAVERR OnUserDictionary(HCHKDICT handle, const Work& work) {
    return OnDictionary(handle, [&](CChkDict& dictionary) {
        return dictionary.Kind() == CHK_DICT_USER ? work(static_cast<CChkUserDict&>(dictionary)) : TAV_ERR_SPELL_HANDLE;
    });
}

// For calls that need only the sections. It goes through OnUserDictionary, so the test of the kind
// holds here as well.
template <class Work>
tagTAVERR OnSections(HCHKDICT handle, const Work& work) {
    return OnUserDictionary(handle, [&](CChkUserDict& dictionary) { return work(dictionary.Sections()); });
}

// A null name counts as empty and passes, and so does a name of exactly TAV_SECTION_NAME_MAX
// characters.
bool IsTooLong(const char* section) { return TextOrEmpty(section).size() > TAV_SECTION_NAME_MAX; }

}  // namespace

// ---- Files ----

tagTAVERR ChkLoadUserDict(const char* path, HCHKDICT* dictionary, const char* pageName) {
    // The file is read within the registering call, before the caller can use the handle.
    // CChkUserDict::CheckWord depends on this when it goes on without its lock.
    return LoadAndRegister<CChkUserDict>(dictionary,
                                         [&](CChkDict& loaded) { return loaded.LoadFileWithPage(path, pageName); });
}

tagTAVERR ChkSaveUD(HCHKDICT dictionary, const char* path, int type, const char* pageName) {
    return OnUserDictionary(dictionary, [&](CChkUserDict& user) { return user.Save(path, type, pageName); });
}

tagTAVERR ChkIsUDChanged(HCHKDICT dictionary, BOOL* changed) {
    return OnSections(dictionary, [&](SectionList& sections) { return Deliver(changed, sections.IsChanged()); });
}

tagTAVERR ChkGetUDName(HCHKDICT dictionary, char* path, int size) {
    return OnUserDictionary(dictionary, [&](CChkUserDict& user) {
        // This is the path of the last successful load or the last save call. It is empty for a
        // dictionary loaded without a path, and also after a save without one, even though that
        // save wrote to the default file.
        CopyAtMost(path, size, user.FileName());
        return TAV_OK;
    });
}

// ---- Sections ----

tagTAVERR ChkCreateUDSection(HCHKDICT dictionary, const char* section) {
    // The length is tested before the handle, so a name that is too long gives the section error
    // even with a bad handle.
    if (IsTooLong(section)) return TAV_ERR_SPELL_SECTION;
    return OnSections(dictionary, [&](SectionList& sections) {
        // The caller gets TAV_OK whatever Create did with the name.
        sections.Create(section);
        return TAV_OK;
    });
}

tagTAVERR ChkDeleteUDSection(HCHKDICT dictionary, const char* section) {
    if (IsTooLong(section)) return TAV_ERR_SPELL_SECTION;
    return OnSections(dictionary, [&](SectionList& sections) { return sections.Delete(section); });
}

tagTAVERR ChkGetFirstUDSection(HCHKDICT dictionary, char* section, int size, int* count) {
    return OnSections(dictionary, [&](SectionList& sections) {
        // The count is delivered before the first name is fetched, so the caller has it even when
        // FirstName reports an error.
        Deliver(count, sections.Count());
        return sections.FirstName(section, size);
    });
}

tagTAVERR ChkGetNextUDSection(HCHKDICT dictionary, char* section, int size) {
    // The caller passes no position, so the place in the walk is kept with the dictionary. Two
    // walks through the same dictionary at once would disturb each other; ChkGetSectNum with
    // ChkGetSect reads by index instead.
    return OnSections(dictionary, [&](SectionList& sections) { return sections.NextName(section, size); });
}

tagTAVERR ChkGetSectNum(HCHKDICT dictionary, int* count) {
    return OnSections(dictionary, [&](SectionList& sections) { return Deliver(count, sections.Count()); });
}

tagTAVERR ChkGetSect(HCHKDICT dictionary, int index, char* section, int size) {
    return OnSections(dictionary, [&](SectionList& sections) { return sections.GetName(index, section, size); });
}

tagTAVERR ChkGetSectionIndex(HCHKDICT dictionary, const char* section, int* index) {
    // The result of IndexOf is handed on as it is; a name it does not know gets no error code of
    // its own here.
    return OnSections(dictionary, [&](SectionList& sections) { return Deliver(index, sections.IndexOf(section)); });
}

tagTAVERR ChkGetSectionAttributes(HCHKDICT dictionary, const char* section, DWORD* attributes) {
    return OnSections(dictionary, [&](SectionList& sections) { return sections.GetAttributes(section, attributes); });
}

tagTAVERR ChkSetSectionAttributes(HCHKDICT dictionary, const char* section, DWORD attributes) {
    return OnSections(dictionary, [&](SectionList& sections) { return sections.SetAttributes(section, attributes); });
}

// ---- Entries ----

// An edit of a section counts as a change even when the entry was already there, or was not.

tagTAVERR ChkAddUDWord(HCHKDICT dictionary, const char* section, const WCHAR* word, DWORD attribute) {
    if (IsTooLong(section)) return TAV_ERR_SPELL_SECTION;
    return OnSections(dictionary, [&](SectionList& sections) {
        // The result is kept so that the caller still learns of a failure, while the change is
        // noted either way. A name that is too long returns earlier and leaves the change mark
        // alone.
        const tagTAVERR result = sections.AddWord(section, word, attribute);
        sections.SetChanged(true);
        return result;
    });
}

tagTAVERR ChkDeleteUDWord(HCHKDICT dictionary, const char* section, const WCHAR* word, DWORD attribute) {
    return OnSections(dictionary, [&](SectionList& sections) {
        // An unknown section must be caught before the edit, or the dictionary would count as
        // changed although there was nothing to delete from.
        if (!sections.Find(section)) return TAV_ERR_SPELL_SECTION;
        const tagTAVERR result = sections.DeleteWord(section, word, attribute);
        sections.SetChanged(true);
        return result;
    });
}

tagTAVERR ChkGetFirstUDWord(HCHKDICT dictionary, const char* section, WCHAR* word, int size, DWORD* attribute,
                            int* count) {
    // Only the word and its attribute are asked for; the two replacement fields keep their
    // defaults.
    const EntryOutput output{word, size, attribute};
    return OnSections(dictionary, [&](SectionList& sections) { return sections.FirstEntry(section, output, count); });
}

tagTAVERR ChkGetNextUDWord(HCHKDICT dictionary, WCHAR* word, int size, DWORD* attribute) {
    // No section is named, so this continues the walk that ChkGetFirstUDWord began and depends on
    // that call.
    return OnSections(dictionary, [&](SectionList& sections) { return sections.NextEntry({word, size, attribute}); });
}

tagTAVERR ChkGetSectWordNum(HCHKDICT dictionary, int sectionIndex, int* count) {
    return OnSections(dictionary, [&](SectionList& sections) { return sections.GetEntryCount(sectionIndex, count); });
}

tagTAVERR ChkGetSectWord(HCHKDICT dictionary, int sectionIndex, int entryIndex, WCHAR* word, int wordSize,
                         DWORD* attribute, WCHAR* replacement, int replacementSize) {
    // Unlike the first and next calls, this one also returns the entry's replacement, and it names
    // its entry by index, so it needs no earlier call.
    const EntryOutput output{word, wordSize, attribute, replacement, replacementSize};
    return OnSections(dictionary,
                      [&](SectionList& sections) { return sections.GetEntry(sectionIndex, entryIndex, output); });
}

tagTAVERR ChkGetSectLatestInsertPos(HCHKDICT dictionary, int sectionIndex, int* entryIndex) {
    // Section and entry are given as indexes, the same pair that ChkGetSectWord takes.
    return OnSections(
        dictionary, [&](SectionList& sections) { return sections.GetLatestInsertPosition(sectionIndex, entryIndex); });
}

// ---- Replacements ----

tagTAVERR ChkReplaceWord(HCHKDICT dictionary, const char* section, const WCHAR* word, WCHAR* replacement, int size,
                         tagCHECKWORDRETURNCODE* verdict, BOOL* hasReplacement) {
    return OnSections(dictionary, [&](SectionList& sections) {
        return sections.Replace(section, word, replacement, size, verdict, hasReplacement);
    });
}

tagTAVERR ChkGetLastReplacement(HCHKDICT dictionary, const char* section, WCHAR* replacement, int size,
                                BOOL* hasReplacement) {
    // No word is passed, so the answer can come only from what an earlier call, such as
    // ChkReplaceWord, left in the sections.
    return OnSections(dictionary, [&](SectionList& sections) {
        return sections.LastReplacement(section, replacement, size, hasReplacement);
    });
}

// The exported functions on the user dictionary and the personal word list of an instance.
#include "language/spelling/spell_globals.h"
#include "language/wordcheck/registry.h"
#include "platform/error_text.h"

using namespace tav;

namespace {

// Counted in internal codes, and the limit itself passes: SpellAddWordToPD takes a word of 64
// codes and refuses one of 65.
constexpr int kLongestListWord = 64;

/// Records a failure of `work` with `name` as its text, unless the work recorded a text of its own about the file
/// of that name, such as the line that it refuses.
template <class Work>
tagTAVERR RecordFailure(const Work& work, const char* name) {
    // The text is read before the work starts, because a text that is already there may come from
    // an earlier call and would otherwise pass for one that this work recorded.
    const std::string before = RecordedErrorText();
    const tagTAVERR result = work();
    if (result == TAV_OK) return TAV_OK;
    const std::string recorded = RecordedErrorText();
    // With the name "my.ud", a new text such as "my.ud, 12" stays as the work recorded it, since
    // it says more than the name alone. The comma and space belong to the test, so a text about
    // "my.ud2" does not match. A null or empty name skips the test.
    if (name && *name && recorded != before && recorded.starts_with(name + std::string(", "))) return result;
    // Every other failure gets the name as its text, in place of whatever the work recorded. A
    // null name becomes an empty text.
    return TavSetError(result, 0, name ? name : "");
}

/// These two record a failure of the work, with `name` as its text.
template <class Work>
tagTAVERR OnUserDictionary(HSPELL spell, const Work& work, const char* name = nullptr) {
    // RecordFailure stands inside OnInstance, so it sees what the work answers on a found
    // instance. An answer that OnInstance gives without running the lambda does not pass through
    // it.
    return OnInstance(spell, [&](SpellInstance& instance) {
        return RecordFailure([&] { return work(instance.UserDictionary()); }, name);
    });
}

template <class Work>
tagTAVERR OnWordList(HSPELL spell, const Work& work, const char* name = nullptr) {
    // The same nesting as in OnUserDictionary, with the instance's word list handed to the work.
    return OnInstance(spell,
                      [&](SpellInstance& instance) { return RecordFailure([&] { return work(instance.WordList()); }, name); });
}

}  // namespace

// ---- The user dictionary: files ----

tagTAVERR SpellLoadUD(HSPELL spell, const char* path) {
    // The path is passed twice: to Load, and as the name under which RecordFailure records a
    // failure. Without the second the recorded text would be empty.
    return OnUserDictionary(
        spell, [&](CSpellUserDict& words) { return words.Load(path); }, path);
}

tagTAVERR SpellSaveUD(HSPELL spell, const char* path) {
    return OnUserDictionary(
        spell, [&](CSpellUserDict& words) { return words.Save(path); }, path);
}

tagTAVERR SpellCloseUD(HSPELL spell) {
    // Clear has no result to pass on, so the lambda supplies TAV_OK. Save is not called here; a
    // client that wants to keep changes asks SpellGetUDState and calls SpellSaveUD first.
    return OnUserDictionary(spell, [](CSpellUserDict& words) {
        words.Clear();
        return TAV_OK;
    });
}

tagTAVERR SpellGetUDState(HSPELL spell, BOOL* changed) {
    return OnUserDictionary(spell, [&](CSpellUserDict& words) { return Deliver(changed, words.IsChanged()); });
}

// ---- The user dictionary: sections ----

tagTAVERR SpellCreateSect(HSPELL spell, const char* section) {
    // The call reports TAV_OK once Create has returned, so the result does not tell whether the
    // section was new.
    return OnUserDictionary(spell, [&](CSpellUserDict& words) {
        words.Create(section);
        return TAV_OK;
    });
}

tagTAVERR SpellDeleteSection(HSPELL spell, const char* section) {
    // The failure is recorded with the section's name as its text, as the file calls do with their
    // path.
    return OnUserDictionary(
        spell, [&](CSpellUserDict& words) { return words.Delete(section); }, section);
}

tagTAVERR SpellGetSectionIndex(HSPELL spell, const char* section, int* index) {
    // The result is that of Deliver, so whether the section was found has to be read from the
    // index.
    return OnUserDictionary(spell, [&](CSpellUserDict& words) { return Deliver(index, words.IndexOf(section)); });
}

tagTAVERR SpellGetFirstSection(HSPELL spell, char* section, int size) {
    // FirstName and NextName are given no position, so the place of the walk is kept behind the
    // handle. Two walks over the sections of one instance would therefore disturb each other.
    return OnUserDictionary(spell, [&](CSpellUserDict& words) { return words.FirstName(section, size); });
}

tagTAVERR SpellGetNextSection(HSPELL spell, char* section, int size) {
    return OnUserDictionary(spell, [&](CSpellUserDict& words) { return words.NextName(section, size); });
}

tagTAVERR SpellSetSectionAttributes(HSPELL spell, const char* section, DWORD attributes) {
    return OnUserDictionary(spell, [&](CSpellUserDict& words) { return words.SetAttributes(section, attributes); });
}

tagTAVERR SpellGetSectionAttributes(HSPELL spell, const char* section, DWORD* attributes) {
    return OnUserDictionary(spell, [&](CSpellUserDict& words) { return words.GetAttributes(section, attributes); });
}

tagTAVERR SpellGetSectNum(HSPELL spell, int* count) {
    return OnUserDictionary(spell, [&](CSpellUserDict& words) { return Deliver(count, words.Count()); });
}

tagTAVERR SpellGetSect(HSPELL spell, int index, char* section, int size) {
    // Access by number, with no part in the walk of the two calls above; SpellGetSectNum gives the
    // number of sections.
    return OnUserDictionary(spell, [&](CSpellUserDict& words) { return words.GetName(index, section, size); });
}

// ---- The user dictionary: entries ----

tagTAVERR SpellAddWordUD(HSPELL spell, const char* section, const WCHAR* word, DWORD attribute,
                         const WCHAR* replacement) {
    // Tested before the handle is looked at, so a null or empty word gives TAV_ERR_SPELL_WORD even
    // with a bad handle. The pointer is tested first, because the second test reads through it.
    if (!word || !*word) return TavSetError(TAV_ERR_SPELL_WORD, 0, "");
    return OnUserDictionary(
        spell, [&](CSpellUserDict& words) { return words.AddWord(section, word, attribute, replacement); });
}

tagTAVERR SpellDeleteWordUD(HSPELL spell, const char* section, const WCHAR* word, DWORD attribute) {
    return OnUserDictionary(spell, [&](CSpellUserDict& words) { return words.DeleteWord(section, word, attribute); });
}

tagTAVERR SpellGetFirstWordUD(HSPELL spell, const char* section, WCHAR* word, int wordSize, DWORD* attribute,
                              WCHAR* replacement, int replacementSize) {
    // Gathers the caller's buffers and their sizes, so that the first, the next and the numbered
    // entry are all delivered through the same structure.
    const EntryOutput output{word, wordSize, attribute, replacement, replacementSize};
    return OnUserDictionary(spell, [&](CSpellUserDict& words) {
        // A dictionary without sections answers as a walk that has ended, whatever section was
        // asked for. This answer is not TAV_OK, so RecordFailure records it too, with an empty
        // text.
        return words.Count() == 0 ? TAV_ERR_SPELL_NO_MORE : words.FirstEntry(section, output);
    });
}

tagTAVERR SpellGetNextWordUD(HSPELL spell, WCHAR* word, int wordSize, DWORD* attribute, WCHAR* replacement,
                             int replacementSize) {
    const EntryOutput output{word, wordSize, attribute, replacement, replacementSize};
    // No section is passed: the walk goes on from the place that the dictionary keeps, so
    // SpellGetFirstWordUD has to come first.
    return OnUserDictionary(spell, [&](CSpellUserDict& words) { return words.NextEntry(output); });
}

tagTAVERR SpellGetSectWordNum(HSPELL spell, int sectionIndex, int* count) {
    return OnUserDictionary(spell, [&](CSpellUserDict& words) { return words.GetEntryCount(sectionIndex, count); });
}

tagTAVERR SpellGetSectWord(HSPELL spell, int sectionIndex, int entryIndex, WCHAR* word, int wordSize, DWORD* attribute,
                           WCHAR* replacement, int replacementSize) {
    const EntryOutput output{word, wordSize, attribute, replacement, replacementSize};
    // Both places are given by number, so this needs no walk to have been started.
    return OnUserDictionary(spell,
                            [&](CSpellUserDict& words) { return words.GetEntry(sectionIndex, entryIndex, output); });
}

tagTAVERR SpellGetSectLatestInsertPos(HSPELL spell, int sectionIndex, int* entryIndex) {
    return OnUserDictionary(
        spell, [&](CSpellUserDict& words) { return words.GetLatestInsertPosition(sectionIndex, entryIndex); });
}

tagTAVERR SpellReplaceWord(HSPELL spell, const char* section, const WCHAR* word, WCHAR* replacement, int size,
                           Verdict* verdict, BOOL* hasReplacement) {
    // This and SpellGetLastReplacement go straight to OnInstance, so their answers are returned
    // without RecordFailure setting an error text.
    return OnInstance(spell, [&](SpellInstance& instance) {
        return instance.UserDictionary().Replace(section, word, replacement, size, verdict, hasReplacement);
    });
}

tagTAVERR SpellGetLastReplacement(HSPELL spell, const char* section, WCHAR* replacement, int size,
                                  BOOL* hasReplacement) {
    return OnInstance(spell, [&](SpellInstance& instance) {
        return instance.UserDictionary().LastReplacement(section, replacement, size, hasReplacement);
    });
}

// ---- The personal word list ----

tagTAVERR SpellLoadPD(HSPELL spell, const char* path) {
    // As with the user dictionary, the path also serves as the text of a recorded failure.
    return OnWordList(
        spell, [&](PDWordList& list) { return list.Load(path); }, path);
}

tagTAVERR SpellSavePD(HSPELL spell, const char* path) {
    return OnWordList(
        spell, [&](PDWordList& list) { return list.Save(path); }, path);
}

tagTAVERR SpellClosePD(HSPELL spell) {
    // As in SpellCloseUD, the lambda supplies the result and makes no call to Save;
    // SpellGetPDState tells beforehand whether the list was modified.
    return OnWordList(spell, [](PDWordList& list) {
        list.Close();
        return TAV_OK;
    });
}

tagTAVERR SpellGetPDState(HSPELL spell, BOOL* changed) {
    return OnWordList(spell, [&](PDWordList& list) { return Deliver(changed, list.IsModified()); });
}

tagTAVERR SpellAddWordToPD(HSPELL spell, const WCHAR* codes, int count) {
    // Zero, negative and too great counts are refused before the codes are read or the handle is
    // looked up. The later conversion by CodesOf thus gets 1 to 64.
    if (count <= 0 || count > kLongestListWord) return TavSetError(TAV_ERR_SPELL_WORD, 0, "");
    return OnWordList(spell, [&](PDWordList& list) { return list.Add(CodesOf(codes, count)); });
}

tagTAVERR SpellDeleteWordFromPD(HSPELL spell, const WCHAR* codes, int count) {
    return OnWordList(spell, [&](PDWordList& list) { return list.Remove(CodesOf(codes, count)); });
}

tagTAVERR SpellGetFirstFromPD(HSPELL spell, WCHAR* codes, UINT* length, UINT size) {
    return OnWordList(spell, [&](PDWordList& list) {
        // The first word is simply the next one after a rewind. The list keeps one position, which
        // SpellGetNextFromPD moves on, so calling this in the middle of a walk starts that walk
        // again.
        list.Rewind();
        return list.Next(codes, length, size);
    });
}

tagTAVERR SpellGetNextFromPD(HSPELL spell, WCHAR* codes, UINT* length, UINT size) {
    return OnWordList(spell, [&](PDWordList& list) { return list.Next(codes, length, size); });
}

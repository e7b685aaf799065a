// A spell engine with a few words in each of several kinds of dictionary. It suggests, in the order of its list, the
// words that begin like the subject, and its pattern search finds nothing.
#include <tav/spell_module.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

struct Dictionary {
    SpellLangInfo info;
    const char* page;  ///< null for one that refuses to open
    std::vector<std::u16string> words;
};

// The order is that of the enumeration. The last two differ in how they go wrong: French does not
// open at all, while Italian opens and then names an odd code page.
const Dictionary kInstalled[] = {
    {{LANG_ENGLISH, "DMD English", 0, {}},
     "Windows ANSI",
     {u"forms", u"from", u"farm", u"form", u"house", u"example", u"well", u"known", u"is", u"café"}},
    {{LANG_GERMAN, "Inso German", 0, {}}, "Windows ANSI", {u"Haus", u"Bär"}},
    {{LANG_GERMAN, "German Medical", 1, {}}, "Windows ANSI", {u"Aorta"}},
    {{LANG_ANY, "Names", 1, {}}, "Windows ANSI", {u"Oslo"}},
    {{LANG_RUSSIAN, "Russian", 0, {}}, "unicode", {u"дом", u"дым"}},
    {{LANG_FRENCH, "French", 0, {}}, nullptr, {}},
    {{LANG_ITALIAN, "Italian", 0, {}}, "No such page", {}},
};

/// What every file whose name ends in ".law" holds.
const Dictionary kLoadable = {{LANG_ENGLISH, "Law", 1, {}}, "Windows ANSI", {u"tort"}};

// What one handle refers to. The dictionary is static data and outlives each session.
// SP_IsGoodWord sets the subject that the suggestions start from, and next is the position in the
// word list.
struct Session {
    const Dictionary* dictionary;
    std::u16string subject;
    size_t next = 0;
    _tagMDMD_Index container{};

    // The string literal makes this a comparison of text, not of pointers.
    bool IsUnicode() const { return dictionary->page == "unicode"s; }
};

// Shared by all callers, so only one enumeration can run at a time.
size_t nextLanguage = 0;
SP_HANDLE lastHandle = 0;
// A map keeps its elements in place, so the container pointer from SP_GetMDMD holds until
// SP_Close, whatever other sessions come and go.
std::map<SP_HANDLE, Session> sessions;

// Returns 0 for success, like the entries below. On failure the handle is left untouched and no
// session is made.
int Open(const Dictionary& dictionary, SP_HANDLE* handle) {
    if (!dictionary.page) return 1;
    *handle = ++lastHandle;
    sessions[*handle].dictionary = &dictionary;
    return 0;
}

}  // namespace

int SP_GetFirstLang(SpellLangInfo* info) {
    nextLanguage = 0;
    return SP_GetNextLang(info);
}

int SP_GetNextLang(SpellLangInfo* info) {
    if (nextLanguage == std::size(kInstalled)) return 1;
    *info = kInstalled[nextLanguage++].info;
    return 0;
}

// Goes by the name alone; the language in info plays no part.
int SP_Init(const SpellLangInfo* info, SP_HANDLE* handle) {
    for (const Dictionary& dictionary : kInstalled) {
        if (std::strcmp(dictionary.info.name, info->name) == 0) return Open(dictionary, handle);
    }
    return 1;
}

int SP_Load(const char* path, SP_HANDLE* handle, SpellLangInfo* info) {
    *info = kLoadable.info;
    // Only the end of the path counts; the file itself is not opened. The info is filled in even
    // when the answer is a failure.
    return std::string_view(path).ends_with(".law") ? Open(kLoadable, handle) : 1;
}

int SP_Close(SP_HANDLE handle) { return sessions.erase(handle) == 0; }

// An unknown handle throws from at(). The size must exceed the name's length, 13 or more for
// "Windows ANSI", for the copy to end with a terminator.
int SP_GetCodePage(SP_HANDLE handle, char* pageName, int size) {
    std::strncpy(pageName, sessions.at(handle).dictionary->page, size);
    return 0;
}

int SP_GetMDMD(SP_HANDLE handle, _tagMDMD_Index** container) {
    *container = &sessions.at(handle).container;
    return 0;
}

int SP_IsGoodWord(SP_HANDLE handle, const void* word, BOOL* good) {
    Session& session = sessions.at(handle);
    if (session.IsUnicode()) {
        session.subject = static_cast<const WCHAR*>(word);
    } else {
        const auto* bytes = static_cast<const BYTE*>(word);
        // Reading unsigned bytes makes 0xE9 the code U+00E9, which matches the é in "café"; a
        // signed char would give 0xFFE9.
        session.subject.assign(bytes, bytes + std::strlen(static_cast<const char*>(word)));
    }
    *good = false;
    // The match is exact, including case: "haus" is not a good word in the German list.
    for (const std::u16string& known : session.dictionary->words) *good |= known == session.subject;
    return 0;
}

// Takes no word, so SP_IsGoodWord must have been called on this handle before.
int SP_SuggFirst(SP_HANDLE handle, void* suggestion, BOOL* found) {
    sessions.at(handle).next = 0;
    return SP_SuggNext(handle, suggestion, found);
}

int SP_SuggNext(SP_HANDLE handle, void* suggestion, BOOL* found) {
    Session& session = sessions.at(handle);
    *found = false;
    // Goes on to the next word with the same first letter. For "fxrm" the calls give "forms",
    // "from", "farm" and "form", then found stays false. An empty subject matches nothing.
    while (!*found && session.next < session.dictionary->words.size()) {
        const std::u16string& word = session.dictionary->words[session.next++];
        *found = word[0] == session.subject[0];
        // Runs one past the last letter so that the terminator is copied too.
        for (size_t i = 0; *found && i <= word.size(); ++i) {
            if (session.IsUnicode()) {
                static_cast<WCHAR*>(suggestion)[i] = word[i];
            } else {
                static_cast<char*>(suggestion)[i] = static_cast<char>(word[i]);
            }
        }
    }
    return 0;
}

int SP_WildFirst(SP_HANDLE handle, const void* /*pattern*/, void* match, BOOL* found) {
    return SP_WildNext(handle, match, found);
}

int SP_WildNext(SP_HANDLE /*handle*/, void* /*match*/, BOOL* found) {
    *found = false;
    return 0;
}

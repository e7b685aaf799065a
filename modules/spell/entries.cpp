// "QvDsDawg.dll": the spell engine over word graphs. A language is offered when the home folder has a dictionary that
// is named for its code, such as "eng.dmd". Any other dictionary can be opened as an extension.
#include <tav/kernel.h>
#include <tav/spell_module.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

#include "dictionary.h"

using namespace spell;

namespace {

constexpr int kSuccess = 0, kFailure = 1;

/// Suggestions or matches that are being handed out.
struct Answers {
    std::vector<std::string> words;
    // Index of the word to hand out next. A new search replaces the whole struct, which sets it
    // back to 0.
    size_t next = 0;
};

// What a handle stands for. Suggestions and matches are kept apart, so a client may go through
// both at once.
struct Session {
    Dictionary dictionary;
    // The word last given to SP_IsGoodWord. SP_SuggFirst is passed no word and works from this
    // one; while it is empty there are no suggestions.
    std::string subject;
    Answers suggestions, matches;
};

/// Engines that read a page side by side check words at the same time.
std::mutex sessionsInUse;
// Raised before use, so the first handle is 1. Numbers of closed sessions are not given out again,
// and a call with an old handle fails instead of reaching another session.
SP_HANDLE lastHandle = 0;
// Where the listing of languages goes on. It is one position for the whole process, not one for
// each caller.
int nextLanguage = 0;

std::map<SP_HANDLE, std::unique_ptr<Session>>& Sessions() {
    // Clients may quit from their own static destructors, so only its contents are ever freed.
    union Undestroyed {
        std::map<SP_HANDLE, std::unique_ptr<Session>> sessions{};
        // A union does not destroy its members by itself, so this empty body leaves the map usable
        // during exit.
        ~Undestroyed() {}
    };
    static Undestroyed holder;
    return holder.sessions;
}

// The lock is held while the work runs, so the session cannot be closed under it. The work must
// not call an SP_ function that locks, because the mutex is not recursive.
template <class Work>
int OnSession(SP_HANDLE handle, const Work& work) {
    const std::lock_guard lock(sessionsInUse);
    const auto session = Sessions().find(handle);
    if (session == Sessions().end()) return kFailure;
    work(*session->second);
    return kSuccess;
}

/// Empty for a language that does not exist.
std::string FileNameOf(int language) {
    LANGUAGEINFO info;
    return ChrGetLanguageInfo(language, &info) == TAV_OK ? std::string(info.code) + ".dmd" : "";
}

std::string PathOf(int language) {
    char home[PATH_MAX] = "";
    TavGetHomePath(home, sizeof home);
    // No separator is added, so the home path is taken to end in one.
    return home + FileNameOf(language);
}

bool IsInstalled(int language) {
    const std::string path = PathOf(language);
    _tagDMD_Header header;
    tagLANGUAGES named;
    // The file's own header must name the same language as its file name, or the file is not
    // offered. Only the header is read for this, not the words.
    return access(path.c_str(), R_OK) == 0 && DMD_LoadHeader(path.c_str(), &header) == TAV_OK &&
           DMD_GetLanguageFromHeader(&header, &named) == TAV_OK && named == language;
}

/// The word checker tells the maker of a dictionary by the start of its name.
void Describe(SpellLangInfo& info, tagLANGUAGES language, const char* name, bool isExtension) {
    info = {language, "", isExtension, {}};
    std::snprintf(info.name, sizeof info.name, "DMD %s", name);
}

int Open(const char* path, SP_HANDLE* handle) {
    auto session = std::make_unique<Session>();
    // Loading is done before the lock is taken, so that a large file does not hold up checks in
    // other sessions. Nobody else can reach the new session until it is in the map.
    if (!session->dictionary.Load(path)) return kFailure;
    const std::lock_guard lock(sessionsInUse);
    Sessions()[*handle = ++lastHandle] = std::move(session);
    return kSuccess;
}

// Serves the first and the next calls alike. Running out of words is no failure: `found` becomes
// false and the buffer is left alone. The buffer must hold the longest answer and its zero, which
// is 64 bytes, 2 for inserted letters and 1, or 67.
void HandOut(Answers& answers, void* buffer, BOOL* found) {
    *found = answers.next < answers.words.size();
    if (!*found) return;
    const std::string& word = answers.words[answers.next++];
    word.copy(static_cast<char*>(buffer), word.size());
    static_cast<char*>(buffer)[word.size()] = '\0';
}

}  // namespace

// ---- Dictionaries ----

int SP_GetFirstLang(SpellLangInfo* info) {
    nextLanguage = 0;
    return SP_GetNextLang(info);
}

int SP_GetNextLang(SpellLangInfo* info) {
    while (nextLanguage < LANG_COUNT) {
        // Moves on before the tests, so that the next call starts after this language whether it
        // was offered or skipped.
        const auto language = static_cast<tagLANGUAGES>(nextLanguage++);
        LANGUAGEINFO about;
        if (ChrGetLanguageInfo(language, &about) != TAV_OK || !IsInstalled(language)) continue;
        Describe(*info, language, about.name, false);
        return kSuccess;
    }
    return kFailure;
}

int SP_GetFirstFileName(int language, char* name, int size) {
    // snprintf takes an unsigned size, in which a negative number would become a huge one.
    if (size <= 0 || !IsInstalled(language)) return kFailure;
    std::snprintf(name, size, "%s", FileNameOf(language).c_str());
    return kSuccess;
}

// A language has a single file here, so there is never a second name.
int SP_GetNextFileName(char*, int) { return TAV_ERR_SPELL_NO_MORE; }

// Of `info` only the language counts; the path is worked out from it again.
int SP_Init(const SpellLangInfo* info, SP_HANDLE* handle) { return Open(PathOf(info->language).c_str(), handle); }

int SP_Load(const char* path, SP_HANDLE* handle, SpellLangInfo* info) {
    if (Open(path, handle) != kSuccess) return kFailure;
    // The language and name come from the loaded file, so they can be told only after it is open.
    return OnSession(*handle, [&](const Session& session) {
        Describe(*info, session.dictionary.Language(), session.dictionary.Name().c_str(), true);
    });
}

int SP_Close(SP_HANDLE handle) {
    const std::lock_guard lock(sessionsInUse);
    // Erasing the session also destroys its dictionary, which releases the container and the
    // graphs in it.
    return Sessions().erase(handle) > 0 ? kSuccess : kFailure;
}

int SP_GetCodePage(SP_HANDLE handle, char* pageName, int size) {
    return size > 0 ? OnSession(handle, [&](Session&) { std::snprintf(pageName, size, "%s", kPageName); }) : kFailure;
}

int SP_GetMDMD(SP_HANDLE handle, _tagMDMD_Index** container) {
    // This is the session's own container, not a copy, so the pointer is good only until SP_Close.
    return OnSession(handle, [&](Session& session) { *container = session.dictionary.Container(); });
}

// ---- Words ----

int SP_IsGoodWord(SP_HANDLE handle, const void* word, BOOL* good) {
    return OnSession(handle, [&](Session& session) {
        session.subject = static_cast<const char*>(word);
        *good = session.dictionary.IsGood(session.subject);
    });
}

int SP_SuggFirst(SP_HANDLE handle, void* suggestion, BOOL* found) {
    return OnSession(handle, [&](Session& session) {
        session.suggestions = {session.dictionary.Suggestions(session.subject)};
        HandOut(session.suggestions, suggestion, found);
    });
}

int SP_SuggNext(SP_HANDLE handle, void* suggestion, BOOL* found) {
    // Before any SP_SuggFirst the list is empty, and `found` is simply false.
    return OnSession(handle, [&](Session& session) { HandOut(session.suggestions, suggestion, found); });
}

int SP_WildFirst(SP_HANDLE handle, const void* pattern, void* match, BOOL* found) {
    return OnSession(handle, [&](Session& session) {
        // The pattern is used directly and the subject stays as it is, so a wildcard search does
        // not disturb later suggestions.
        session.matches = {session.dictionary.Matches(static_cast<const char*>(pattern))};
        HandOut(session.matches, match, found);
    });
}

int SP_WildNext(SP_HANDLE handle, void* match, BOOL* found) {
    return OnSession(handle, [&](Session& session) { HandOut(session.matches, match, found); });
}

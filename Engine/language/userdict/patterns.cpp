/*
 * Binds a regular expression library at run time and wraps its C functions for the dictionary
 * sections. StartPatternModule resolves the entry points, initialises the module, sends it the
 * upper and lower case letters and publishes the result in `started`, through which the methods of
 * Pattern call. Failures come back as module codes and are turned into tagTAVERR here. Patterns
 * have to be gone before StopPatternModule runs, because afterwards there is no function left to
 * delete them with.
 */
#include "language/userdict/patterns.h"

#include <tav/charcode.h>
#include <tav/diagnostics.h>

#include <cwctype>
#include <utility>
#include <vector>

#include "platform/module.h"
#include "platform/paths.h"

namespace tav {
namespace {

constexpr char kModuleFile[] = "qregexp.dll";

// Callbacks handed to RE_Init. The lambdas capture nothing, so they convert to plain C function
// pointers.
constexpr RE_SETUP kSetup = {
    .reservedFirst = nullptr,
    .allocate = [](size_t size) { return TavDiagAlloc(TAV_MEM_DEFAULT, size); },
    .release = [](void* block) { TavDiagFree(block); },
    .indexToUnicode = ChrConvIndex2Unicode,
    .unicodeToIndex = ChrConvUnicode2Index,
    .characterCount = ChrGetNumberOfCharacters,
    .toUpper = [](WCHAR unicode) { return static_cast<WCHAR>(std::towupper(unicode)); },
    .reservedLast = nullptr,
};

// The pointers lead into the loaded library, so they hold only as long as `module` keeps it
// loaded.
struct PatternModule {
    Module module;
    decltype(RE_Init)* init;
    decltype(RE_Close)* close;
    decltype(RE_SetUppercaseChars)* setUppercase;
    decltype(RE_SetLowercaseChars)* setLowercase;
    decltype(RE_SetOptions)* setOptions;
    decltype(RE_NewPattern)* newPattern;
    decltype(RE_DeletePattern)* deletePattern;
    decltype(RE_Match)* match;
    decltype(RE_Replace)* replace;
    decltype(RE_FreeReplacement)* freeReplacement;
    decltype(RE_GetLastError)* lastError;
};

/// Null unless started. A plain pointer, so that the end of the process does not unload the module under a worker.
PatternModule* started = nullptr;

tagTAVERR ToResult(int moduleCode) {
    switch (moduleCode) {
        case RE_ERR_LIMIT:
            return TAV_ERR_SPELL_PATTERN_LIMIT;
        case RE_ERR_ARGUMENT:
        case RE_ERR_WORD:
        case RE_ERR_CHARACTER:
            return TAV_ERR_SPELL_WORD;
        case RE_ERR_MEMORY:
            return TAV_ERR_SPELL_MEMORY;
        case RE_ERR_SYNTAX:
        case RE_ERR_TEMPLATE:
        case RE_ERR_FIRST_SYNTAX_DETAIL ... RE_ERR_LAST_SYNTAX_DETAIL:
            return TAV_ERR_SPELL_PATTERN;
        case RE_ERR_INTERNAL:
            return TAV_ERR_SPELL_ENGINE;
        case RE_ERR_NOT_READY:
            return TAV_ERR_SPELL_NOT_READY;
        // An unlisted code counts as success. LastFailure makes up for that where a null result
        // has already shown a failure.
        default:
            return TAV_OK;
    }
}

/// The reason for a null result. It is a failure even when the module names none.
tagTAVERR LastFailure() {
    const tagTAVERR failure = ToResult(started->lastError());
    return failure != TAV_OK ? failure : TAV_ERR_SPELL_PATTERN;
}

tagTAVERR Load(PatternModule& entries) {
    if (const tagTAVERR error = entries.module.Load(HomeFile(kModuleFile))) return error;
    return entries.module.Bind({
        {"RE_Init", &entries.init},
        {"RE_Close", &entries.close},
        {"RE_SetUppercaseChars", &entries.setUppercase},
        {"RE_SetLowercaseChars", &entries.setLowercase},
        {"RE_SetOptions", &entries.setOptions},
        {"RE_NewPattern", &entries.newPattern},
        {"RE_DeletePattern", &entries.deletePattern},
        {"RE_Match", &entries.match},
        {"RE_Replace", &entries.replace},
        {"RE_FreeReplacement", &entries.freeReplacement},
        {"RE_GetLastError", &entries.lastError},
    });
}

tagTAVERR SendLetters(int letterClass, int (*receive)(const WCHAR*)) {
    // One unit for each character and one more. The vector starts zeroed, so a list that does not
    // fill it is terminated.
    std::vector<WCHAR> letters(ChrGetNumberOfCharacters() + 1);
    const int size = static_cast<int>(letters.size() * sizeof(WCHAR));
    if (const tagTAVERR error = ChrGetFilteredGroup(letterClass, "Unicode", size, letters.data())) return error;
    return ToResult(receive(letters.data()));
}

}  // namespace

tagTAVERR StartPatternModule() {
    // A repeated start closes the running module first; when none is running this does nothing.
    StopPatternModule();
    auto entries = std::make_unique<PatternModule>();
    if (Load(*entries) != TAV_OK) return TAV_ERR_SPELL_ENGINE;
    if (const tagTAVERR error = ToResult(entries->init(&kSetup))) return error;
    // Published only after RE_Init has succeeded, so StopPatternModule never closes a module that
    // was not initialised. An error from the letters below leaves the module started.
    started = entries.release();
    if (const tagTAVERR error = SendLetters(CHR_CLASS_UPPER, started->setUppercase)) return error;
    if (const tagTAVERR error = SendLetters(CHR_CLASS_LOWER, started->setLowercase)) return error;
    started->setOptions(RE_OPTION_DEFAULT);
    return TAV_OK;
}

void StopPatternModule() {
    // `started` becomes null before the close, and the object with its Module is destroyed only
    // after RE_Close has returned.
    const std::unique_ptr<PatternModule> entries(std::exchange(started, nullptr));
    if (entries) entries->close();
}

tagTAVERR Pattern::Compile(const WCHAR* text) {
    if (!started) return TAV_ERR_SPELL_NOT_READY;
    compiled_.reset(started->newPattern(text));
    return compiled_ ? TAV_OK : LastFailure();
}

bool Pattern::Matches(const WCHAR* word, bool caseSensitive) {
    // The options belong to the module, not to the pattern, so each match sets them again: the
    // previous one may have served a section with the other case rule.
    started->setOptions(caseSensitive ? 0 : RE_OPTION_DEFAULT | RE_OPTION_IGNORE_CASE);
    // Any result other than 1 counts as no match.
    return started->match(compiled_.get(), word) == 1;
}

tagTAVERR Pattern::Replace(const WCHAR* replacement, std::u16string& result) {
    // The module allocated this text, so its own function has to release it. `result` changes only
    // on success.
    const std::unique_ptr<WCHAR, decltype(RE_FreeReplacement)*> text(started->replace(compiled_.get(), replacement),
                                                                     started->freeReplacement);
    if (!text) return LastFailure();
    result = text.get();
    return TAV_OK;
}

void Pattern::Deleter::operator()(RE_PATTERN* pattern) const {
    if (started) started->deletePattern(pattern);
}

}  // namespace tav

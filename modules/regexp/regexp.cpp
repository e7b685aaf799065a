// The pattern module, on PCRE2. Patterns are Perl-compatible and must match a whole word. In a replacement, "$1" or
// "${name}" is a group, "$0" the word and "$$" a dollar sign.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>
#include <tav/regexp_module.h>

#include <memory>
#include <new>
#include <string>

namespace {

constexpr uint32_t kCompileOptions =
    PCRE2_ANCHORED | PCRE2_ENDANCHORED | PCRE2_UTF | PCRE2_UCP | PCRE2_NEVER_BACKSLASH_C;
constexpr uint32_t kReplaceOptions = PCRE2_SUBSTITUTE_UNSET_EMPTY | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH;
/// Far more steps than a sensible pattern takes on a word. One that backtracks without end just does not match.
constexpr uint32_t kMatchLimit = 100'000;

template <auto Free>
struct Freeing {
    void operator()(auto* object) const { Free(object); }
};

using Code = std::unique_ptr<pcre2_code, Freeing<pcre2_code_free>>;
using MatchData = std::unique_ptr<pcre2_match_data, Freeing<pcre2_match_data_free>>;

const RE_SETUP* library = nullptr;  ///< Null while the module is not started.
pcre2_match_context* limits = nullptr;
bool ignoreCase = false;
int lastError = RE_OK;

std::nullptr_t Fail(int error) {
    lastError = error;
    return nullptr;
}

PCRE2_SPTR Units(const WCHAR* text) { return reinterpret_cast<PCRE2_SPTR>(text); }

Code Compile(const WCHAR* text, uint32_t options) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    Code code(pcre2_compile(Units(text), PCRE2_ZERO_TERMINATED, kCompileOptions | options, &error, &offset, nullptr));
    if (!code) Fail(error == PCRE2_ERROR_HEAP_FAILED ? RE_ERR_MEMORY : RE_ERR_SYNTAX);
    return code;
}

}  // namespace

struct RE_PATTERN {
    // Case is a matter of compiling for PCRE2, but of matching for the library.
    Code exact;
    Code caseless;
    MatchData groups;

    const pcre2_code* matchedBy = nullptr;  ///< Null unless the last word matched.
    std::u16string matchedWord;

    /// `size` gives the room in units and, when that is too small, receives what is needed.
    int Substitute(const WCHAR* replacement, WCHAR* output, PCRE2_SIZE& size) {
        return pcre2_substitute(matchedBy, Units(matchedWord.c_str()), matchedWord.size(), 0, kReplaceOptions,
                                groups.get(), limits, Units(replacement), PCRE2_ZERO_TERMINATED,
                                reinterpret_cast<PCRE2_UCHAR*>(output), &size);
    }
};

int RE_Init(const RE_SETUP* setup) {
    if (!setup || !setup->allocate || !setup->release) return lastError = RE_ERR_ARGUMENT;
    RE_Close();
    limits = pcre2_match_context_create(nullptr);
    if (!limits) return lastError = RE_ERR_MEMORY;
    pcre2_set_match_limit(limits, kMatchLimit);
    library = setup;
    return lastError = RE_OK;
}

void RE_Close() {
    pcre2_match_context_free(limits);
    limits = nullptr;
    library = nullptr;
}

// PCRE2 knows the case of every letter from its own Unicode tables.
int RE_SetUppercaseChars(const WCHAR* /*letters*/) { return library ? RE_OK : RE_ERR_NOT_READY; }
int RE_SetLowercaseChars(const WCHAR* /*letters*/) { return library ? RE_OK : RE_ERR_NOT_READY; }

void RE_SetOptions(int options) { ignoreCase = options & RE_OPTION_IGNORE_CASE; }

RE_PATTERN* RE_NewPattern(const WCHAR* text) {
    if (!library) return Fail(RE_ERR_NOT_READY);
    if (!text) return Fail(RE_ERR_ARGUMENT);
    std::unique_ptr<RE_PATTERN> pattern(new (std::nothrow) RE_PATTERN);
    if (!pattern) return Fail(RE_ERR_MEMORY);
    pattern->exact = Compile(text, 0);
    pattern->caseless = Compile(text, PCRE2_CASELESS);
    if (!pattern->exact || !pattern->caseless) return nullptr;
    pattern->groups.reset(pcre2_match_data_create_from_pattern(pattern->exact.get(), nullptr));
    return pattern->groups ? pattern.release() : Fail(RE_ERR_MEMORY);
}

void RE_DeletePattern(RE_PATTERN* pattern) { delete pattern; }

int RE_Match(RE_PATTERN* pattern, const WCHAR* word) {
    if (!pattern || !word) return 0;
    pattern->matchedBy = nullptr;
    const pcre2_code* code = ignoreCase ? pattern->caseless.get() : pattern->exact.get();
    if (pcre2_match(code, Units(word), PCRE2_ZERO_TERMINATED, 0, 0, pattern->groups.get(), limits) < 0) return 0;
    pattern->matchedWord = word;
    pattern->matchedBy = code;
    return 1;
}

WCHAR* RE_Replace(RE_PATTERN* pattern, const WCHAR* replacement) {
    if (!pattern || !replacement) return Fail(RE_ERR_ARGUMENT);
    if (!library || !pattern->matchedBy) return Fail(RE_ERR_NOT_READY);

    WCHAR terminator;
    PCRE2_SIZE size = 1;
    const int measured = pattern->Substitute(replacement, &terminator, size);
    if (measured < 0 && measured != PCRE2_ERROR_NOMEMORY) return Fail(RE_ERR_TEMPLATE);
    ++size;  // A result that fitted was measured without its terminator.

    auto* text = static_cast<WCHAR*>(library->allocate(size * sizeof(WCHAR)));
    if (text && pattern->Substitute(replacement, text, size) >= 0) return text;
    RE_FreeReplacement(text);
    return Fail(RE_ERR_MEMORY);
}

void RE_FreeReplacement(WCHAR* text) {
    if (library && text) library->release(text);
}

int RE_GetLastError() { return lastError; }

/*
 * Puts questions about words to the spell engine of one language and translates between internal
 * codes, Unicode and the bytes of a code page. Open has to come first: it binds the module's
 * functions, starts the engine and sets up the page that the conversions use. A question hands
 * over either the bytes or the Unicode text of a SpellWord, whichever the engine takes.
 * Suggestions and matches come back through the one buffer `answer_`, which is turned into a new
 * SpellWord before the next call overwrites it.
 */
#include "language/spelling/spell_engine.h"

#include "language/spelling/engine_table.h"
#include "language/wordcheck/suggestion_rank.h"
#include "platform/module.h"
#include "platform/text.h"

namespace tav {
namespace {

constexpr char kDefaultPage[] = "Windows Ansi";

}  // namespace

SpellEngine::~SpellEngine() {
    // OpenInModule binds `close_` before the engine can set the handle, so a handle other than 0
    // can be closed even if the opening failed later, at the code page.
    if (handle_ != 0) close_(handle_);
}

tagTAVERR SpellEngine::Open(int language) {
    std::string pageName = kDefaultPage;
    if (language != LANG_NONE) {
        if (const tagTAVERR error = OpenInModule(language, pageName)) return error;
    }
    isUnicode_ = EqualsIgnoringCase(pageName, "Unicode");
    // A SpellWord carries bytes in any case, so a Unicode engine needs a page as well.
    page_ = MakeConversionSet(isUnicode_ ? kDefaultPage : pageName.c_str());
    language_ = language;
    return page_ ? TAV_OK : TAV_ERR_SPELL_UNSUPPORTED;
}

tagTAVERR SpellEngine::OpenInModule(int language, std::string& pageName) {
    const SpellEngineEntry* row = SpellEngines().RowOf(language);
    if (!row) return TAV_ERR_SPELL_LANGUAGE;
    const HDYNMODULE module = SpellEngines().ModuleOf(*row);
    decltype(SP_Init)* init;
    if (module == 0 || BindEntries(module, {{"SP_Init", &init},
                                            {"SP_Close", &close_},
                                            {"SP_IsGoodWord", &isGoodWord_},
                                            {"SP_SuggFirst", &firstSuggestion_},
                                            {"SP_SuggNext", &nextSuggestion_},
                                            {"SP_WildFirst", &firstMatch_},
                                            {"SP_WildNext", &nextMatch_},
                                            {"SP_GetCodePage", &getCodePage_}}) != TAV_OK) {
        return TAV_ERR_SPELL_ENGINE;
    }
    if (init(&row->info, &handle_) != 0) return TAV_ERR_SPELL_ENGINE;
    // The engine is told one byte less than the buffer has, so a final zero remains even if it
    // fills the whole size.
    char name[SP_PAGE_NAME_SIZE + 1] = "";
    if (getCodePage_(handle_, name, SP_PAGE_NAME_SIZE) != 0) return TAV_ERR_SPELL_UNSUPPORTED;
    pageName = name;
    return TAV_OK;
}

tagTAVERR SpellEngine::GetCodePage(char* name, int size) const {
    if (!name || size <= 0) return TAV_OK;
    // Gives the engine's own name, which for a Unicode engine is not that of `page_`.
    if (IsPresent()) return static_cast<tagTAVERR>(getCodePage_(handle_, name, size));
    CopyAtMost(name, size, kDefaultPage);
    return TAV_OK;
}

// ---- The code page ----

char SpellEngine::ByteOf(WCHAR code) const {
    BYTE byte;
    ChrConvTmpSet2Bit8(code, page_.get(), &byte);
    return static_cast<char>(byte);
}

WCHAR SpellEngine::CodeOf(char byte) const {
    WCHAR code = CHR_REJECTED;
    ChrConvTmpSetFromBit8(static_cast<BYTE>(byte), page_.get(), &code);
    return code;
}

SpellWord SpellEngine::FromCodes(std::u16string_view codes) const {
    SpellWord word;
    word.codes = codes;
    for (const WCHAR code : codes) {
        BYTE byte;
        // One failure makes this false for good, but a byte is added all the same, so that the
        // three forms keep one length.
        word.convertible &= ChrConvTmpSet2Bit8(code, page_.get(), &byte) == TAV_OK;
        word.bytes += static_cast<char>(byte);
        word.unicode += I2U(code);
    }
    return word;
}

SpellWord SpellEngine::FromUnicode(std::u16string_view unicode) const {
    std::u16string codes;
    for (const WCHAR character : unicode) codes += U2I(character);
    SpellWord word = FromCodes(codes);
    // Puts back the text as it was given, since the way through internal codes may have altered
    // characters that have no code.
    word.unicode = unicode;
    return word;
}

SpellWord SpellEngine::FromBytes(std::string_view bytes) const {
    SpellWord word;
    word.bytes = bytes;
    for (const char byte : bytes) {
        word.codes += CodeOf(byte);
        word.unicode += I2U(word.codes.back());
    }
    return word;
}

// ---- Questions ----

const void* SpellEngine::TextOf(const SpellWord& word) const {
    return isUnicode_ ? static_cast<const void*>(word.unicode.c_str()) : word.bytes.c_str();
}

SpellWord SpellEngine::Answer() const {
    return isUnicode_ ? FromUnicode(answer_) : FromBytes(reinterpret_cast<const char*>(answer_));
}

tagTAVERR SpellEngine::IsGood(const SpellWord& word, bool& good) {
    BOOL known = false;
    const int answer = isGoodWord_(handle_, TextOf(word), &known);
    good = answer == 0 && known;
    return static_cast<tagTAVERR>(answer);
}

tagTAVERR SpellEngine::Suggest(std::vector<SpellWord>& suggestions) {
    // The limit counts what the vector already holds: with 3 words in it, at most kMostSuggestions
    // - 3 are added. An answer that is too long is left out without using up a place.
    for (auto* fetch = firstSuggestion_; suggestions.size() < kMostSuggestions; fetch = nextSuggestion_) {
        BOOL found = false;
        if (const int answer = fetch(handle_, answer_, &found); answer != 0 || !found)
            return static_cast<tagTAVERR>(answer);
        if (SpellWord word = Answer(); word.bytes.size() < SP_SUGGESTION_SIZE) suggestions.push_back(std::move(word));
    }
    return TAV_OK;
}

std::optional<std::string> SpellEngine::FirstMatch(std::string_view pattern) {
    BOOL found = false;
    // The temporary word lives until the call has returned, and with it the text that the engine
    // is pointed to.
    if (firstMatch_(handle_, TextOf(FromBytes(pattern)), answer_, &found) != 0 || !found) return std::nullopt;
    return Answer().bytes;
}

std::optional<std::string> SpellEngine::NextMatch() {
    BOOL found = false;
    if (nextMatch_(handle_, answer_, &found) != 0 || !found) return std::nullopt;
    return Answer().bytes;
}

}  // namespace tav

#include "language/wordcheck/module_dictionary.h"

#include <algorithm>
#include <tav/sort.hpp>
#include <utility>

#include "language/spelling/engine_table.h"
#include "language/userdict/wide_copy.h"
#include "language/wordcheck/suggestion_rank.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace tav {
namespace {

constexpr char kGraphEngineFile[] = "QvDsDawg.dll";
constexpr char kGraphEngineFamily[] = "dawg";

enum IdentifierBits : DWORD {
    kMadeByInso = 0x8000,
    kMadeOfGraphs = 0xC000,
    kLanguageWords = 0x0500,
    kExtensionWords = 0x4200,
    kMedical = 0x0800,
    kLegal = 0x0C00,
    kFinancial = 0x1000,
};

DWORD ProfessionBits(std::string_view text) {
    constexpr std::pair<std::string_view, DWORD> kProfessions[] = {
        {"Medic", kMedical}, {"Legal", kLegal}, {"Finan", kFinancial}};
    for (const auto& [keyword, bits] : kProfessions) {
        if (text.find(keyword) != text.npos) return bits;
    }
    return 0;
}

/// A negative language has all the other bits set already, so it is its own identifier.
DWORD IdentifierOf(const ChkDictDesc& description) {
    const std::string_view text = description.text;
    DWORD identifier = static_cast<int8_t>(description.language);
    if (text.starts_with("Inso ")) identifier |= kMadeByInso;
    if (text.starts_with("DMD ")) identifier |= kMadeOfGraphs;
    if (description.kind == CHK_DICT_LANGUAGE) return identifier | kLanguageWords;
    return identifier | kExtensionWords | ProfessionBits(text);
}

bool HasRejectedCharacter(std::u16string_view word) { return word.find(WCHAR{CHR_UNICODE_REJECTED}) != word.npos; }

}  // namespace

// ---- Opening and closing ----

bool ModuleDictionary::BindCommonEntries(HDYNMODULE module) {
    return BindEntries(module, {{"SP_Close", &close_},
                                {"SP_IsGoodWord", &isGoodWord_},
                                {"SP_SuggFirst", &firstSuggestion_},
                                {"SP_SuggNext", &nextSuggestion_},
                                {"SP_GetCodePage", &getCodePage_}}) == TAV_OK;
}

tagTAVERR ModuleDictionary::Adopt(SP_HANDLE handle) {
    handle_ = handle;
    char pageName[SP_PAGE_NAME_SIZE + 1] = "";
    if (getCodePage_(handle_, pageName, SP_PAGE_NAME_SIZE) == 0) {
        const bool isUnicode = EqualsIgnoringCase(pageName, "Unicode");
        if (!isUnicode) conversion_ = MakeConversionSet(pageName);
        loaded_ = isUnicode || conversion_;
    }
    if (loaded_) return TAV_OK;
    Release();
    return TAV_ERR_SPELL_UNSUPPORTED;
}

tagTAVERR ModuleDictionary::Release() {
    loaded_ = false;
    container_ = nullptr;
    conversion_.reset();
    suggestions_ = {};
    if (handle_ != 0) close_(std::exchange(handle_, 0));
    return TAV_OK;
}

CChkEngineDict::CChkEngineDict(EngineTable& engines, const SpellEngineEntry& row)
    : ModuleDictionary(row.info.isExtension ? CHK_DICT_EXTENSION : CHK_DICT_LANGUAGE, row.info.language),
      engines_(engines) {
    description_.handle = this;
    CopyTerminated(description_.text, row.info.name);
    identifier_ = IdentifierOf(description_);
}

const SpellEngineEntry* CChkEngineDict::FindRow(tagLANGUAGES language) const {
    for (const SpellEngineEntry& row : engines_.Rows()) {
        const std::string_view name = std::string_view(row.info.name).substr(0, sizeof description_.text - 1);
        if (row.info.language == language && name == description_.text) return &row;
    }
    return nullptr;
}

tagTAVERR CChkEngineDict::OpenLanguage(tagLANGUAGES language) {
    if (loaded_) return TAV_OK;
    const SpellEngineEntry* row = FindRow(language);
    if (!row) return TAV_ERR_SPELL_LANGUAGE;
    const HDYNMODULE module = engines_.ModuleOf(*row);
    if (module == 0 || !BindCommonEntries(module)) return TAV_ERR_SPELL_ENGINE;

    // An engine must offer the pattern search, although only spelling uses it.
    decltype(SP_Init)* init;
    decltype(SP_WildFirst)* firstMatch;
    decltype(SP_WildNext)* nextMatch;
    decltype(SP_GetMDMD)* getContainer;
    if (BindEntries(module, {{"SP_Init", &init},
                             {"SP_WildFirst", &firstMatch},
                             {"SP_WildNext", &nextMatch},
                             {"SP_GetMDMD", &getContainer, Entry::kOptional}}) != TAV_OK) {
        return TAV_ERR_SPELL_ENGINE;
    }
    SP_HANDLE handle = 0;
    if (init(&row->info, &handle) != 0) return TAV_ERR_SPELL_ENGINE;
    if (getContainer && row->IsOfFamily(kGraphEngineFamily)) getContainer(handle, &container_);
    return Adopt(handle);
}

tagTAVERR CChkExtDict::LoadFile(const char* path) {
    if (loaded_) return TAV_OK;
    if (module_ == 0 && TavLoadModule(HomeFile(kGraphEngineFile).c_str(), &module_) != TAV_OK) {
        return TAV_ERR_SPELL_ENGINE;
    }
    decltype(SP_Load)* load;
    if (BindEntries(module_, {{"SP_Load", &load}}) != TAV_OK || !BindCommonEntries(module_))
        return TAV_ERR_SPELL_ENGINE;

    SP_HANDLE handle = 0;
    SpellLangInfo info{};
    if (!path || load(path, &handle, &info) != 0) return TAV_ERR_SPELL_ENGINE;
    description_.language = info.language;
    CopyTerminated(description_.text, {info.name, strnlen(info.name, sizeof info.name)});
    return Adopt(handle);
}

// ---- Checking ----

/// False when the engine's page lacks a character.
bool ModuleDictionary::ToBytes(std::u16string_view word, std::string& bytes) const {
    bytes.resize(word.size());
    return !HasRejectedCharacter(word) &&
           ChrConvTmpSetFromUnicode2Bit8String(word.data(), conversion_.get(), bytes.data()) == TAV_OK;
}

ModuleDictionary::Answer ModuleDictionary::Ask(const WCHAR* word) {
    std::string bytes;
    if (!loaded_ || (!IsUnicode() && !ToBytes(word, bytes))) return Answer::kNotAsked;
    const void* engineWord = IsUnicode() ? static_cast<const void*>(word) : bytes.c_str();
    BOOL good = false;
    return isGoodWord_(handle_, engineWord, &good) == 0 && good ? Answer::kPresent : Answer::kAbsent;
}

tagTAVERR ModuleDictionary::CheckWord(const WCHAR* word, tagCHECKWORDRETURNCODE& verdict) {
    if (!loaded_ && !HasRejectedCharacter(word)) {
        verdict = CW_NOT_CHECKED;
    } else {
        verdict = Ask(word) == Answer::kPresent ? CW_FOUND : CW_NOT_FOUND;
    }
    return TAV_OK;
}

// ---- Suggesting ----

template <class Character>
std::vector<std::basic_string<Character>> ModuleDictionary::CollectSuggestions(size_t bufferSize) {
    std::vector<std::basic_string<Character>> collected;
    std::basic_string<Character> buffer(bufferSize / sizeof(Character), 0);
    for (auto* fetch = firstSuggestion_; collected.size() < kMostSuggestions; fetch = nextSuggestion_) {
        BOOL found = false;
        if (fetch(handle_, buffer.data(), &found) != 0 || !found) break;
        collected.emplace_back(buffer.c_str());
    }
    return collected;
}

/// `answer` is what the engine has just said about the word.
void ModuleDictionary::FetchSuggestions(Answer answer) {
    suggestions_.pending = false;
    if (answer == Answer::kNotAsked) return;
    const bool wordWasSuggested = answer == Answer::kPresent;

    if (IsUnicode()) {
        suggestions_.list = CollectSuggestions<WCHAR>(SP_UNICODE_SUGGESTION_SIZE);
        if (wordWasSuggested) std::erase(suggestions_.list, suggestions_.word);
        return;
    }
    std::string word;
    ToBytes(suggestions_.word, word);
    std::vector<std::string> ranked = CollectSuggestions<char>(SP_SUGGESTION_SIZE);
    if (wordWasSuggested) std::erase(ranked, word);
    QSortItems(ranked, [&](std::string_view a, std::string_view b) {
        return SuggestionPenalty(word, a) - SuggestionPenalty(word, b);
    });
    for (const std::string& bytes : ranked) {
        std::u16string text(bytes.size(), 0);
        if (ChrConvTmpSetFromBit82UnicodeString(bytes.c_str(), conversion_.get(), text.data()) != TAV_OK) break;
        suggestions_.list.push_back(std::move(text));
    }
}

tagTAVERR ModuleDictionary::SuggestFirst(const WCHAR* word, WCHAR* output, int size) {
    suggestions_ = {};
    suggestions_.word = word;
    const Answer answer = Ask(word);
    if (answer == Answer::kPresent) {
        suggestions_.pending = true;
        CopyTerminated(output, size, word);
        return TAV_OK;
    }
    FetchSuggestions(answer);
    return SuggestNext(output, size);
}

tagTAVERR ModuleDictionary::SuggestNext(WCHAR* output, int size) {
    // Asked again, because another word may have become the engine's subject meanwhile.
    if (suggestions_.pending) FetchSuggestions(Ask(suggestions_.word.c_str()));
    if (suggestions_.next == suggestions_.list.size()) {
        CopyTerminated(output, size, u"");
        return TAV_ERR_SPELL_NO_MORE;
    }
    CopyTerminated(output, size, suggestions_.list[suggestions_.next++]);
    return TAV_OK;
}

}  // namespace tav

// CChkDict: what a word check needs of a dictionary, whichever kind it is.
#pragma once

#include <tav/wordcheck.h>

#include "language/userdict/no_memory.h"

/// What an HCHKDICT points to.
struct tagCHKDICT {};

namespace tav {

/// Whether the verdict says that the word is known.
constexpr bool IsFound(tagCHECKWORDRETURNCODE verdict) { return verdict > CW_NOT_CHECKED; }

class CChkDict : public tagCHKDICT {
public:
    CChkDict(const CChkDict&) = delete;
    CChkDict& operator=(const CChkDict&) = delete;
    virtual ~CChkDict() = default;

    // Each class offers one of these three. They do nothing for a dictionary that is loaded.
    virtual tagTAVERR LoadFile(const char* /*path*/) { return TAV_ERR_SPELL_UNSUPPORTED; }
    virtual tagTAVERR LoadFileWithPage(const char* /*path*/, const char* /*page*/) { return TAV_ERR_SPELL_UNSUPPORTED; }
    virtual tagTAVERR OpenLanguage(tagLANGUAGES /*language*/) { return TAV_ERR_SPELL_UNSUPPORTED; }

    virtual tagTAVERR Release() = 0;

    virtual tagTAVERR CheckWord(const WCHAR* word, tagCHECKWORDRETURNCODE& verdict) = 0;

    /// `size` is in characters. TAV_ERR_SPELL_NO_MORE, with an empty output, when there is no (further) suggestion.
    virtual tagTAVERR SuggestFirst(const WCHAR* word, WCHAR* output, int size) = 0;
    virtual tagTAVERR SuggestNext(WCHAR* output, int size) = 0;

    const ChkDictDesc& Description() const { return description_; }
    int Kind() const { return description_.kind; }
    tagLANGUAGES Language() const { return description_.language; }
    DWORD Identifier() const { return identifier_; }
    bool IsLoaded() const { return loaded_; }
    _tagMDMD_Index* Container() const { return container_; }

protected:
    CChkDict(int kind, tagLANGUAGES language) : description_{nullptr, language, "", kind} {}

    ChkDictDesc description_;
    DWORD identifier_ = 0;
    bool loaded_ = false;
    _tagMDMD_Index* container_ = nullptr;  ///< The spell engine's.
};

}  // namespace tav

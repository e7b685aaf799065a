// CChkHandle: the ordered list of dictionaries behind an HCHK.
#pragma once

#include <string>
#include <vector>

#include "language/wordcheck/registry.h"

/// What an HCHK points to.
struct tagCHKHANDLE {};

namespace tav {

/// Whether a language value asks for the dictionaries that stand apart from the languages.
constexpr bool MeansIndependent(int language) { return language == LANG_NONE || language == LANG_INDEPENDENT; }

class CChkHandle : public tagCHKHANDLE {
public:
    struct Attachment {
        int registryIndex;
        /// A user dictionary, or an extension dictionary while no language dictionary of its language is attached.
        bool independent;

        /// Null once word checking has ended, which a handle can outlive.
        CChkDict* Dictionary() const;
    };

    CChkHandle();
    CChkHandle(const CChkHandle&) = delete;
    CChkHandle& operator=(const CChkHandle&) = delete;
    ~CChkHandle();

    /// Null unless it is a live handle. Only compares addresses, so it is safe for any value.
    static CChkHandle* From(HCHK handle);

    const std::vector<Attachment>& Attachments() const { return attachments_; }

    /// Opens an installed dictionary in its language, and answers as that does. The dictionary stays attached even when
    /// it cannot be opened.
    tagTAVERR Attach(int registryIndex);
    tagTAVERR Detach(int registryIndex);
    void DetachAll() { attachments_.clear(); }

    /// Whether a language dictionary of the language is attached.
    bool HasLanguage(int language) const;

    tagTAVERR FirstDictionary(HCHKDICT* dictionary);
    tagTAVERR NextDictionary(HCHKDICT* dictionary);

    tagTAVERR SuggestFirst(std::u16string_view word, WCHAR* output, int size);
    tagTAVERR SuggestNext(WCHAR* output, int size);

private:
    void MarkIndependentDictionaries();

    std::vector<Attachment> attachments_;
    size_t cursor_ = 0;

    std::u16string suggestionWord_;
    size_t suggestingPlace_ = SIZE_MAX;  ///< Of the dictionary whose turn it is.
    bool placeHasSuggested_ = false;
};

/// The frame of an exported function that takes a handle.
template <class Work>
tagTAVERR OnHandle(HCHK handle, const Work& work) {
    if (!handle) return TAV_ERR_SPELL_MEMORY;
    CChkHandle* checker = CChkHandle::From(handle);
    return checker ? CatchingNoMemory([&] { return work(*checker); }) : TAV_ERR_SPELL_HANDLE;
}

}  // namespace tav

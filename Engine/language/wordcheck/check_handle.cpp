// Check handles, and the exported functions that make, change and enumerate them.
#include "language/wordcheck/check_handle.h"

#include <algorithm>
#include <mutex>
#include <tav/thresholds.hpp>

#include "language/userdict/wide_copy.h"

namespace tav {
namespace {

// When nonzero, ChkAddLangDicts also attaches the dictionaries of LANG_ANY.
INT_THRESHOLD spell_AddInternationalDict("spell_AddInternationalDict", 0);

// Each CChkHandle enters itself on construction and leaves on destruction, so the list tells which
// handles exist.
struct LiveHandles {
    std::mutex mutex;
    std::vector<CChkHandle*> handles;
};

LiveHandles& Live() {
    static LiveHandles& live = *new LiveHandles;  // Clients may free handles from their own static destructors.
    return live;
}

}  // namespace

// An attachment keeps an index rather than a pointer and resolves it at each use, so the result
// can be null long after a successful Attach.
CChkDict* CChkHandle::Attachment::Dictionary() const {
    const CChkRegistry* registry = CChkRegistry::Current();
    return registry ? registry->At(registryIndex) : nullptr;
}

CChkHandle::CChkHandle() {
    const std::lock_guard lock(Live().mutex);
    Live().handles.push_back(this);
}

CChkHandle::~CChkHandle() {
    const std::lock_guard lock(Live().mutex);
    std::erase(Live().handles, this);
}

// Compares addresses without ever following `handle`, so a freed or null handle just gives null.
// The lock ends with the search; it has to, as the destructor run by ChkFreeCheckHandle takes the
// same mutex, which is not recursive.
CChkHandle* CChkHandle::From(HCHK handle) {
    const std::lock_guard lock(Live().mutex);
    for (CChkHandle* live : Live().handles) {
        if (live == handle) return live;
    }
    return nullptr;
}

tagTAVERR CChkHandle::Attach(int registryIndex) {
    const Attachment attachment{registryIndex, false};
    CChkDict* dictionary = attachment.Dictionary();
    if (!dictionary) return TAV_ERR_SPELL_HANDLE;
    // Attaching twice is a success that changes nothing and does not open the language again.
    if (std::ranges::count(attachments_, registryIndex, &Attachment::registryIndex) != 0) return TAV_OK;
    attachments_.push_back(attachment);
    // A new language dictionary can end the independence of others, so all flags are worked out
    // again, not just the new one.
    MarkIndependentDictionaries();
    // A dictionary that the client opened from a file has no language to open, so it answers
    // TAV_ERR_SPELL_UNSUPPORTED, and is attached and used all the same.
    const int kind = dictionary->Kind();
    const bool opensOnAttachment =
        kind == CHK_DICT_LANGUAGE || kind == CHK_DICT_EXTENSION || dictionary->Language() == LANG_ANY;
    // A failure is passed on, but the attachment made above stays.
    return opensOnAttachment ? dictionary->OpenLanguage(dictionary->Language()) : TAV_OK;
}

tagTAVERR CChkHandle::Detach(int registryIndex) {
    const auto place = std::ranges::find(attachments_, registryIndex, &Attachment::registryIndex);
    if (place == attachments_.end()) return TAV_ERR_SPELL_HANDLE;
    attachments_.erase(place);
    // Without its language dictionary, an extension of the same language becomes independent.
    MarkIndependentDictionaries();
    return TAV_OK;
}

bool CChkHandle::HasLanguage(int language) const {
    return std::ranges::any_of(attachments_, [&](const Attachment& attachment) {
        const CChkDict* dictionary = attachment.Dictionary();
        return dictionary && dictionary->Kind() == CHK_DICT_LANGUAGE && dictionary->Language() == language;
    });
}

// Independent are user dictionaries, and those whose language has no attached CHK_DICT_LANGUAGE
// dictionary. A language dictionary supplies its own language, so it is never independent. The
// flags are stored, so they reflect the registry as it was at this call.
void CChkHandle::MarkIndependentDictionaries() {
    for (Attachment& attachment : attachments_) {
        const CChkDict* dictionary = attachment.Dictionary();
        attachment.independent =
            dictionary && (dictionary->Kind() == CHK_DICT_USER || !HasLanguage(dictionary->Language()));
    }
}

tagTAVERR CChkHandle::FirstDictionary(HCHKDICT* dictionary) {
    cursor_ = 0;
    return NextDictionary(dictionary);
}

// Goes through the attachments in the order they were made, sharing `cursor_` with
// FirstDictionary.
tagTAVERR CChkHandle::NextDictionary(HCHKDICT* dictionary) {
    if (cursor_ >= attachments_.size()) return TAV_ERR_SPELL_NO_MORE;
    return Deliver(dictionary, attachments_[cursor_++].Dictionary());
}

tagTAVERR CChkHandle::SuggestFirst(std::u16string_view word, WCHAR* output, int size) {
    // Kept as a copy, because later SuggestNext calls pass the word to further dictionaries after
    // the caller's text may be gone.
    suggestionWord_ = word;
    suggestingPlace_ = 0;
    placeHasSuggested_ = false;
    return SuggestNext(output, size);
}

// Joins the suggestions of all attached dictionaries into one sequence. If the first has two and
// the second one, the third call gets a failure from the first, moves on and returns the second's
// suggestion; the fourth gives TAV_ERR_SPELL_NO_MORE.
tagTAVERR CChkHandle::SuggestNext(WCHAR* output, int size) {
    for (; suggestingPlace_ < attachments_.size(); ++suggestingPlace_) {
        CChkDict* dictionary = attachments_[suggestingPlace_].Dictionary();
        if (!dictionary) continue;
        const tagTAVERR result = placeHasSuggested_ ? dictionary->SuggestNext(output, size)
                                                    : dictionary->SuggestFirst(suggestionWord_.c_str(), output, size);
        // Any failure, not just the end of the suggestions, clears the flag and moves on, so that
        // the next dictionary is asked with SuggestFirst.
        placeHasSuggested_ = result == TAV_OK;
        if (placeHasSuggested_) return TAV_OK;
    }
    return TAV_ERR_SPELL_NO_MORE;
}

}  // namespace tav

using namespace tav;

namespace {

/// Hands out a new handle if `fill` succeeds on it.
template <class Fill>
tagTAVERR MakeHandle(HCHK* handle, const Fill& fill) {
    if (!handle) return TAV_ERR_SPELL_MEMORY;
    return OnRegistry([&](CChkRegistry& registry) {
        // Owned here until `fill` has succeeded; on an error the destructor also takes the handle
        // off the live list.
        auto checker = std::make_unique<CChkHandle>();
        if (const tagTAVERR error = fill(*checker, registry)) return error;
        // From here on the client owns the handle and gives it back with ChkFreeCheckHandle.
        return Deliver(handle, checker.release());
    });
}

template <class Work>
tagTAVERR OnHandleAndRegistry(HCHK handle, const Work& work) {
    return OnHandle(handle, [&](CChkHandle& checker) {
        return OnRegistry([&](CChkRegistry& registry) { return work(checker, registry); });
    });
}

// Stops at the first failure, leaving the earlier dictionaries attached. A null array is accepted
// when there is nothing to attach.
tagTAVERR AttachEach(CChkHandle& checker, const CChkRegistry& registry, const HCHKDICT* dictionaries, int count) {
    if (!dictionaries && count > 0) return TAV_ERR_SPELL_MEMORY;
    for (int i = 0; i < count; ++i) {
        if (const tagTAVERR error = checker.Attach(registry.IndexOf(dictionaries[i]))) return error;
    }
    return TAV_OK;
}

// User and extension dictionaries of the language itself do not qualify; only the setting lets in
// other kinds, and then only those of LANG_ANY.
bool BelongsToLanguage(const CChkDict& dictionary, int language) {
    return (dictionary.Kind() == CHK_DICT_LANGUAGE && dictionary.Language() == language) ||
           (spell_AddInternationalDict && dictionary.Language() == LANG_ANY);
}

}  // namespace

tagTAVERR ChkAttachDicts(const HCHKDICT* dictionaries, int count, HCHK* handle) {
    // Cleared first, so that the client does not keep an old value when a later step fails.
    Deliver(handle, nullptr);
    return MakeHandle(handle, [&](CChkHandle& checker, CChkRegistry& registry) {
        return AttachEach(checker, registry, dictionaries, count);
    });
}

tagTAVERR ChkAttachDictSet(HCHK source, HCHK* handle) {
    Deliver(handle, nullptr);
    return OnHandle(source, [&](CChkHandle& model) {
        return MakeHandle(handle, [&](CChkHandle& checker, CChkRegistry&) {
            // Only the indexes are taken over. The new handle works out its own flags and has its
            // own cursors, and one attachment that fails makes the whole copy fail.
            for (const CChkHandle::Attachment& attachment : model.Attachments()) {
                if (const tagTAVERR error = checker.Attach(attachment.registryIndex)) return error;
            }
            return TAV_OK;
        });
    });
}

tagTAVERR ChkReAttachDicts(HCHK handle, const HCHKDICT* dictionaries, int count) {
    return OnHandleAndRegistry(handle, [&](CChkHandle& checker, CChkRegistry& registry) {
        // The old set is not restored if attaching fails; the handle then holds just those
        // attached before the error.
        checker.DetachAll();
        return AttachEach(checker, registry, dictionaries, count);
    });
}

tagTAVERR ChkFreeCheckHandle(HCHK handle) {
    return OnHandle(handle, [](CChkHandle& checker) {
        // The destructor takes the handle off the live list, so CChkHandle::From no longer finds
        // it. Nothing may use `checker` after this.
        delete &checker;
        return TAV_OK;
    });
}

tagTAVERR ChkAddLangDicts(HCHK handle, int language) {
    if (!handle) return TAV_ERR_SPELL_HANDLE;
    return OnHandleAndRegistry(handle, [&](CChkHandle& checker, CChkRegistry& registry) {
        // Dictionaries that are attached already are passed over by Attach. An error ends the walk
        // and keeps those added so far.
        for (int index = 0; index < registry.Count(); ++index) {
            if (!BelongsToLanguage(*registry.At(index), language)) continue;
            if (const tagTAVERR error = checker.Attach(index)) return error;
        }
        return TAV_OK;
    });
}

tagTAVERR ChkAddDict(HCHK handle, HCHKDICT dictionary) {
    if (!handle) return TAV_ERR_SPELL_HANDLE;
    return OnHandleAndRegistry(handle, [&](CChkHandle& checker, CChkRegistry& registry) {
        return checker.Attach(registry.IndexOf(dictionary));
    });
}

tagTAVERR ChkRemoveDict(HCHK handle, HCHKDICT dictionary) {
    return OnHandleAndRegistry(handle, [&](CChkHandle& checker, CChkRegistry& registry) {
        return checker.Detach(registry.IndexOf(dictionary));
    });
}

tagTAVERR ChkGetFirstDict(HCHK handle, HCHKDICT* dictionary, int* count) {
    return OnHandle(handle, [&](CChkHandle& checker) {
        // Delivered before the enumeration, so a handle without dictionaries reports 0 along with
        // TAV_ERR_SPELL_NO_MORE.
        Deliver(count, static_cast<int>(checker.Attachments().size()));
        return checker.FirstDictionary(dictionary);
    });
}

tagTAVERR ChkGetNextDict(HCHK handle, HCHKDICT* dictionary) {
    return OnHandle(handle, [&](CChkHandle& checker) { return checker.NextDictionary(dictionary); });
}

tagTAVERR ChkInclLang(HCHK handle, int language, BOOL* included) {
    Deliver(included, false);
    return OnHandle(handle, [&](CChkHandle& checker) {
        // A real language needs an attached CHK_DICT_LANGUAGE dictionary; an extension or user
        // dictionary of that language is not enough.
        if (!MeansIndependent(language)) return Deliver(included, checker.HasLanguage(language));
        return Deliver(included, std::ranges::any_of(checker.Attachments(), &CChkHandle::Attachment::independent));
    });
}

tagTAVERR ChkSuggestFirst(HCHK handle, const WCHAR* word, WCHAR* suggestion, int size) {
    const std::u16string_view text = TextOrEmpty(word);
    // A word of CHK_WORD_MAX characters is already too long. It returns before SuggestFirst, so an
    // enumeration in progress keeps its word and place.
    if (text.size() >= CHK_WORD_MAX) return TAV_ERR_SPELL_NO_MORE;
    return OnHandle(handle, [&](CChkHandle& checker) { return checker.SuggestFirst(text, suggestion, size); });
}

tagTAVERR ChkSuggestNext(HCHK handle, WCHAR* suggestion, int size) {
    return OnHandle(handle, [&](CChkHandle& checker) { return checker.SuggestNext(suggestion, size); });
}

// The checks of a single word: in all dictionaries of a handle, in those of a language, and as a zone asks.
#include <tav/charcode.h>

#include <optional>
#include <tav/image.hpp>

#include "language/userdict/wide_copy.h"
#include "language/wordcheck/check_handle.h"
#include "language/wordcheck/user_dictionary.h"
#include "language/wordcheck/zone_verdicts.h"

using namespace tav;

namespace {

struct Finding {
    Verdict verdict = CW_NOT_CHECKED;
    CChkDict* dictionary = nullptr;
};

/// What the chosen dictionaries said. The best answer counts from CW_REJECTED up, and only a higher one replaces it.
struct Search {
    bool asked = false;     ///< A dictionary was chosen.
    bool answered = false;  ///< A chosen dictionary gave a verdict.
    Finding best{CW_REJECTED, nullptr};

    /// Asks the chosen dictionaries in order until one has the word.
    template <class IsChosen>
    Search(const CChkHandle& checker, const WCHAR* word, const IsChosen& isChosen) {
        for (const CChkHandle::Attachment& attachment : checker.Attachments()) {
            CChkDict* dictionary = attachment.Dictionary();
            if (!dictionary || !isChosen(*dictionary, attachment.independent)) continue;
            asked = true;
            Verdict verdict;
            if (dictionary->CheckWord(word, verdict) != TAV_OK) continue;
            answered = true;
            if (verdict > best.verdict) best = {verdict, dictionary};
            if (IsFound(verdict)) break;
        }
    }
};

/// The frame of every check: `check` runs for a word that can be looked up at all.
template <class Check>
tagTAVERR OnWord(HCHK handle, const WCHAR* word, Verdict* verdict, const Check& check) {
    const std::u16string_view text = TextOrEmpty(word);
    if (text.size() > CHK_WORD_MAX || text.find(WCHAR{CHR_UNICODE_REJECTED}) != text.npos) {
        return Deliver(verdict, CW_NOT_FOUND);
    }
    return OnHandle(handle, [&](CChkHandle& checker) { return check(checker, text); });
}

// ---- Checks in the dictionaries alone ----

/// What is taken off both ends of a word.
struct Trimming {
    bool signs;
    std::u16string_view extra;

    bool Takes(WCHAR character) const {
        return (signs && (ChrUIsPunct(character) || ChrUIsMisc(character))) || extra.find(character) != extra.npos;
    }

    std::u16string_view CoreOf(std::u16string_view word) const {
        while (!word.empty() && Takes(word.front())) word.remove_prefix(1);
        while (!word.empty() && Takes(word.back())) word.remove_suffix(1);
        return word;
    }
};

/// Without signs to strip and without a list of characters, the word is taken whole, even when it is empty.
std::optional<Trimming> TrimmingFor(BOOL strip, const WCHAR* extra) {
    if (!strip && !extra) return std::nullopt;
    return Trimming{strip != 0, TextOrEmpty(extra)};
}

Finding SearchLanguage(const CChkHandle& checker, std::optional<int> language, const WCHAR* word) {
    const auto isChosen = [&](const CChkDict& dictionary, bool independent) {
        if (!language) return true;
        return MeansIndependent(*language) ? independent : !independent && dictionary.Language() == *language;
    };
    const Search search(checker, word, isChosen);
    return search.answered ? search.best : Finding{};
}

/// Without a language, all dictionaries are asked.
tagTAVERR CheckInDictionaries(HCHK handle, std::optional<int> language, std::optional<Trimming> trimming,
                              const WCHAR* word, Verdict* verdict, HCHKDICT* dictionary) {
    return OnWord(handle, word, verdict, [&](const CChkHandle& checker, std::u16string_view text) {
        WCHAR core[CHK_WORD_MAX + 1];
        CopyTerminated(core, std::size(core), trimming ? trimming->CoreOf(text) : text);
        const bool nothingLeft = trimming && core[0] == 0;
        const Finding finding = nothingLeft ? Finding{CW_FOUND, nullptr} : SearchLanguage(checker, language, core);
        Deliver(dictionary, finding.dictionary);
        return Deliver(verdict, finding.verdict);
    });
}

// ---- Checks for a zone ----

const VerdictRow& RowFor(Verdict ofDictionaries) {
    if (IsFound(ofDictionaries)) return kWhenInDictionary;
    return ofDictionaries == CW_NOT_CHECKED ? kWhenUndecided : kWhenInNoDictionary;
}

/// The zone's control word with its four bits of what is used set anew.
DWORD WithUsageBits(const tagZONE& zone) {
    DWORD control = zone.chk_control;
    const auto note = [&](DWORD bit, bool used) { control = used ? control | bit : control & ~bit; };
    note(CHK_LANGUAGE_DICT_USED, !(control & CHK_NO_LANGUAGE_DICT));
    note(CHK_USER_DICT_USED, !(control & CHK_NO_USER_DICT));
    note(CHK_CALLBACK_USED, !(control & CHK_NO_CALLBACK) && zone.chk_fn);
    note(CHK_EXTENSION_DICT_USED, !(control & CHK_NO_EXTENSION_DICT));
    return control;
}

/// For a zone that names no section, the default section of the first user dictionary is looked for in all of them.
bool IsInUserSection(const CChkHandle& checker, const tagZONE& zone, const WCHAR* word) {
    std::string section = SectionNameOf(zone);
    for (const CChkHandle::Attachment& attachment : checker.Attachments()) {
        CChkDict* dictionary = attachment.Dictionary();
        if (!dictionary || dictionary->Kind() != CHK_DICT_USER) continue;
        SectionList& sections = static_cast<CChkUserDict*>(dictionary)->Sections();
        if (section.empty()) section = sections.DefaultName();
        Verdict verdict;
        sections.Lookup(section.c_str(), word, &verdict);
        if (IsFound(verdict)) return true;
    }
    return false;
}

Verdict AskCallback(const CZone& zone, int zoneIndex, const WCHAR* word) {
    const Verdict verdict = CallZoneCheck(zone, zoneIndex, word, CW_NOT_CHECKED);
    return verdict == CW_NO_OPINION ? CW_NOT_CHECKED : verdict;
}

/// Nothing when no dictionary was chosen. A rejection by the dictionaries counts as no verdict of theirs.
std::optional<Finding> SearchForZone(const CChkHandle& checker, DWORD control, int language, const WCHAR* word) {
    if (MeansIndependent(language)) return std::nullopt;
    const Search search(checker, word, [&](const CChkDict& dictionary, bool /*independent*/) {
        const bool isUsed = (dictionary.Kind() == CHK_DICT_LANGUAGE && (control & CHK_LANGUAGE_DICT_USED)) ||
                            (dictionary.Kind() == CHK_DICT_EXTENSION && (control & CHK_EXTENSION_DICT_USED));
        return isUsed && (language == LANG_ANY || dictionary.Language() == language);
    });
    if (!search.asked) return std::nullopt;
    return search.best.verdict == CW_REJECTED ? Finding{} : search.best;
}

Verdict CheckInZone(const CChkHandle& checker, CImage& image, int zoneIndex, int language, const WCHAR* word,
                    HCHKDICT* dictionary) {
    const CZone& zone = image.Zone(zoneIndex);
    const DWORD control = WithUsageBits(zone);
    image.SetZoneChkControl(zoneIndex, control);

    const bool isUserWord = (control & CHK_USER_DICT_USED) && IsInUserSection(checker, zone, word);
    // The callback may change the zones, so `zone` is not read after it.
    const Verdict ofCallback = control & CHK_CALLBACK_USED ? AskCallback(zone, zoneIndex, word) : CW_NOT_CHECKED;
    if (ofCallback == CW_REJECTED) return CW_REJECTED;
    if (isUserWord) return Combine(kWhenInUserDictionary, ofCallback);

    const std::optional<Finding> finding = SearchForZone(checker, control, language, word);
    if (!finding) return ofCallback;
    Deliver(dictionary, finding->dictionary);
    return Combine(RowFor(finding->verdict), ofCallback);
}

}  // namespace

tagTAVERR ChkWord(HCHK handle, const WCHAR* word, Verdict* verdict, HCHKDICT* dictionary) {
    return CheckInDictionaries(handle, std::nullopt, std::nullopt, word, verdict, dictionary);
}

tagTAVERR ChkLangWord(HCHK handle, int language, const WCHAR* word, Verdict* verdict, HCHKDICT* dictionary) {
    return CheckInDictionaries(handle, language, std::nullopt, word, verdict, dictionary);
}

tagTAVERR ChkEngineWord(HCHK handle, const WCHAR* word, Verdict* verdict, HCHKDICT* dictionary, BOOL strip,
                        const WCHAR* extra) {
    return CheckInDictionaries(handle, std::nullopt, TrimmingFor(strip, extra), word, verdict, dictionary);
}

tagTAVERR ChkEngineLangWord(HCHK handle, int language, const WCHAR* word, Verdict* verdict, HCHKDICT* dictionary,
                            BOOL strip, const WCHAR* extra) {
    return CheckInDictionaries(handle, language, TrimmingFor(strip, extra), word, verdict, dictionary);
}

tagTAVERR ChkZoneWord(HIMG image, int zone, HCHK handle, int language, const WCHAR* word, Verdict* verdict,
                      HCHKDICT* dictionary) {
    return OnWord(handle, word, verdict, [&](const CChkHandle& checker, std::u16string_view text) {
        if (checker.Attachments().empty()) {
            Deliver(dictionary, nullptr);
            Deliver(verdict, CW_NOT_CHECKED);
        }
        CImage* page = CImage::CheckHandle(image);
        if (!page) return TAV_ERR_IMG_HANDLE;
        if (zone < 0 || zone >= page->ZoneCount()) return TAV_ERR_ZONE;
        return Deliver(verdict, CheckInZone(checker, *page, zone, language, text.data(), dictionary));
    });
}

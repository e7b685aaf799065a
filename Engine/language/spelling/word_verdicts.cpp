// The checks of a SpellInstance.
#include "language/spelling/spell_instance.h"

namespace tav {
namespace {

constexpr size_t kLongestWord = 64;  ///< with its punctuation
constexpr size_t kLongestCore = 63;

/// The zone's control word with its three bits of what is used set anew.
DWORD WithUsageBits(const tagZONE& zone, bool hasSection, bool hasEngine) {
    const DWORD control = zone.chk_control;
    const auto usage = [&](DWORD used, DWORD forbidden, bool present) {
        return present && !(control & forbidden) ? used : 0;
    };
    // The old bits go first, so a source that is now absent or forbidden leaves no trace: a
    // section under CHK_NO_USER_DICT gives no CHK_USER_DICT_USED.
    return (control & ~(CHK_LANGUAGE_DICT_USED | CHK_USER_DICT_USED | CHK_CALLBACK_USED)) |
           usage(CHK_LANGUAGE_DICT_USED, CHK_NO_LANGUAGE_DICT, hasEngine) |
           usage(CHK_USER_DICT_USED, CHK_NO_USER_DICT, hasSection) |
           usage(CHK_CALLBACK_USED, CHK_NO_CALLBACK, zone.chk_fn != nullptr);
}

/// A section that lacks the word leaves it unchecked: without the engine nothing else speaks for or against it.
Verdict CombineWithoutEngine(Verdict ofSection, Verdict ofCallback) {
    if (ofSection == CW_NOT_CHECKED) return ofCallback;
    // Must precede the next test: CW_NOT_FOUND with a callback's CW_REJECTED is CW_REJECTED, not
    // CW_NOT_CHECKED.
    if (ofSection == CW_REJECTED || ofCallback == CW_REJECTED) return CW_REJECTED;
    if (ofSection == CW_NOT_FOUND) return CW_NOT_CHECKED;
    // An exact find loses its exactness only when the callback did not find the word.
    if (ofSection == CW_FOUND_EXACTLY) return ofCallback == CW_NOT_FOUND ? CW_FOUND : CW_FOUND_EXACTLY;
    return Combine(kWhenInUserDictionary, ofCallback);
}

std::u16string Without(std::u16string_view codes, WCHAR unwanted) {
    std::u16string rest(codes);
    std::erase(rest, unwanted);
    return rest;
}

}  // namespace

tagTAVERR SpellInstance::Open(int language) {
    if (const tagTAVERR error = engine_.Open(language)) return error;
    return userDictionary_.Load(UserDictionaryDefaults().fileName.c_str());
}

void SpellInstance::SetSubject(SpellWord word, const SplitWord<WCHAR>& parts) {
    // Starting from an empty subject drops the suggestions, their position and the flags of the
    // word before.
    subject_ = {};
    subject_.leading = parts.leading;
    subject_.trailing = parts.trailing;
    subject_.word = std::move(word);
}

/// A word that the engine's page cannot express is not good.
tagTAVERR SpellInstance::AskEngine(bool& good) {
    good = false;
    // FetchSuggestions reads this flag: while it is false, the engine is shown the word before it
    // is asked for suggestions.
    subject_.reachedEngine = subject_.word.convertible;
    return subject_.reachedEngine ? engine_.IsGood(subject_.word, good) : TAV_OK;
}

bool SpellInstance::IsGoodForEngine() {
    bool good = false;
    if (engine_.IsPresent()) AskEngine(good);
    return good;
}

// ---- By the word list and the engine ----

bool SpellInstance::CheckBytes(std::string_view bytes) {
    const SpellWord word = engine_.FromBytes(bytes);
    const SplitWord parts = SplitPunctuation(word.codes);
    SetSubject(word, parts);
    subject_.includesPunctuation = true;
    // The list is asked for the core alone, the engine for the whole word with its punctuation.
    if (wordList_.Contains(parts.core)) return lastWasGood_ = true;
    return engine_.IsPresent() && (lastWasGood_ = IsGoodForEngine());
}

bool SpellInstance::CheckCodes(std::u16string_view codes) {
    const SplitWord parts = SplitPunctuation(codes);
    SetSubject({});
    // 63 letters and one mark of punctuation make 64 codes and pass; 64 letters fail by their
    // core. The subject is then empty, so there are no suggestions either.
    if (codes.size() > kLongestWord || parts.core.size() > kLongestCore) return lastWasGood_ = false;
    SetSubject(engine_.FromCodes(parts.core), parts);
    if (parts.core.find(WCHAR{CHR_REJECTED}) != parts.core.npos) return false;
    if (parts.core.empty()) return true;
    // A word in the list does not reach the engine, which leaves reachedEngine false.
    return lastWasGood_ = wordList_.Contains(parts.core) || IsGoodForEngine();
}

// ---- In a zone ----

tagTAVERR SpellInstance::CheckInZone(HIMG handle, int zoneIndex, std::u16string_view codes, Verdict& verdict) {
    verdict = CW_NOT_CHECKED;
    CImage* image = CImage::CheckHandle(handle);
    if (!image) return TAV_ERR_IMG_HANDLE;
    if (zoneIndex < 0 || zoneIndex >= image->ZoneCount()) return TAV_ERR_ZONE;
    // StartCorrections and NextCorrection work on this image later, so it is kept only once handle
    // and zone index have passed their tests.
    lastImage_ = handle;

    const CZone& zone = image->Zone(zoneIndex);
    CUDSection* section = userDictionary_.Find(SectionNameOf(zone).c_str());
    const DWORD control = WithUsageBits(zone, section != nullptr, engine_.IsPresent());
    // Stored back in the zone, where it shows which sources may be consulted.
    image->SetZoneChkControl(zoneIndex, control);
    // This is a setting of the section itself, so it must be made before JudgeInZone looks the
    // word up.
    if (control & CHK_USER_DICT_USED) section->SetCaseSensitive(control & CHK_SECTION_FLAG);

    // When punctuation is kept, the whole text is the core and WithPunctuation has nothing to add.
    const SplitWord parts = control & CHK_KEEP_PUNCTUATION ? SplitWord<WCHAR>{{}, codes, {}} : SplitPunctuation(codes);
    SetSubject(engine_.FromCodes(control & CHK_DROP_BLANKS ? Without(parts.core, CHR_BLANK) : parts.core), parts);
    tagTAVERR result = TAV_OK;
    if (parts.core.empty()) {
        verdict = CW_FOUND;
    } else {
        result = JudgeInZone(zone, zoneIndex, control, verdict);
    }
    // After an error the verdict is still CW_NOT_CHECKED, so the word does not count as good.
    lastWasGood_ = IsFound(verdict);
    return result;
}

tagTAVERR SpellInstance::JudgeInZone(const CZone& zone, int zoneIndex, DWORD control, Verdict& verdict) {
    const std::u16string word = subject_.word.unicode;
    Verdict ofSection = CW_NOT_CHECKED, ofCallback = CW_NOT_CHECKED;
    if (control & CHK_USER_DICT_USED) userDictionary_.Lookup(SectionNameOf(zone).c_str(), word.c_str(), &ofSection);
    // Called even when the section has the word, because the callback can still reject it.
    if (control & CHK_CALLBACK_USED) ofCallback = CallZoneCheck(zone, zoneIndex, word.c_str(), ofCallback);

    if (!(control & CHK_LANGUAGE_DICT_USED)) {
        verdict = CombineWithoutEngine(ofSection, ofCallback);
    } else if (ofCallback == CW_REJECTED) {
        verdict = CW_REJECTED;
    } else if (IsFound(ofSection)) {
        verdict = Combine(kWhenInUserDictionary, ofCallback);
    } else {
        bool good;
        // The engine comes last, and only when neither callback nor section has settled the word.
        if (const tagTAVERR error = AskEngine(good)) return error;
        verdict = Combine(good ? kWhenInDictionary : kWhenInNoDictionary, ofCallback);
    }
    return TAV_OK;
}

// ---- In a section ----

tagTAVERR SpellInstance::CheckInSection(const char* section, std::u16string_view codes, Verdict& verdict) {
    const SplitWord parts = SplitPunctuation(codes);
    verdict = CW_NOT_CHECKED;
    lastWasGood_ = false;
    SetSubject({});
    // Too long is no error: the caller gets TAV_OK with CW_NOT_CHECKED and an empty subject.
    if (parts.core.size() > kLongestCore) return TAV_OK;
    SetSubject(engine_.FromCodes(Without(parts.core, CHR_SOFT_HYPHEN)), parts);
    // Tested after the soft hyphens are gone, so a core made only of them counts as found.
    if (!subject_.word.codes.empty()) return JudgeInSection(section, verdict);
    verdict = CW_FOUND;
    lastWasGood_ = true;
    return TAV_OK;
}

tagTAVERR SpellInstance::CheckUnicodeInSection(const char* section, std::u16string_view unicode, Verdict& verdict) {
    // No punctuation is split off and no length is checked; even an empty text goes on to the
    // section.
    SetSubject(engine_.FromUnicode(unicode));
    return JudgeInSection(section, verdict);
}

tagTAVERR SpellInstance::JudgeInSection(const char* name, Verdict& verdict) {
    // Here the last character alone decides; the engine is given substitutes for the others.
    SpellWord& word = subject_.word;
    word.convertible = word.codes.empty() || engine_.FromCodes({&word.codes.back(), 1}).convertible;

    CUDSection* section = userDictionary_.Find(name);
    verdict = section ? section->Lookup(word.unicode.c_str()) : CW_NOT_CHECKED;
    // An unknown name is an error only while there are sections; with none, the engine alone
    // decides.
    if (!section && userDictionary_.Count() > 0) return TAV_ERR_SPELL_SECTION;
    // With an engine the verdict narrows to found or not found; without one the section's own
    // finer verdict stands.
    if (engine_.IsPresent()) verdict = IsFound(verdict) || IsGoodForEngine() ? CW_FOUND : CW_NOT_FOUND;
    lastWasGood_ = IsFound(verdict);
    return TAV_OK;
}

}  // namespace tav

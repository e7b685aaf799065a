// SpellInstance: one open language. It judges words by its engine, its personal word list, its user dictionary and the
// zones' callbacks, and keeps the word checked last for the suggestions. The operations are those of <tav/spell.h>.
#pragma once

#include <tav/image.hpp>

#include "language/spelling/correction_candidates.h"
#include "language/spelling/personal_word_list.h"
#include "language/spelling/punctuation.h"
#include "language/spelling/spell_engine.h"
#include "language/spelling/spell_user_dict.h"
#include "language/wordcheck/dictionary.h"
#include "language/wordcheck/zone_verdicts.h"

namespace tav {

class SpellInstance {
public:
    /// Also loads the default user dictionary.
    tagTAVERR Open(int language);

    SpellEngine& Engine() { return engine_; }
    PDWordList& WordList() { return wordList_; }
    CSpellUserDict& UserDictionary() { return userDictionary_; }

    // ---- Checks ----

    bool CheckBytes(std::string_view bytes);
    bool CheckCodes(std::u16string_view codes);
    /// After a failure of these three the verdict is CW_NOT_CHECKED.
    tagTAVERR CheckInZone(HIMG image, int zoneIndex, std::u16string_view codes, Verdict& verdict);
    tagTAVERR CheckInSection(const char* section, std::u16string_view codes, Verdict& verdict);
    tagTAVERR CheckUnicodeInSection(const char* section, std::u16string_view unicode, Verdict& verdict);

    // ---- Suggestions. Null follows the last; one that is handed out lasts until the next call. ----

    tagTAVERR FirstSuggestion(const SpellWord*& suggestion);
    tagTAVERR NextSuggestion(const SpellWord*& suggestion);
    /// In internal codes, between the punctuation of the word that was checked.
    std::u16string WithPunctuation(const SpellWord& suggestion) const;

    // ---- Corrections ----

    /// Moves the walk on to the next candidate that the zone's check finds.
    template <class Walk>
    bool FindAccepted(Walk& walk, HIMG image, int zoneIndex) {
        while (walk.Next()) {
            Verdict verdict;
            CheckInZone(image, zoneIndex, walk.Candidate(), verdict);
            if (IsFound(verdict)) return true;
        }
        return false;
    }

    /// A client's walk through the alternatives of a word, on the image of the last check in a zone.
    void StartCorrections(std::span<const tagLETTER> letters);
    /// In bytes; empty after the last.
    std::string NextCorrection();

private:
    /// The word checked last.
    struct Subject {
        SpellWord word;
        std::u16string leading, trailing;
        bool includesPunctuation = false;  ///< `word` has those two around it.
        bool reachedEngine = false;
        std::optional<std::vector<SpellWord>> suggestions;
        size_t nextSuggestion = 0;
    };

    void SetSubject(SpellWord word, const SplitWord<WCHAR>& parts = {});
    tagTAVERR AskEngine(bool& good);
    bool IsGoodForEngine();
    tagTAVERR JudgeInZone(const CZone& zone, int zoneIndex, DWORD control, Verdict& verdict);
    tagTAVERR JudgeInSection(const char* section, Verdict& verdict);
    tagTAVERR FetchSuggestions();

    SpellEngine engine_;
    PDWordList wordList_;
    CSpellUserDict userDictionary_;

    Subject subject_;
    bool lastWasGood_ = false;

    HIMG lastImage_ = nullptr;  ///< It may have been freed since.
    AlternativeWalk corrections_;
    int correctionZone_ = 0;
};

}  // namespace tav

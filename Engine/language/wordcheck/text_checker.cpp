// The check of a recognised page, word by word, and the languages of its letters.
#include <tav/charset.h>
#include <tav/language_settings.h>
#include <tav/spell_settings.h>
#include <tav/wordcheck.h>

#include <algorithm>
#include <span>
#include <string>
#include <tav/image.hpp>
#include <tav/letter.hpp>
#include <vector>

#include "language/selection/languages.h"
#include "language/wordcheck/dictionary.h"
#include "platform/stop.h"

using namespace tav;

namespace {

// Letters past this length are left out of the text that is looked up but stay in the word, so the
// verdict on the first 250 characters goes for all of its letters.
constexpr size_t kLongestText = 250;
constexpr size_t kMostHyphensOfACompound = 3;

/// In an accepted word that is not too short to count as proof, this one uncertainty gives way to a low one.
constexpr int kUnconfirmedUncertainty = 90;
constexpr int kConfirmedUncertainty = 10;
constexpr size_t kShortestConfirmingWord = 3;

void ClearSuspectMark(tagLETTER& letter) { SetBits(letter.doubt, TAV_DOUBT_SUSPECT_WORD, false); }

// A null pointer or a negative count gives an empty span, so the loops that run over it do
// nothing.
std::span<tagLETTER> AsSpan(tagLETTER* letters, int count) {
    return {letters, letters ? static_cast<size_t>(std::max(count, 0)) : 0};
}

/// Whether the letter, which ends a line, leaves its word open. A dash that stands alone does not.
bool DividesWord(const tagLETTER& letter) {
    return letter.code == CHR_SOFT_HYPHEN || (letter.code == CHR_HYPHEN && !HasSpaceBefore(letter));
}

/// LANG_NONE without a dictionary.
tagLANGUAGES LanguageOf(HCHKDICT dictionary) {
    ChkDictDesc description;
    return ChkGetDictDesc(dictionary, &description) == TAV_OK ? description.language : LANG_NONE;
}

// Takes the letters one word at a time. GatherText refills text_ and partBounds_ for each word
// before CheckWord decides on it; that order matters even for a word accepted without a lookup,
// since Accept reads the length of text_. The letters are changed in place through word_, which is
// only a view of the caller's letters.
class CChkTextChecker {
public:
    CChkTextChecker(HIMG image, HCHK handle) : image_(image), handle_(handle) {}

    /// The last letter must end a word.
    void CheckAll(std::span<tagLETTER> letters) {
        while (!letters.empty()) {
            ThrowIfStopped();
            // The last letter is left out of the search, so if no earlier one ends a word, the
            // search stops there and takes all that remains. With five letters and no end among
            // the first four, the index is 4, plus 1, a word of five. A word is therefore never
            // empty, and front() in CheckWord is valid.
            word_ =
                letters.first(std::ranges::find_if(letters.first(letters.size() - 1), EndsWord) - letters.begin() + 1);
            letters = letters.subspan(word_.size());
            GatherText();
            CheckWord();
        }
    }

private:
    // For "well-known" inside a line, the text is the word itself and the bounds are 0, 4 and 9,
    // which makes two parts.
    void GatherText() {
        text_.clear();
        partBounds_.assign(1, 0);
        for (size_t position = 0; position < word_.size(); ++position) {
            const tagLETTER& letter = word_[position];
            const bool isHyphen = letter.code == CHR_HYPHEN;
            // A skipped hyphen still takes up a position in word_, so indexes into text_ and word_
            // can differ. The bounds are positions in word_.
            if (letter.code == CHR_SOFT_HYPHEN || (isHyphen && EndsLine(letter))) continue;
            if (isHyphen) partBounds_.push_back(position);
            if (text_.size() < kLongestText) text_ += I2U(letter.code);
        }
        partBounds_.push_back(word_.size() - 1);
    }

    void CheckWord() {
        const tagLETTER& first = word_.front();
        // The first letter's language stands for the whole word here and is spread to all its
        // letters.
        if (first.language != LANG_NONE && std::ranges::none_of(word_, InSuspectWord)) {
            return Accept(word_, first.language);
        }
        tagCHECKWORDRETURNCODE verdict;
        HCHKDICT dictionary = nullptr;
        // An error leaves the word as it was. For a word found in a user section the call does not
        // set `dictionary`, which is why it starts as null.
        if (ChkZoneWord(image_, first.zone, handle_, LANG_ANY, text_.c_str(), &verdict, &dictionary) != TAV_OK) return;

        const size_t hyphens = PartCount() - 1;
        if (IsFound(verdict)) {
            Accept(word_, LanguageOf(dictionary));
        } else if (verdict == CW_NOT_CHECKED) {
            // No verdict is no objection: the word is accepted, and its language stays open until
            // ChkConsolidateLang.
            Accept(word_, LANG_NONE);
        } else if (hyphens >= 1 && hyphens <= kMostHyphensOfACompound) {
            CheckParts();
        }
    }

    /// All accepted parts get one language: that of the last of them, not counting the word's final part.
    void CheckParts() {
        // The parts are collected first because their common language is known only after the
        // loop. An error on a later part thus leaves all letters untouched.
        std::vector<size_t> accepted;
        tagLANGUAGES language = LANG_NONE;
        size_t start = 0;
        // A text cut at kLongestText can have fewer parts than partBounds_, and substr throws for
        // a start beyond the end. A start equal to the end is valid and gives an empty last part,
        // as for "pre-" inside a line.
        for (size_t part = 0; part < PartCount() && start <= text_.size(); ++part) {
            const std::u16string text = text_.substr(start, text_.find(u'-', start) - start);
            start += text.size() + 1;
            tagCHECKWORDRETURNCODE verdict;
            HCHKDICT dictionary = nullptr;
            // Signs are stripped from both ends. A part with nothing left counts as found but
            // names no dictionary, hence the null test below.
            if (ChkEngineWord(handle_, text.c_str(), &verdict, &dictionary, true, nullptr) != TAV_OK) return;
            if (!IsFound(verdict)) continue;
            accepted.push_back(part);
            if (dictionary && part + 1 < PartCount()) language = LanguageOf(dictionary);
        }
        for (const size_t part : accepted) {
            // Both bounds belong to the part, so neighbours share their hyphen: in "well-known"
            // they cover letters 0 to 4 and 4 to 9.
            Accept(word_.subspan(partBounds_[part], partBounds_[part + 1] - partBounds_[part] + 1), language);
        }
    }

    // The length that confirms is that of the whole word, even when only a part is accepted: the
    // "x" of "x-ray" counts as five characters.
    void Accept(std::span<tagLETTER> letters, int16_t language) const {
        for (tagLETTER& letter : letters) {
            ClearSuspectMark(letter);
            letter.language = language;
            if (text_.size() >= kShortestConfirmingWord && Uncertainty(letter) == kUnconfirmedUncertainty) {
                SetUncertainty(letter, kConfirmedUncertainty);
            }
        }
    }

    size_t PartCount() const { return partBounds_.size() - 1; }

    const HIMG image_;
    const HCHK handle_;
    std::span<tagLETTER> word_;
    std::u16string text_;             ///< The word, without the hyphens that only divide it.
    std::vector<size_t> partBounds_;  ///< The positions of its first letter, its hyphens and its last letter.
};

bool IsSpellCheckingOn() {
    // The return code is not looked at, so checking counts as on unless the call says otherwise.
    BOOL enabled = true;
    TavGetSpell(&enabled);
    return enabled;
}

std::vector<tagLANGUAGES> RecognitionLanguages() {
    int32_t flags[LANG_COUNT] = {};
    TavGetLanguages(flags);
    std::vector<tagLANGUAGES> selected;
    for (int language = 0; language < LANG_COUNT; ++language) {
        if (flags[language] == 1) selected.push_back(static_cast<tagLANGUAGES>(language));
    }
    return selected;
}

bool HasDictionary(tagLANGUAGES language) {
    BOOL hasDictionary = false;
    ChkLangHasDict(language, &hasDictionary);
    return hasDictionary;
}

/// A word in no language may be of one that has no dictionary; then nothing speaks against it.
void TakeLanguagesFromZones(const CImage& page, bool allHaveDictionaries) {
    for (tagLETTER& letter : page.Letters()) {
        if (IsLanguage(letter.language)) continue;
        const tagLANGUAGES ofZone = letter.zone < page.ZoneCount() ? page.Zone(letter.zone).language : LANG_NONE;
        if (IsLanguage(ofZone)) {
            letter.language = ofZone;
        } else if (!allHaveDictionaries) {
            ClearSuspectMark(letter);
        }
    }
}

}  // namespace

// The last letter ends a word in any case, which CheckAll relies on. With "data-" at a line end
// and "base" on the next line, the hyphen ends no word, so both halves form one.
void ChkMarkWordEnds(tagLETTER* letters, int count) {
    const std::span<tagLETTER> all = AsSpan(letters, count);
    for (size_t i = 0; i < all.size(); ++i) {
        const bool isLast = i + 1 == all.size();
        const bool endsWord = isLast || (EndsLine(all[i]) ? !DividesWord(all[i]) : HasSpaceBefore(all[i + 1]));
        SetBits(all[i].layout, TAV_LETTER_WORD_END, endsWord);
    }
}

// Reads the word ends, so ChkMarkWordEnds must have run. A hyphen at the end of the page, or a
// dash that stands alone, ends its word and stays a hyphen.
void ChkMarkLineEndHyphens(tagLETTER* letters, int count) {
    for (tagLETTER& letter : AsSpan(letters, count)) {
        if (letter.code == CHR_HYPHEN && EndsLine(letter) && !EndsWord(letter)) letter.code = CHR_SOFT_HYPHEN;
    }
}

tagTAVERR ChkText(HIMG image, HCHK handle) {
    const CImage* page = image ? CImage::CheckHandle(image) : nullptr;
    if (!page) return TAV_OK;
    const std::span<tagLETTER> letters = page->Letters();
    if (!IsSpellCheckingOn()) {
        for (tagLETTER& letter : letters) {
            if (!IsRejected(letter)) ClearSuspectMark(letter);
        }
        return TAV_OK;
    }
    ChkMarkWordEnds(letters.data(), static_cast<int>(letters.size()));
    ChkMarkLineEndHyphens(letters.data(), static_cast<int>(letters.size()));
    return CatchingNoMemory([&] {
        CChkTextChecker(image, handle).CheckAll(letters);
        return TAV_OK;
    });
}

tagTAVERR ChkConsolidateLang(HIMG image) {
    const CImage* page = image ? CImage::CheckHandle(image) : nullptr;
    if (!page) return TAV_OK;
    return CatchingNoMemory([&] {
        const std::vector<tagLANGUAGES> selected = RecognitionLanguages();
        // This is also true when no language is selected, so the suspect marks stay in that case.
        const bool allHaveDictionaries = std::ranges::all_of(selected, HasDictionary);
        if (selected.size() > 1) {
            TakeLanguagesFromZones(*page, allHaveDictionaries);
            return TAV_OK;
        }
        // With one language or none there is nothing to choose between, so whatever language the
        // word check found is overwritten.
        for (tagLETTER& letter : page->Letters()) {
            letter.language = selected.empty() ? LANG_NONE : selected.front();
            if (!allHaveDictionaries) ClearSuspectMark(letter);
        }
        return TAV_OK;
    });
}

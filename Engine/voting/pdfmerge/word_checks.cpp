// What the dictionaries say of a text layer.
#include <tav/vote_chr_expert.hpp>
#include <tav/vote_spell_expert.hpp>

#include "platform/stop.h"
#include "voting/pdfmerge/merge_rules.h"

namespace tav::pdfmerge {
namespace {

constexpr UINT kFewestToJudge = 6;
constexpr UINT kTrustedPercent = 40;
constexpr UINT kShortWord = 3;

/// A run of objects as a word.
class Candidate {
public:
    Candidate(const CVoteRes& result, ObjectRange objects)
        : result_(result),
          first_(objects.first),
          text_(result.Text(objects.first, objects.Count())),
          census_(CVChrExpert().MapWord(text_)) {}

    bool IsGoodLongWord() const { return census_.letters > kShortWord && IsKnown(); }

    /// Words of one or two letters prove nothing: garbage has many that a dictionary knows.
    bool IsPlausible() const {
        // Three letters are a word only if the text has nothing else, so (the is judged by its
        // digits, like shorter words. At least two thirds must then be digits: 12.5 has 3 of 4,
        // and 9 >= 8 holds.
        const bool isWord =
            census_.letters > kShortWord || (census_.letters == kShortWord && text_.size() == kShortWord);
        return isWord ? IsKnown() : 3 * census_.digits >= 2 * text_.size();
    }

private:
    bool IsKnown() const {
        // The loops that ask the dictionary have no other stop test, so a stop can leave a page
        // split or rejected in part.
        ThrowIfStopped();
        return CVSpellExpert(result_).CheckHyphenWord(&result_, first_, text_.data(), text_.size());
    }

    const CVoteRes& result_;
    UINT first_;
    std::u16string_view text_;
    wc census_;
};

/// The start of a word, the object after each of its hard breaks, and its end.
std::vector<UINT> PieceBorders(const CVoteRes& pdf, ObjectRange word) {
    std::vector<UINT> borders = {word.first};
    // A break after the last object is left out, as the word's end is already a border. Objects 3
    // to 7 with a break after 5 give the borders 3, 6 and 8.
    for (UINT object = word.first; object + 1 < word.end; ++object) {
        if (pdf[object].hardBreak) borders.push_back(object + 1);
    }
    borders.push_back(word.end);
    return borders;
}

/// From each piece on, the longest good word stays together.
void SplitAtHardBreaks(CVoteRes& pdf, ObjectRange word) {
    const std::vector<UINT> borders = PieceBorders(pdf, word);
    // Borders 0, 4, 7 and 9 are tried as 0 to 9, then 0 to 7. If the latter is good, the next
    // round starts at 7 and sets a word end on object 6. A single piece is taken unchecked, so
    // each round moves on.
    for (size_t from = 0, to = 0; from + 1 < borders.size(); from = to) {
        if (from > 0) pdf[borders[from] - 1].SetMarks(VOTE_MARK_WORD_END, true);
        to = borders.size() - 1;
        while (to > from + 1 && !Candidate(pdf, {borders[from], borders[to]}).IsGoodLongWord()) --to;
    }
}

int LanguageOf(const CVoteObj& object) { return kInfoLanguage.Get(object.engineWord); }

/// In the order of their last objects.
std::vector<int> LanguagesOf(const CVoteRes& pdf) {
    std::vector<int> languages;
    for (const CVoteObj& object : pdf.Objects() | std::views::reverse) {
        if (std::ranges::count(languages, LanguageOf(object)) == 0)
            languages.insert(languages.begin(), LanguageOf(object));
    }
    return languages;
}

/// The objects of the text layer that have one language.
class LanguageText {
public:
    LanguageText(const AlignedPage& page, int language) : pdf_(page.pdf) {
        for (UINT object = 0; object < pdf_.GetObjNum(); ++object) {
            if (LanguageOf(pdf_[object]) != language) continue;
            objects_.push_back(object);
            // An object without a partner is neither confirmed nor disputed, but it still counts
            // in the size, and so against IsMostlyDisputed.
            if (page.pdfLinks.HasAny(object, DIFF_MISSING)) continue;
            ++(page.pdfLinks.HasAny(object, DIFF_TEXT) ? disputed_ : confirmed_);
        }
    }

    bool IsTooShortToJudge() const { return objects_.size() < kFewestToJudge; }
    bool IsConfirmedAnywhere() const { return confirmed_ > 0; }
    UINT Disputed() const { return disputed_; }
    // Of 10 objects, 7 disputed ones are too many, as 300 < 400, while 6 are not, as 400 < 400
    // fails.
    bool IsMostlyDisputed() const { return 100 * (objects_.size() - disputed_) < kTrustedPercent * objects_.size(); }

    /// A word counts once for each run of the language that it has.
    bool ReadsAsWords() const {
        UINT words = 0;
        UINT plausible = 0;
        for (size_t i = 0; i < objects_.size(); ++i) {
            const bool continuesWord = i > 0 && objects_[i - 1] + 1 == objects_[i] && !pdf_[objects_[i - 1]].EndsWord();
            if (continuesWord) continue;
            ++words;
            plausible += Candidate(pdf_, WordAround(pdf_, objects_[i])).IsPlausible();
        }
        return 100 * plausible >= kTrustedPercent * words;
    }

    void MarkAsDoubtful() {
        for (UINT object : objects_) {
            pdf_[object].outsideFilter = true;
            pdf_[object].engineHint = false;
        }
    }
    void Reject() {
        // The codes are overwritten in place, so the objects and their links stay as they are.
        for (UINT object : objects_) std::ranges::fill(pdf_.EditText(object), WCHAR{CHR_REJECTED});
    }

private:
    CVoteRes& pdf_;
    std::vector<UINT> objects_;
    UINT confirmed_ = 0;
    UINT disputed_ = 0;
};

}  // namespace

void SplitPdfWords(CVoteRes& pdf) {
    for (ObjectRange word; word.end < pdf.GetObjNum();) {
        // The range is taken before the word is split, so the next word starts behind all of its
        // pieces.
        word = WordAround(pdf, word.end);
        SplitAtHardBreaks(pdf, word);
    }
}

UINT CheckPdfText(const CVoteSync& sync, bool reject) {
    const AlignedPage page(sync);
    UINT suspect = 0;
    // A word can hold several languages, so codes rejected for one are already seen when the next
    // is judged.
    for (int language : LanguagesOf(page.pdf)) {
        LanguageText text(page, language);
        if (text.IsTooShortToJudge()) {
            if (!text.IsConfirmedAnywhere()) text.MarkAsDoubtful();
        } else if (text.IsMostlyDisputed() && !text.ReadsAsWords()) {
            // Only disputed objects are counted, but Reject overwrites all objects of the
            // language, confirmed ones too.
            suspect += text.Disputed();
            if (reject) text.Reject();
        }
    }
    return suspect;
}

}  // namespace tav::pdfmerge

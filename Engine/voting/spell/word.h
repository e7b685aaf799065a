// What the spell agent's rules look at: runs of a result's objects, their links to another result, and the word under
// examination as each engine reads it.
#pragma once

#include <array>
#include <optional>
#include <tav/vote_chr_expert.hpp>
#include <tav/vote_sync.hpp>
#include <vector>

#include "voting/alignment/object_range.h"
#include "voting/spell/codes.h"

namespace tav::spell {

/// Words of this many codes are not looked up in a dictionary.
inline constexpr UINT kLongWord = 64;

/// A running mean, rounded down; 0 of nothing.
struct Mean {
    void Add(UINT value) {
        sum += value;
        ++count;
    }
    bool IsEmpty() const { return count == 0; }
    UINT Value() const { return IsEmpty() ? 0 : static_cast<UINT>(sum / count); }

    uint64_t sum = 0;
    UINT count = 0;
};

/// A known word of this many objects is hardly an accident.
inline constexpr UINT kTellingWord = 4;

inline UINT Distance(UINT a, UINT b) { return std::max(a, b) - std::min(a, b); }

/// `count` objects from `first`.
inline ObjectRange Run(UINT first, UINT count) { return {first, first + count}; }

/// From the earlier start, and as long as the longer of the two.
inline ObjectRange Stretched(ObjectRange a, ObjectRange b) {
    return Run(std::min(a.first, b.first), std::max(a.Count(), b.Count()));
}

/// Signed, since boxes may overlap.
inline int GapBetween(const CVoteObj& left, const CVoteObj& right) {
    return static_cast<int>(right.left - left.Right());
}
/// Whether the top of `a` lies beside `b`, give or take a few pixels.
bool InSameLine(const CVoteObj& a, const CVoteObj& b);
/// No object is taken for a drop capital by itself.
inline bool IsDropCap(const CVoteRes&, UINT /*object*/) { return false; }
inline bool IsHeadlineSize(const CVoteObj& object) {
    constexpr int kTallestText = 80;
    return object.height > kTallestText;
}
/// Whether the engine, or its filter, has flagged an object.
inline bool IsFlagged(const CVoteObj& object) { return object.outsideFilter || object.engineHint; }

/// A run of objects of one result, with their codes. A default one is absent: it has no objects and no codes.
struct Phrase : ObjectRange {
    Phrase() = default;
    Phrase(const CVoteRes& of, ObjectRange range) : ObjectRange(range), result(&of) {}

    bool Exists() const { return result != nullptr; }
    ObjectRange Range() const { return *this; }
    UINT Last() const { return end - 1; }

    Codes Text() const { return IsEmpty() ? Codes() : result->Text(first, Count()); }
    /// In codes, where Count() is in objects.
    UINT Length() const { return Text().size(); }
    /// From the first code to the end of the page, for comparisons that read on into the next words.
    Codes TextOnward() const { return Exists() ? result->Text(first, result->GetObjNum() - first) : Codes(); }
    /// From the start of the page up to the first code.
    Codes TextBefore() const { return Exists() ? result->Text(0, first) : Codes(); }
    // These four give 0 where there is no such code.
    WCHAR FirstCode() const { return CodeAt(Text(), 0); }
    WCHAR LastCode() const { return CodeAt(Text(), Text().size() - 1); }
    WCHAR CodeBefore() const { return CodeAt(TextBefore(), TextBefore().size() - 1); }
    WCHAR CodeAfter() const { return CodeAt(TextOnward(), Length()); }
    /// The object that holds a code of the text.
    UINT ObjectOfCode(UINT position) const { return result->GetObjFromString(FirstObject().stringStart + position); }

    std::span<const CVoteObj> Objects() const { return result->Objects(first, Count()); }
    const CVoteObj& FirstObject() const { return (*result)[first]; }
    const CVoteObj& LastObject() const { return (*result)[Last()]; }
    /// The union of the boxes.
    CVRect GetWordRect() const;

    bool StartsPage() const { return first == 0; }
    bool EndsPage() const { return end >= result->GetObjNum(); }
    /// Both are false at the start of the page.
    bool FollowsLineEnd() const { return first > 0 && (*result)[first - 1].EndsLine(); }
    bool FollowsWordEnd() const { return first > 0 && (*result)[first - 1].EndsWord(); }
    bool IsWholeWords() const { return (StartsPage() || FollowsWordEnd()) && LastObject().EndsWord(); }
    /// The words that hold the object before and the object after the run; absent at the ends of the page.
    Phrase WordBefore() const;
    Phrase WordAfter() const;
    /// From this run's start through the end of a later one.
    Phrase Through(const ObjectRange& later) const { return {*result, {first, later.end}}; }

    const CVoteRes* result = nullptr;
};

/// The word that holds an object, and the rest of it from that object on. Absent when there is no such object.
Phrase WordAt(const CVoteRes& result, UINT object);
Phrase WordFrom(const CVoteRes& result, UINT object);
/// The whole words that have objects in a phrase.
std::vector<Phrase> WordsOf(const Phrase& phrase);

/// The alignment census of a run of objects: how it differs from one other result.
struct wco {
    static constexpr UINT kMostBreaks = 16;

    wco() { breaks.fill(VOTE_NO_INDEX); }
    bool HasBreaks() const { return breakCount > 0; }
    bool Crosses() const { return crossing > 0; }

    UINT differing = 0;   ///< objects whose partners read otherwise
    UINT breakCount = 0;  ///< entries of `breaks`
    UINT crossing = 0;    ///< objects out of order
    UINT marked = 0;      ///< see IsFlagged()
    UINT unpaired = 0;
    UINT lineEnds = 0;
    UINT breakGap = 0;  ///< the mean gap at the disputed blanks inside the run
    UINT avgWidth = 0;
    UINT innerGap = 0;  ///< the mean of the other gaps
    // The differing objects by their first code.
    BYTE diffLetters = 0;
    BYTE diffDigits = 0;
    BYTE diffQuotes = 0;
    BYTE diffBrackets = 0;
    BYTE diffOthers = 0;                   ///< with those that have no partner
    std::array<UINT, kMostBreaks> breaks;  ///< the objects after which a blank is disputed, then VOTE_NO_INDEX
};

/// One side of an alignment: from the objects of one result to their partners in another.
class Links {
public:
    Links() = default;
    Links(const CVoteSync& sync, const CVoteRes& from) : from_(&from) { table_ = &sync.GetArray(&from, &to_); }

    bool Exists() const { return table_ != nullptr; }
    const CVoteRes& From() const { return *from_; }
    const CVoteRes& To() const { return *to_; }
    const CVSyncArray& Table() const { return *table_; }

    // An index may be that of the closing entry.
    std::span<const UINT> Partners(UINT object) const { return table_->Partners(object); }
    UINT PartnerCount(UINT object) const { return table_->GetSyncNum(object); }
    /// The first partner, or the place where one would be. That may be the end of the other result.
    UINT PlaceOf(UINT object) const { return table_->GetFirstItemI(object); }
    /// As many objects from PlaceOf() as there are partners.
    ObjectRange PartnerRun(UINT object) const { return Run(PlaceOf(object), PartnerCount(object)); }
    /// The first code at PlaceOf(); 0 at the end of the other result.
    WCHAR PartnerCode(UINT object) const { return to_->FirstCode(PlaceOf(object)); }

    bool TextDiffers(UINT object) const { return table_->HasAny(object, DIFF_TEXT); }
    bool Crosses(UINT object) const { return table_->HasAny(object, DIFF_ORDER); }
    bool IsUnpaired(UINT object) const { return table_->HasAny(object, DIFF_MISSING); }
    bool BlankDiffers(UINT object) const { return table_->HasAny(object, DIFF_WORDEND); }
    bool WordDiffers(UINT object) const { return table_->HasAny(object, DIFF_WMERGE); }
    /// How many objects of a range have one of the bits.
    UINT CountWith(ObjectRange range, differin_t bits) const;
    bool AnyHas(ObjectRange range, differin_t bits) const { return CountWith(range, bits) > 0; }
    /// True for an empty range.
    bool AllUnpaired(ObjectRange range) const { return CountWith(range, DIFF_MISSING) == range.Count(); }

    /// The partners of a range as one run, when they make one.
    std::optional<ObjectRange> GetSyncObjs(ObjectRange range) const;
    /// The same, from the start of the word that holds the first of them, through the last of them and that word.
    std::optional<ObjectRange> GetSyncWord(ObjectRange range) const;
    /// The whole word at PlaceOf(); absent at the end of the other result.
    Phrase PartnerWord(UINT object) const { return WordAt(*to_, PlaceOf(object)); }
    wco MapWordObj(ObjectRange range) const;

private:
    const CVSyncArray* table_ = nullptr;
    const CVoteRes* from_ = nullptr;
    const CVoteRes* to_ = nullptr;
};

/// A phrase with the census of its codes.
struct Reading : Phrase {
    Reading() = default;
    explicit Reading(const Phrase& phrase) : Phrase(phrase), census(CVChrExpert().MapWord(phrase.Text())) {}

    /// Whether so many codes, taken from the census, are all of them.
    bool ConsistsOf(UINT counted) const { return counted == Length(); }
    bool IsAllLetters() const { return ConsistsOf(census.letters); }
    /// Hyphens, underscores and periods: what rules and leaders are read as.
    UINT RuleCodes() const { return census.hyphens + census.underscores + census.periods; }
    /// How many of these three occur, and how often the commonest does.
    UINT RuleKinds() const { return (census.hyphens > 0) + (census.underscores > 0) + (census.periods > 0); }
    UINT CommonestRuleCode() const { return std::max({census.hyphens, census.underscores, census.periods}); }
    /// A run of one rule character.
    bool IsUniformRule() const { return ConsistsOf(CommonestRuleCode()); }
    UINT Separators() const { return census.periods + census.commas; }

    wc census;
};

/// One engine's reading of the word under examination.
struct Word : Reading {
    using Reading::Reading;

    wco links;           ///< of the first word, against the second result; of the others, against the first
    bool known = false;  ///< a dictionary accepts it
};

/// The word under examination in each result.
struct Words {
    bool HasThird() const { return third.Exists(); }
    /// Whether all of the first word is missing from the third result. False with two engines.
    bool ThirdLacksFirst() const { return firstToThird.unpaired == first.Count(); }
    bool SecondAndThirdAgree() const { return HasThird() && second.Text() == third.Text(); }
    /// By the language of the first word, or of the second when the first has none.
    bool AreEnglish() const {
        return (first.FirstObject().HasLanguage() ? first : second).FirstObject().language == LANG_ENGLISH;
    }

    Word first;
    Word second;
    Word third;        ///< absent, with empty censuses, when there is no third result or it lacks the word
    wco firstToThird;  ///< the first word against the third result
    /// Where the walk may go on. It starts at the first word's end; a rule that takes in more words moves it.
    UINT next = 0;
};

}  // namespace tav::spell

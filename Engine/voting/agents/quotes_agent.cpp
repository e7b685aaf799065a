/*
 * Settles differences between two readings of a text where quote marks or brackets are involved,
 * and records each decision as a proposal on the first result. DoAgent fetches the alignment, lets
 * SetUp store the results and link tables that the other methods read, and walks the differing
 * objects that have a partner. DoAllQuotes sends each to the quote or the bracket rules, which
 * return a choice together with the spans it covers in both results. AddObjFromRes then drops a
 * proposal that collides with an earlier one, so the order of the walk matters.
 */
#include <cstring>
#include <tav/charcode.hpp>
#include <tav/vote_helpers.hpp>
#include <tav/vote_quotes_agent.hpp>
#include <tav/vote_spell_expert.hpp>
#include <tav/vote_sync.hpp>

#include "voting/alignment/object_range.h"

using namespace tav;

namespace {

constexpr WCHAR kGrave = '`'_chr;
constexpr int kForwards = +1, kBackwards = -1;
/// Two marks that are so many widths apart are no double quote.
constexpr UINT kSeparateMarksInWidths = 4;

/// Undecided when both are right, or neither.
possiblechoice ChoiceOf(bool firstIsRight, bool secondIsRight) {
    if (firstIsRight == secondIsRight) return VOTE_CHOICE_UNDECIDED;
    return firstIsRight ? VOTE_CHOICE_FIRST : VOTE_CHOICE_SECOND;
}

bool Opens(const CVoteRes& result, UINT object) { return CVAgentQuotes::IsOpening(&result[object]); }

bool Closes(const CVoteRes& result, UINT object) {
    return CVAgentQuotes::IsClosing(&result[object], result.GetStringIndexP(object), result.GetLength());
}

bool FollowsLetter(const CVoteRes& result, UINT object) {
    return result[object].stringStart > 0 && ChrIsAlpha(result.GetStringIndexP(object)[-1]);
}

// A bracket that the rival sees inside a correctly spelt word is probably a misread letter, as
// with ( for the c of clear. Single letters are refused, since they prove too little.
bool IsInGoodWord(CVSpellExpert& expert, const CVoteRes& result, UINT object) {
    const ObjectRange word = WordAround(result, object);
    const std::u16string_view codes = result.Text(word.first, word.Count());
    return codes.size() >= 2 && std::ranges::all_of(codes, ChrIsAlpha) &&
           expert.CheckWord(&result, word.first, nullptr, word.Count());
}

/// An object with the quote marks on either side of it.
ObjectRange WithAdjacentQuotes(const CVoteRes& result, UINT object) {
    // The two flags count as 0 or 1. For object 5 with a mark before it but none after, the range
    // is 4 up to but not including 6.
    const bool before = object > 0 && CVAgentQuotes::IsQuotes(result.FirstCode(object - 1));
    const bool after = CVAgentQuotes::IsQuotes(result.FirstCode(object + 1));
    return {object - before, object + 1 + after};
}

// The spans are half open: 3 with count 2 meets 4 with count 1, because 4 < 5, but not 5 with
// count 1. An empty span meets nothing.
bool Overlap(UINT start, UINT count, UINT otherStart, UINT otherCount) {
    return start != VOTE_NO_INDEX && std::max(start, otherStart) < std::min(start + count, otherStart + otherCount);
}

}  // namespace

// ---- The walk ----

void CVAgentQuotes::SetUp(const CVoteSync& sync, CVoteRes* first) {
    // The alignment may hold the pair in either order, so the side of first has to be looked up
    // before the tables are assigned. Swapped tables would make each index point into the wrong
    // result.
    const VoteSide side = sync.SideOf(first);
    SetResults(first, &sync.EditResult(OtherSide(side)), nullptr);
    firstLinks_ = &sync.Links(side);
    secondLinks_ = &sync.Links(OtherSide(side));
}

bool CVAgentQuotes::DoAgent(CVSynchManager& alignments, CVoteRes* first, CVoteRes* second, CVoteRes*) {
    const CVoteSync& sync = alignments.getSynch(first, second);
    SetUp(sync, first);
    // Two empty or half empty results are a success with nothing to propose.
    if (first->GetObjNum() == 0 || second->GetObjNum() == 0) return true;
    const char* const language = first->GetLanguageName();
    // This has to happen before the expert is built from the same result. The language stays set
    // on the result afterwards.
    if (!language || std::strcmp(language, "unknown") == 0) first->SetLanguage("English");

    CVSpellExpert expert(*first);
    const CGetVSync& view = sync.VoteView();
    for (UINT part = 0; view.GetDiffOr(DIFF_TEXT, part); ++part) {
        const ObjectRange differing = DifferingObjects(view, part, *first);
        for (UINT object = differing.first; object < differing.end;) {
            // The partner is needed for the second text below, so an object without one is passed
            // over.
            const bool isDisputed = firstLinks_->HasAny(object, DIFF_TEXT) && firstLinks_->GetSyncNum(object) > 0;
            object = isDisputed ? DoAllQuotes(expert, object, first->Text(object),
                                              second->Text(*firstLinks_->GetFirstItem(object)))
                                : object + 1;
        }
    }
    return true;
}

// Returns the next object to look at, which lies beyond the given one on every path, so the walk
// in DoAgent comes to an end.
UINT CVAgentQuotes::DoAllQuotes(CVSpellExpert& expert, UINT object, std::u16string_view codes,
                                std::u16string_view rivalCodes) {
    const CVoteRes& first = *GetFirst();
    const UINT rival = *firstLinks_->GetFirstItem(object);
    const MarkKind own = IsParorQuotes(codes), other = IsParorQuotes(rivalCodes);
    UINT position = 0, count = 0, source = 0, sourceCount = 0;
    possiblechoice choice = VOTE_CHOICE_UNDECIDED;

    if (own == MarkKind::kQuote) {
        // An apostrophe within a word is left as the first engine read it, without a proposal.
        if (IsBadApo(&first[object], first.GetStringIndexP(object), first.GetLength())) return object + 1;
        choice = Doquotes(object, rival, position, count, source, sourceCount);
        const bool rivalIsDouble = rivalCodes.starts_with(CHR_QUOTE) || rivalCodes.starts_with(CHR_LOW_DOUBLE_QUOTE);
        // A single grave accent does not give way to a reading other than a double quote; the case
        // is left open instead. A count of 2 is exempt, because there the second reading replaces
        // two objects at once.
        const bool losesLoneGrave = choice == VOTE_CHOICE_SECOND && codes[0] == kGrave && count != 2 && !rivalIsDouble;
        if (losesLoneGrave) choice = VOTE_CHOICE_UNDECIDED;
    } else if (own == MarkKind::kBracket || other == MarkKind::kBracket) {
        choice = DoParanthesis(expert, object, rival, position, count, source, sourceCount);
    } else if (other == MarkKind::kNone) {
        return object + 1;
    }

    // The spans may have been widened by the helpers, but an undecided case is recorded for the
    // one object and its first partner.
    if (choice == VOTE_CHOICE_UNDECIDED) {
        AddDNObjFromRes(object, 1, rival, 1);
        return object + 1;
    }
    if (choice == VOTE_CHOICE_FIRST) source = sourceCount = 0;
    AddObjFromRes(position, count, source, sourceCount, 0, false);
    // The span can begin before object, so the maximum makes sure that the walk moves forwards.
    return std::max(object, position + count) + 1;
}

void CVAgentQuotes::AddObjFromRes(UINT position, UINT count, UINT sourceIndex, UINT sourceCount, DWORD kind,
                                  bool fromThird) {
    // The earlier proposal stands. Two proposals for the same objects would contradict each other.
    if (FindAgentObj(position, count, sourceIndex, sourceCount)) return;
    // The class name is required here, as a plain call would come back to this method.
    CVoteAgent::AddObjFromRes(position, count, sourceIndex, sourceCount, kind, fromThird);
}

bool CVAgentQuotes::FindAgentObj(UINT position, UINT count, UINT sourceIndex, UINT sourceCount) const {
    return std::ranges::any_of(GetAgentArray(), [&](const CVAgentObj& made) {
        return (made.position == position && made.count == count) ||
               (made.sourceIndex == sourceIndex && made.sourceCount == sourceCount) ||
               Overlap(made.position, made.count, position, count) ||
               Overlap(made.sourceIndex, made.sourceCount, sourceIndex, sourceCount);
    });
}

// The code that the other engine has for an object, or 0 where it has none. As 0 is no quote mark,
// it cannot confirm one.
WCHAR CVAgentQuotes::PartnersCode(const CVoteRes* result, UINT object) const {
    const bool isFirst = result == GetFirst();
    const CVSyncArray& links = isFirst ? *firstLinks_ : *secondLinks_;
    if (links.HasAny(object, DIFF_MISSING)) return 0;
    return (isFirst ? GetSecond() : GetFirst())->FirstCode(*links.GetFirstItem(object));
}

// ---- Quote marks ----

possiblechoice CVAgentQuotes::Doquotes(UINT object, UINT rival, UINT& position, UINT& count, UINT& sourceIndex,
                                       UINT& sourceCount) const {
    const CVoteRes& first = *GetFirst();
    position = object;
    sourceIndex = rival;
    // One object against one partner is the starting point, which the helpers replace when a
    // decision covers more.
    count = sourceCount = 1;
    // Rows of marks go first, then a mark that was split off a neighbour. The rules for a single
    // mark would otherwise judge half of a double quote by itself.
    const possiblechoice forSeveralMarks = DoDoubleQuotes(object, position, count, sourceIndex, sourceCount);
    if (forSeveralMarks != VOTE_CHOICE_UNDECIDED) return forSeveralMarks;
    if (InsertApo(first, *firstLinks_, object, position, count, sourceIndex, sourceCount)) return VOTE_CHOICE_SECOND;

    if (Opens(first, object)) {
        const WCHAR own = first.FirstCode(object), other = GetSecond()->FirstCode(rival);
        // At the start of a word a grave accent is the likelier of the two, as it serves as an
        // opening mark.
        if (own == kGrave && other == CHR_APOSTROPHE) return VOTE_CHOICE_FIRST;
        if (own == CHR_APOSTROPHE && other == kGrave) return VOTE_CHOICE_SECOND;
        return ChooseByMatchingQuote(object, rival, kForwards);
    }
    // A closing mark has its counterpart before it, hence the search backwards. A mark that
    // neither opens nor closes has no counterpart to ask.
    return Closes(first, object) ? ChooseByMatchingQuote(object, rival, kBackwards) : ChooseInsideWord(object, rival);
}

/// Of two readings of a row of marks the shorter wins, since a double quote falls apart more often than two marks fuse.
possiblechoice CVAgentQuotes::DoDoubleQuotes(UINT object, UINT& position, UINT& count, UINT& sourceIndex,
                                             UINT& sourceCount) const {
    const CVoteRes& first = *GetFirst();
    const std::u16string_view rest = first.Text(object, first.GetObjNum() - object);
    // marks counts codes, not objects, which is why the end of the row is found through the string
    // position below.
    const auto marks = static_cast<UINT>(std::ranges::find_if_not(rest, IsQuotes) - rest.begin());
    if (marks < 2) return VOTE_CHOICE_UNDECIDED;

    const UINT end = first.GetObjFromString(first[object].stringStart + marks);
    UINT disputed = 0, partner = 0, partners = 0;
    while (object + disputed < end && firstLinks_->HasAny(object + disputed, DIFF_TEXT)) ++disputed;
    // A row is judged as a whole, so at least two of its objects must be in dispute and their
    // partners must form an unbroken run.
    if (disputed < 2 || !GetSyncObjs(firstLinks_, object, disputed, partner, partners)) return VOTE_CHOICE_UNDECIDED;
    position = object;
    count = disputed;
    sourceIndex = partner;
    sourceCount = partners;

    // With a left edge of 100 and a width of 5 the second mark stands apart from 120 onwards. Two
    // such marks are kept against a single partner, which would otherwise win as the shorter
    // reading.
    const bool standApart = first[object + 1].left >= first[object].left + kSeparateMarksInWidths * first[object].width;
    if (disputed == 2 && partners == 1 && standApart) return VOTE_CHOICE_FIRST;
    const auto rivalMarks = std::ranges::count_if(GetSecond()->Text(partner, partners), IsQuotes);
    // Two apostrophes against one double quote give 1 < 2, and the second wins. A rival without
    // any quote mark must not win by its count of 0, so the case stays undecided.
    const bool secondIsShorter = rivalMarks > 0 && rivalMarks < marks;
    return ChoiceOf(marks < rivalMarks, secondIsShorter);
}

possiblechoice CVAgentQuotes::DoDoubleQuotes0(UINT object, UINT rival, UINT& position, UINT& count, UINT& sourceIndex,
                                              UINT& sourceCount) const {
    if (!IsQuotes(GetFirst()->FirstCode(object)) || !IsQuotes(GetSecond()->FirstCode(rival)))
        return VOTE_CHOICE_UNDECIDED;
    const ObjectRange own = WithAdjacentQuotes(*GetFirst(), object), other = WithAdjacentQuotes(*GetSecond(), rival);
    position = own.first;
    count = own.Count();
    sourceIndex = other.first;
    sourceCount = other.Count();
    // The counts include the neighbouring marks: a double quote against two apostrophes is 1
    // against 2, and the first wins. Equal counts decide nothing.
    return ChoiceOf(count < sourceCount, sourceCount < count);
}

bool CVAgentQuotes::InsertApo(const CVoteRes& result, const CVSyncArray& links, UINT object, UINT& position,
                              UINT& count, UINT& sourceIndex, UINT& sourceCount) const {
    // Finds a mark that one engine split off where the other saw a single object. If object 8
    // leads to 5, and 5 leads back to 8 and 9, the result is position 8 with count 2 and source 5
    // with count 1. The outputs are written on success alone, so the caller's values survive a
    // failure. links must be the table of result.
    const WCHAR code = result.FirstCode(object);
    if (links.HasAny(object, DIFF_ORDER) || (code != CHR_APOSTROPHE && code != kGrave)) return false;
    const bool isFirst = &result == GetFirst();
    UINT whole = 0, wholes = 0, piece = 0, pieces = 0;
    if (!GetSyncObjs(&links, object, 1, whole, wholes) || wholes != 1) return false;
    if (!GetSyncObjs(isFirst ? secondLinks_ : firstLinks_, whole, 1, piece, pieces) || pieces != 2) return false;
    const WCHAR wholeCode = (isFirst ? GetSecond() : GetFirst())->FirstCode(whole);
    // The single object must repeat one of the two pieces, as t does for 't. If it is a new code,
    // such as a double quote for two apostrophes, this is no split and other rules apply.
    if (result.Text(piece, pieces).substr(0, 2).find(wholeCode) == std::u16string_view::npos) return false;

    position = piece;
    // The span reaches at least to the end of object, even if the pieces lie before it.
    count = std::max(piece + pieces, object + 1) - piece;
    sourceIndex = whole;
    sourceCount = 1;
    return true;
}

/// The right reading is the one that both engines have for the mark at the other end of the quotation.
possiblechoice CVAgentQuotes::ChooseByMatchingQuote(UINT object, UINT rival, int direction) const {
    const CVoteRes *first = GetFirst(), *second = GetSecond();
    const WCHAR own = first->FirstCode(object), other = second->FirstCode(rival);
    UINT match = 0, rivalsMatch = 0;
    // When both engines saw a mark here but disagree on which, each text is searched for either
    // code, so that a misread far end is still found.
    if (IsQuotes(own) && IsQuotes(other)) {
        if (!FindQuotes(object, first, direction, match, own, other) ||
            !FindQuotes(rival, second, direction, rivalsMatch, own, other)) {
            return VOTE_CHOICE_UNDECIDED;
        }
        // With ' against " here, a far end that both read as " decides for the second engine. If
        // the far ends differ as well, nothing is decided.
        const auto bothRead = [&](WCHAR code) {
            return first->FirstCode(match) == code && second->FirstCode(rivalsMatch) == code;
        };
        return bothRead(own) ? VOTE_CHOICE_FIRST : ChoiceOf(false, bothRead(other));
    }
    // Where at least one engine saw no quote mark, the other's mark counts if its own text has the
    // same code at the far end and the partner of that end agrees. match is overwritten by each
    // search, so it has to be read right after it.
    const auto isConfirmed = [&](const CVoteRes* result, UINT mark, WCHAR code) {
        return IsQuotes(code) && FindQuotes(mark, result, direction, match, code, code) &&
               PartnersCode(result, match) == code;
    };
    return ChoiceOf(isConfirmed(first, object, own), isConfirmed(second, rival, other));
}

/// After a letter there stands an apostrophe, not a grave accent.
possiblechoice CVAgentQuotes::ChooseInsideWord(UINT object, UINT rival) const {
    const WCHAR own = GetFirst()->FirstCode(object), other = GetSecond()->FirstCode(rival);
    return ChoiceOf(own == CHR_APOSTROPHE && other == kGrave && FollowsLetter(*GetSecond(), rival),
                    own == kGrave && other == CHR_APOSTROPHE && FollowsLetter(*GetFirst(), object));
}

// ---- Brackets ----

possiblechoice CVAgentQuotes::DoParanthesis(CVSpellExpert& expert, UINT object, UINT rival, UINT& position, UINT& count,
                                            UINT& sourceIndex, UINT& sourceCount) const {
    const CVoteRes& first = *GetFirst();
    if (object >= first.GetObjNum()) throw VOTE_ARRAYINDEX_INVALID;
    // Where the order is in doubt, the partners do not tell which places belong together.
    if (secondLinks_->HasAny(rival, DIFF_ORDER)) return VOTE_CHOICE_UNDECIDED;
    position = object;
    sourceIndex = rival;
    count = sourceCount = 1;
    // The way to the partners and back widens the span: if object 6 leads to 4, and 4 leads to 6
    // and 7, then position is 6 and count 2. The proposal thus covers all that the second reading
    // stands for.
    if (!GetSyncObjs(firstLinks_, object, 1, sourceIndex, sourceCount) ||
        !GetSyncObjs(secondLinks_, sourceIndex, sourceCount, position, count)) {
        return VOTE_CHOICE_UNDECIDED;
    }
    // A bracket of the first engine is in dispute by itself. One of the second engine has to be
    // doubted when the first has a good word in that place.
    const bool isInDispute = IsParanthesis(first.FirstCode(object)) ||
                             (IsParanthesis(GetSecond()->FirstCode(rival)) && !IsInGoodWord(expert, first, object));
    return isInDispute ? ChooseByMatchingBracket(object, rival) : VOTE_CHOICE_UNDECIDED;
}

possiblechoice CVAgentQuotes::ChooseByMatchingBracket(UINT object, UINT rival) const {
    const CVoteRes *first = GetFirst(), *second = GetSecond();
    const WCHAR own = first->FirstCode(object), other = second->FirstCode(rival);
    // The first engine's bracket sets the direction, and the second's does so where the first has
    // none. Both searches must run the same way to be comparable.
    const int direction = IsOpeningPar(IsParanthesis(own) ? own : other) ? kForwards : kBackwards;
    UINT match = 0, rivalsMatch = 0;
    const bool hasMatch = IsParanthesis(own) && FindParanthesis(object, first, direction, match);
    const bool rivalHasMatch = FindParanthesis(rival, second, direction, rivalsMatch);
    // FindParanthesis accepts any kind of bracket, so the kinds are compared here: ( with ] is a
    // match but no pair.
    const bool pairs = hasMatch && IsPair(own, first->FirstCode(match));
    const bool rivalPairs = rivalHasMatch && IsPair(other, second->FirstCode(rivalsMatch));

    if (hasMatch && rivalHasMatch) {
        // Both far ends must be partners of each other, or the searches speak of different places.
        // Then (a) wins over (a], and two proper pairs leave the case undecided.
        return *firstLinks_->GetFirstItem(match) == rivalsMatch ? ChoiceOf(pairs, rivalPairs) : VOTE_CHOICE_UNDECIDED;
    }
    // The other engine must have seen a bracket at one of the two ends.
    return ChoiceOf(pairs && (IsParanthesis(other) || IsParanthesis(PartnersCode(first, match))),
                    rivalPairs && (IsParanthesis(own) || IsParanthesis(PartnersCode(second, rivalsMatch))));
}

// Gives null instead of an exception when the memory for the agent cannot be had.
CVoteAgent* CreateQuotesAgent() { return new (std::nothrow) CVAgentQuotes; }

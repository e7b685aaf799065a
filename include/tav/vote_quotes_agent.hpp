// The quotes agent settles disputes about quotation marks, apostrophes and brackets, by where a mark stands in its word
// and by the mark that matches it. A quote mark is an apostrophe, a grave accent or a straight double quote.
#pragma once

#include <tav/vote_agent.hpp>
#include <tav/vote_links.hpp>

#include <string_view>

class CVoteSync;
class CVSpellExpert;

enum possiblechoice : int { VOTE_CHOICE_FIRST = 0, VOTE_CHOICE_SECOND = 1, VOTE_CHOICE_UNDECIDED = 2 };

class TAV_API CVAgentQuotes : public CVoteAgent {
public:
    CVAgentQuotes() : CVoteAgent("Quotes.agent") {}

    /// Marks what the first result has right, replaces what the second has, and notes the rest as undecided. `third`
    /// is not used. Returns true.
    bool DoAgent(CVSynchManager& alignments, CVoteRes* first, CVoteRes* second, CVoteRes* third) override;

    /// Readies the agent for the calls below, as DoAgent() does. `first` is either result of the alignment.
    void SetUp(const CVoteSync& sync, CVoteRes* first);

    // ---- Decisions about an object of the first result and its rival in the second. The outputs are the objects of
    // both results that the choice is about. ----

    possiblechoice Doquotes(UINT object, UINT rival, UINT& position, UINT& count, UINT& sourceIndex,
                            UINT& sourceCount) const;
    possiblechoice DoParanthesis(CVSpellExpert& expert, UINT object, UINT rival, UINT& position, UINT& count,
                                 UINT& sourceIndex, UINT& sourceCount) const;
    /// Between two quote marks, prefers the one with fewer others beside it.
    possiblechoice DoDoubleQuotes0(UINT object, UINT rival, UINT& position, UINT& count, UINT& sourceIndex,
                                   UINT& sourceCount) const;
    /// Whether an apostrophe of `result`, which is either result and has these links, is one of two objects that the
    /// other engine has read as one.
    bool InsertApo(const CVoteRes& result, const CVSyncArray& links, UINT object, UINT& position, UINT& count,
                   UINT& sourceIndex, UINT& sourceCount) const;

    /// Records the decision about one object, taking these codes for its own and its first partner's. Returns the
    /// next object to look at.
    UINT DoAllQuotes(CVSpellExpert& expert, UINT object, std::u16string_view codes, std::u16string_view rivalCodes);

    // ---- Kinds of marks ----

    static bool IsQuotes(WCHAR code);
    static bool IsParanthesis(WCHAR code) { return IsOpeningPar(code) || IsClosingPar(code); }
    static bool IsOpeningPar(WCHAR code);
    static bool IsClosingPar(WCHAR code);
    /// The two brackets of one kind, in either order.
    static bool IsPair(WCHAR one, WCHAR other);

    // ---- Places. `object` lies in its result, `codes` points to its first code, and `length` is the string's. ----

    /// The first of several objects in a word, or the first of all.
    static bool IsOpening(const CVoteObj* object);
    /// The last of a word, or the one before its final punctuation.
    static bool IsClosing(const CVoteObj* object, const WCHAR* codes, UINT length);
    /// An apostrophe at neither of these places.
    static bool IsBadApo(const CVoteObj* object, const WCHAR* codes, UINT length);
    /// A bracket where one is expected. `position` is that of `codes` in the string.
    static bool IsOpeningPar(const WCHAR* codes, UINT position, const CVoteObj* object);
    static bool IsClosingPar(const WCHAR* codes, UINT position, const CVoteObj* object, UINT length);

private:
    enum class MarkKind { kNone, kQuote, kBracket };

    /// The kind of the first mark among the codes.
    static MarkKind IsParorQuotes(std::u16string_view codes);
    /// The mark that matches that of an object, searched forwards (+1) or backwards (-1) past at most three others.
    /// `match` is the object of each mark of the two codes in turn, so a search that fails leaves it at the last one
    /// passed, or as it was.
    static bool FindQuotes(UINT object, const CVoteRes* result, int direction, UINT& match, WCHAR one, WCHAR other);
    static bool FindParanthesis(UINT object, const CVoteRes* result, int direction, UINT& match);

    possiblechoice DoDoubleQuotes(UINT object, UINT& position, UINT& count, UINT& sourceIndex, UINT& sourceCount) const;
    possiblechoice ChooseByMatchingQuote(UINT object, UINT rival, int direction) const;
    possiblechoice ChooseInsideWord(UINT object, UINT rival) const;
    possiblechoice ChooseByMatchingBracket(UINT object, UINT rival) const;
    /// What the other engine has read for an object of `result`; 0 for nothing.
    WCHAR PartnersCode(const CVoteRes* result, UINT object) const;

    /// Drops a proposal that clashes with an earlier one.
    void AddObjFromRes(UINT position, UINT count, UINT sourceIndex, UINT sourceCount, DWORD kind, bool fromThird);
    bool FindAgentObj(UINT position, UINT count, UINT sourceIndex, UINT sourceCount) const;

    const CVSyncArray* firstLinks_ = nullptr;
    const CVSyncArray* secondLinks_ = nullptr;
};

/// Null when memory runs out.
extern "C" TAV_API CVoteAgent* CreateQuotesAgent();

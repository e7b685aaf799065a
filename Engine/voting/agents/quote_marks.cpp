// What the quotes agent knows of marks: their kinds, their places in a word, and their matches.
#include <tav/charcode.hpp>
#include <tav/vote_quotes_agent.hpp>
#include <tav/vote_result.hpp>

using namespace tav;

namespace {

constexpr int kMostMarksBetween = 3;
// Both tables keep the same order, since IsPair compares places in them. The closing 0 ends the
// string view and does not itself count as a bracket.
constexpr WCHAR kOpeningBrackets[] = {'('_chr, '['_chr, '{'_chr, 0};
constexpr WCHAR kClosingBrackets[] = {')'_chr, ']'_chr, '}'_chr, 0};
constexpr size_t kNoBracket = std::u16string_view::npos;

size_t OpeningKind(WCHAR code) { return std::u16string_view(kOpeningBrackets).find(code); }
size_t ClosingKind(WCHAR code) { return std::u16string_view(kClosingBrackets).find(code); }

/// The position of the mark that answers to that of an object, or VOTE_NO_INDEX. The two tests take a position.
template <class Opens, class Closes>
UINT FindMatch(const CVoteRes& result, UINT object, int direction, const Opens& opens, const Closes& closes) {
    // In (a(b)c) the inner opening raises nested to 1, its partner raises answering to 1, and the
    // last bracket finds the two equal and is returned. In ((a)(b)) the fourth mark brings the sum
    // to 4 before the true end is reached, so nothing is found: one nested pair is tolerated, two
    // are not.
    int answering = 0, nested = 0;
    // Before the first code the position wraps around, and so lies beyond the last.
    for (UINT at = result[object].stringStart + direction; at < result.GetLength(); at += direction) {
        if (direction > 0 ? closes(at) : opens(at)) {
            if (answering++ == nested) return at;
        } else if (direction > 0 ? opens(at) : closes(at)) {
            ++nested;
        }
        if (answering + nested > kMostMarksBetween) break;
    }
    return VOTE_NO_INDEX;
}

bool ObjectAt(const CVoteRes& result, UINT position, UINT& object) {
    object = position == VOTE_NO_INDEX ? VOTE_NO_INDEX : result.GetObjFromString(position);
    return object != VOTE_NO_INDEX;
}

}  // namespace

bool CVAgentQuotes::IsQuotes(WCHAR code) { return code == CHR_APOSTROPHE || code == '`'_chr || code == CHR_QUOTE; }

bool CVAgentQuotes::IsOpeningPar(WCHAR code) { return OpeningKind(code) != kNoBracket; }

bool CVAgentQuotes::IsClosingPar(WCHAR code) { return ClosingKind(code) != kNoBracket; }

bool CVAgentQuotes::IsPair(WCHAR one, WCHAR other) {
    if (IsClosingPar(one)) std::swap(one, other);
    // Without the first test two codes that are no brackets would form a pair, since both give
    // kNoBracket.
    return IsOpeningPar(one) && OpeningKind(one) == ClosingKind(other);
}

CVAgentQuotes::MarkKind CVAgentQuotes::IsParorQuotes(std::u16string_view codes) {
    for (WCHAR code : codes) {
        if (IsQuotes(code)) return MarkKind::kQuote;
        if (IsParanthesis(code)) return MarkKind::kBracket;
    }
    return MarkKind::kNone;
}

// The test for the start of the text comes first because there is no object before it to look at.
// A mark that is a word by itself ends that word, and so does not open unless it starts the text.
bool CVAgentQuotes::IsOpening(const CVoteObj* object) {
    return object->stringStart == 0 || (!object->EndsWordOrLine() && object[-1].EndsWordOrLine());
}

// codes points at the object's own code, while length is that of the whole result. A mark still
// closes when a last punctuation code follows it in the word, as in end'. with its period.
bool CVAgentQuotes::IsClosing(const CVoteObj* object, const WCHAR* codes, UINT length) {
    return object->stringStart + 1 >= length || object->EndsWordOrLine() ||
           (object[1].EndsWordOrLine() && ChrIsPunct(codes[1]));
}

// Such an apostrophe belongs to the spelling, as in don't, and is no quote mark.
bool CVAgentQuotes::IsBadApo(const CVoteObj* object, const WCHAR* codes, UINT length) {
    return codes[0] == CHR_APOSTROPHE && !IsOpening(object) && !IsClosing(object, codes, length);
}

bool CVAgentQuotes::IsOpeningPar(const WCHAR* codes, UINT position, const CVoteObj* object) {
    return IsOpeningPar(codes[0]) && (position == 0 || object[-1].EndsWord() || codes[-1] == CHR_COMMA);
}

bool CVAgentQuotes::IsClosingPar(const WCHAR* codes, UINT position, const CVoteObj* object, UINT length) {
    if (!IsClosingPar(codes[0])) return false;
    if (position + 1 >= length || object->EndsWord()) return true;
    return codes[1] == ')'_chr || codes[1] == CHR_COMMA || codes[1] == CHR_PERIOD || codes[1] == CHR_SEMICOLON;
}

bool CVAgentQuotes::FindQuotes(UINT object, const CVoteRes* result, int direction, UINT& match, WCHAR one,
                               WCHAR other) {
    // The search returns a position, but the object is noted here as a side effect. On success the
    // mark tested last is the one found; after a failure match may hold a mark that was merely
    // passed.
    const auto isWanted = [&](UINT at) {
        const bool wanted = result->GetString()[at] == one || result->GetString()[at] == other;
        if (wanted) match = result->GetObjFromString(at);
        return wanted;
    };
    const auto holder = [&](UINT at) { return &(*result)[result->GetObjFromString(at)]; };
    const auto opens = [&](UINT at) { return isWanted(at) && IsOpening(holder(at)); };
    const auto closes = [&](UINT at) {
        return isWanted(at) &&
               IsClosing(holder(at), result->GetString() + holder(at)->stringStart, result->GetLength());
    };
    return FindMatch(*result, object, direction, opens, closes) != VOTE_NO_INDEX && match != VOTE_NO_INDEX;
}

bool CVAgentQuotes::FindParanthesis(UINT object, const CVoteRes* result, int direction, UINT& match) {
    const auto opens = [&](UINT at) { return IsOpeningPar(result->GetString()[at]); };
    // The kinds are not compared here, so ( can be answered by ]. The caller has to put both codes
    // to IsPair.
    const auto closes = [&](UINT at) { return IsClosingPar(result->GetString()[at]); };
    return ObjectAt(*result, FindMatch(*result, object, direction, opens, closes), match);
}

/*
 * Rates each object of the first result by how alike its partners in the other results read and
 * whether they end the word there too. Partners collects that evidence for one object, LevelOfTwo
 * or LevelOfThree turns it into a level, and Stamp writes the level over the confidences of the
 * object and its best partners. Both walks carry the break judgement of one object on to the next,
 * so they depend on visiting neighbours in order.
 */
#include "voting/entry/confidence.h"

#include "platform/trace.h"

namespace tav {
namespace {

// Levels are multiples of this. Any other value would be taken for the third engine's own
// confidence at the end of SetConfidenceForThreeEngines and be replaced.
constexpr int kLevelStep = 10;
constexpr int kLeastSuspicious = 64;
/// The level of another engine's object that no object of the first result picks as its best partner.
constexpr BYTE kUnconfirmed = 80;
constexpr int kWorstEngineConfidence = 100;

/// How the word break beside an object was judged.
enum BreakLevel : BYTE { kBreakAgreed = 0, kBreakUnopposed = 20, kBreakByMajority = 40, kBreakDisputed = 80 };

/// How alike two readings are; more is better.
enum Likeness { kNoReading = -1, kUnlike, kSomeCodesEqual, kContained, kEqual };

// Texts of different length are alike only if a is a single code that b holds: "m" against "rm"
// gives kContained, "rm" against "m" gives kUnlike.
Likeness Compare(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return a.size() == 1 && b.find(a[0]) != b.npos ? kContained : kUnlike;
    size_t equal = 0;
    for (size_t i = 0; i < a.size(); ++i) equal += a[i] == b[i];
    // Also takes two empty texts, which would otherwise pass as equal with 0 of 0 codes.
    if (equal == 0) return kUnlike;
    return equal == a.size() ? kEqual : kSomeCodesEqual;
}

/// What another engine has at the place of an object of the first result.
struct Partners {
    Partners(const CVoteSync& sync, UINT object)
        : result(sync.EditResult(VOTE_SIDE_SECOND)), indexes(sync.Links(VOTE_SIDE_FIRST).Partners(object)) {
        const CVoteRes& first = sync.Result(VOTE_SIDE_FIRST);
        bool endsWord = false;
        for (UINT index : indexes) {
            // One partner that ends a word is enough. Without partners this stays false, so
            // breakAgrees then holds only if the first result's object ends no word either.
            endsWord = endsWord || result[index].EndsWord();
            // The strict comparison keeps the earliest of equally alike partners. Even kUnlike
            // beats kNoReading, so best is null only when there are no partners.
            if (const Likeness found = Compare(first.Text(object), result.Text(index)); found > likeness) {
                likeness = found;
                best = &result[index];
            }
        }
        breakAgrees = endsWord == first[object].EndsWord();
    }

    bool IsSingle() const { return indexes.size() == 1; }

    Likeness LikenessTo(const Partners& other) const {
        Likeness highest = kNoReading;
        for (UINT index : indexes) {
            for (UINT otherIndex : other.indexes) {
                highest = std::max(highest, Compare(result.Text(index), other.result.Text(otherIndex)));
            }
        }
        return highest;
    }

    // Higher is worse, and no partners give 0, so a missing reading casts no doubt. Stamp
    // overwrites the best partner's confidence, so this has to be read before it.
    int WorstConfidence() const {
        int worst = 0;
        for (UINT index : indexes) worst = std::max<int>(worst, result[index].confidence);
        return std::min(worst, kWorstEngineConfidence);
    }

    CVoteRes& result;
    std::span<const UINT> indexes;
    CVoteObj* best = nullptr;
    Likeness likeness = kNoReading;  ///< of the best
    bool breakAgrees = false;
};

void Stamp(std::initializer_list<CVoteObj*> objects, int level, BreakLevel breakLevel) {
    for (CVoteObj* object : objects) {
        if (!object) continue;
        object->confidence = static_cast<BYTE>(level);
        object->wordBreakLevel = breakLevel;
        if (level >= kLeastSuspicious) object->SetMarks(VOTE_MARK_SUSPICIOUS, true);
    }
}

// ---- Two engines ----

int LevelOfTwo(const Partners& second, bool breakDisputed) {
    if (second.IsSingle() && second.likeness == kEqual) return breakDisputed ? 20 : 0;
    if (second.IsSingle() && second.likeness > kUnlike) return 20;
    if (breakDisputed) return 80;
    // A lone partner that reads differently counts for more against the object than having none or
    // several.
    return second.IsSingle() ? 70 : 40;
}

// ---- Three engines ----

int LevelOfThree(const Partners& second, const Partners& third) {
    const Likeness betweenOthers = second.LikenessTo(third);
    // With one partner on each side, the readings a, b, b make one alike pair that leaves out the
    // first result: level 70. The readings a, a, b also make one pair, but a confirmed one: level
    // 50.
    const int alikePairs = (second.likeness > kUnlike) + (third.likeness > kUnlike) + (betweenOthers > kUnlike);
    const int singles = second.IsSingle() + third.IsSingle();
    const bool confirmed =
        (second.IsSingle() && second.likeness == kEqual) || (third.IsSingle() && third.likeness == kEqual);

    if (alikePairs >= 2) return singles == 2 ? 0 : 20;
    if (confirmed) return singles == 2 ? 50 : 40;
    if (singles == 0 && betweenOthers == kEqual) return 30;
    return alikePairs == 1 ? 70 : 80;
}

int WithDisputedBreak(int level, int thirdConfidence) {
    // Full agreement drops by the third engine's confidence: 0 gives 10, 5 gives 20, 7 gives 30.
    // Other levels rise by one step, except that 70 goes straight to 90, the highest level.
    if (level == 0) return thirdConfidence >= 7 ? 30 : thirdConfidence >= 1 ? 20 : 10;
    return level == 70 ? 90 : level + kLevelStep;
}

/// Agreement counts for less when the third engine doubts its own reading.
int WithDoubtOfThird(int level, int thirdConfidence) {
    // Works on the level after the break has been counted: agreement with a disputed break and a
    // third confidence of 95 is first 30, then 50. The tests for level 0 must run from the highest
    // confidence down, as the first match wins.
    if (thirdConfidence > 90 && level <= 30) return level == 0 ? 30 : level + 20;
    if (thirdConfidence > 60 && level == 0) return 20;
    if (thirdConfidence > 60 && level == 50) return 60;
    return thirdConfidence >= 5 && level == 0 ? 10 : level;
}

BreakLevel BreakOfThree(const Partners& second, const Partners& third) {
    if (second.breakAgrees && third.breakAgrees) return kBreakAgreed;
    if (!second.breakAgrees && !third.breakAgrees) return kBreakDisputed;
    const Partners& dissenter = second.breakAgrees ? third : second;
    // A dissenter without partners has no reading to set against the break, so it does not count
    // as outvoted.
    return dissenter.indexes.empty() ? kBreakUnopposed : kBreakByMajority;
}

}  // namespace

void SetConfidenceForTwoEngines(const CVoteSync& sync) {
    Trace("SetConfidenceForTwoEngines() started\n");
    for (CVoteObj& object : sync.EditResult(VOTE_SIDE_SECOND).Objects()) {
        object.engineWord = VOTE_NO_ENGINE_WORD;
        object.confidence = kUnconfirmed;
    }

    CVoteRes& first = sync.EditResult(VOTE_SIDE_FIRST);
    BreakLevel nextBreak = kBreakAgreed;
    for (UINT object = first.GetObjNum(); object-- > 0;) {
        const Partners second(sync, object);
        const bool breakDisputed = !second.breakAgrees || nextBreak != kBreakAgreed;
        Stamp({&first[object], second.best}, LevelOfTwo(second, breakDisputed), nextBreak);
        nextBreak = second.breakAgrees ? kBreakAgreed : kBreakDisputed;
    }
    Trace("SetConfidenceForTwoEngines() finished\n");
}

void SetConfidenceForThreeEngines(const CVoteSync& withSecond, const CVoteSync& withThird) {
    Trace("SetConfidenceForThreeEngines() started\n");
    for (const CVoteSync* sync : {&withSecond, &withThird}) {
        for (CVoteObj& object : sync->EditResult(VOTE_SIDE_SECOND).Objects()) {
            object.engineWord = VOTE_NO_ENGINE_WORD;
            object.wordBreakLevel = kBreakAgreed;
            // The third result keeps its confidences for now, because the walk still reads them
            // through WorstConfidence.
            if (sync == &withSecond) object.confidence = kUnconfirmed;
        }
    }

    Trace("SetConfidenceForTwoFiles() loop\n");
    CVoteRes& first = withSecond.EditResult(VOTE_SIDE_FIRST);
    BreakLevel previousBreak = kBreakAgreed;
    for (UINT object = 0; object < first.GetObjNum(); ++object) {
        const Partners second(withSecond, object);
        const Partners third(withThird, object);
        const int thirdConfidence = third.WorstConfidence();
        const BreakLevel ownBreak = BreakOfThree(second, third);
        int level = LevelOfThree(second, third);
        if (ownBreak != kBreakAgreed || previousBreak != kBreakAgreed)
            level = WithDisputedBreak(level, thirdConfidence);
        Stamp({&first[object], second.best, third.best}, WithDoubtOfThird(level, thirdConfidence), previousBreak);
        // A dispute at object 3 thus raises the levels of 3 and 4 and is recorded in the
        // wordBreakLevel of 4.
        previousBreak = ownBreak;
    }

    // What does not look like a level is still the third engine's own confidence.
    for (CVoteObj& object : withThird.EditResult(VOTE_SIDE_SECOND).Objects()) {
        if (object.confidence % kLevelStep != 0) object.confidence = kUnconfirmed;
    }
    Trace("SetConfidenceForThreeEngines() finished\n");
}

void SetConfidenceLevel(CVSynchManager& alignments, CVoteRes* first, CVoteRes* second, CVoteRes* third) {
    Trace("SetConfidenceLevel()\n");
    const CVoteSync& withSecond = alignments.getSynch(first, second);
    if (third) {
        SetConfidenceForThreeEngines(withSecond, alignments.getSynch(first, third));
    } else {
        SetConfidenceForTwoEngines(withSecond);
    }
}

}  // namespace tav

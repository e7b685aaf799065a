// The spell agent's rules record their decisions through the Proposer. It refuses a replacement whose boxes fit its
// characters worse than the present ones or that would drop a word which both engines have read. It uses no source
// object twice, changes no object twice, and carries line ends across a replacement.
#pragma once

#include <tav/vote_agent.hpp>
#include <utility>
#include <vector>

#include "voting/spell/size_score.h"
#include "voting/spell/spell_page.h"

namespace tav::spell {

/// The kinds of a proposal: which marks of the object before its range are toggled.
inline constexpr DWORD kNoToggle = 0;
inline constexpr DWORD kToggleBlank = VOTE_MARK_WORD_END;
inline constexpr DWORD kToggleLineEnd = VOTE_MARK_LINE_END;

/// What became of a proposal.
struct Outcome {
    explicit operator bool() const { return plain; }

    /// False when it was refused, and also when it was recorded with a line end added after it.
    bool plain = false;
    /// Whether the change is in the list. Only then may the text that it stands for be deleted.
    bool recorded = false;
};

class Proposer {
public:
    Proposer(CVoteAgent& agent, const SpellPage& page);

    // ---- Guarded proposals. A target is a range of the first result. ----

    /// Replaces `target` by objects of a source. An empty target inserts, and an empty source deletes; but the source
    /// {0, 0} keeps the target and records nothing. Ranges outside their results are refused.
    Outcome AddObjFromRes(ObjectRange target, ObjectRange source, DWORD kind = kNoToggle,
                          Source from = Source::kSecond);
    Outcome Replace(ObjectRange target, ObjectRange source, Source from = Source::kSecond) {
        return AddObjFromRes(target, source, kNoToggle, from);
    }
    Outcome Insert(UINT position, ObjectRange source, DWORD kind = kNoToggle, Source from = Source::kSecond) {
        return AddObjFromRes({position, position}, source, kind, from);
    }
    Outcome Delete(ObjectRange target, DWORD kind = kNoToggle, Source from = Source::kSecond) {
        return AddObjFromRes(target, {VOTE_NO_INDEX, VOTE_NO_INDEX}, kind, from);
    }
    /// Whether Insert() would record these objects. An insertion protects the object at its position, so whoever
    /// exchanges text asks this, then deletes, then inserts.
    bool CanInsert(ObjectRange source, Source from = Source::kSecond) const;

    /// Replaces `target` by a text. False when one of its objects is taken.
    bool AddObj(ObjectRange target, Codes text, const CVoteObj& model, DWORD kind = kNoToggle);
    /// As AddObjFromRes() from the second result; but an insertion among objects that have no partners is spread
    /// between them, from left to right.
    void AddObjFromResIns(ObjectRange target, ObjectRange source, DWORD kind);
    /// After a replacement from the second result: the end of the target gets the breaks of the source's end.
    void InheritFlags(ObjectRange target, ObjectRange source);
    /// Deletes the partners in the first result of a range. Returns the partner that comes next.
    UINT DelSyncObjs(const Links& toFirst, ObjectRange range);
    /// Deletes all but the letters.
    void DelGarbObjs(const Phrase& phrase);

    // ---- Unguarded proposals ----

    /// Adds or removes the blank, or the line end, before an object of the first result.
    void Toggle(UINT position, DWORD kind, Source from = Source::kSecond);
    /// Vouches for objects as they are.
    void Mark(ObjectRange target);
    void NoteUndecided(ObjectRange target, ObjectRange second);

    // ---- What is proposed so far ----

    CVArray<CVAgentObj>& Proposals() { return agent_.GetAgentArray(); }
    const CVArray<CVAgentObj>& Undecided() const { return agent_.GetDNArray(); }
    /// Whether a guarded proposal covers an object of the first result.
    bool IsTouched(UINT position) const { return position < touched_.size() && touched_[position]; }
    /// Whether such a proposal leaves a letter on the object, the first engine's or another: it keeps or replaces it.
    bool HoldsLetter(UINT position) const;

    struct Match {
        UINT index = 0;
        /// Otherwise the proposals that end at `index` are points, one before each object of the wanted range.
        bool exact = false;
    };
    /// The proposal that puts the source of `wanted` in the place of its range.
    std::optional<Match> FindAgentObj(const CVAgentObj& wanted) const;
    /// Whether a proposal uses one of these objects of a source.
    bool FindAgentObj2(ObjectRange source, Source from) const;
    /// Whether a proposal uses this object of a source, or one of the other source with the same top left corner.
    bool FindAgentObj3(UINT object, Source from) const;

    // ---- What the rules set ----

    /// The height tests of the gate; see ScopedFlag.
    bool heightCheck = false;
    bool looseHeight = false;
    /// A decimal point in the first result that replacements go around, or VOTE_NO_INDEX.
    UINT splitPos = VOTE_NO_INDEX;

private:
    struct Change;

    bool IsInside(const Change& change) const;
    bool FitsWorse(const Change& change) const;
    bool LosesWord(const Change& change) const;
    bool LosesLineEnd(const Change& change) const;
    bool IsInsertedFromOther(ObjectRange source, Source from) const;
    /// Whether some object of the source answers to one that a proposal from the other engine has brought in.
    bool RepeatsOtherSource(ObjectRange source, Source from) const;
    /// Whether some object of the source answers to one of the target that holds a letter.
    bool SpellsTakenObjects(const Change& change) const;
    bool RecordPoint(const Change& change);
    Outcome RecordRange(Change change);
    bool RecordOnFreeObjects(const Change& change, UINT firstTaken);
    bool RecordAroundPoint(const Change& change);
    void Record(const Change& change);
    UINT TouchLeadingFree(ObjectRange range);
    void Spread(ObjectRange stretch, ObjectRange source);

    CVoteAgent& agent_;
    const SpellPage& page_;
    std::vector<bool> touched_;  ///< for each object of the first result, and for its end
    bool cyrillicPage_;
};

/// Gives a flag a value until the end of the scope: `const ScopedFlag anyHeight(propose.heightCheck, false);`
class ScopedFlag {
public:
    ScopedFlag(bool& flag, bool value) : flag_(flag), saved_(std::exchange(flag, value)) {}
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;
    ~ScopedFlag() { flag_ = saved_; }

private:
    bool& flag_;
    bool saved_;
};

}  // namespace tav::spell

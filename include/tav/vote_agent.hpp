// An agent compares two aligned results and records what it would change in the first. Each change is a proposal; the
// decider applies an agent's proposals, in their order, to a copy of that result.
#pragma once

#include <tav/vote_arrays.hpp>
#include <tav/vote_object.hpp>
#include <tav/vote_string.hpp>

class CVoteRes;
class CVSynchManager;

/// One proposal about `count` objects of the first result from `position`; with a count of 0, about the point before
/// that object. It is a mark, a replacement by objects of another result, a replacement by a text, or a removal.
class TAV_API CVAgentObj {
public:
    CVAgentObj() { object.language = 0; }
    explicit CVAgentObj(const CVoteObj& model) : object(model) {}

    UINT End() const { return position + count; }
    /// The objects stay, and only note that the agent vouches for them.
    bool IsMark() const { return sourceIndex == 0 && sourceCount == 0; }
    /// The replacement is the proposal's own text, or nothing when it has none.
    bool IsTextual() const { return sourceCount == VOTE_NO_INDEX; }
    bool HasText() const { return textStart != VOTE_NO_INDEX; }
    /// The number of objects that the range is taken to hold afterwards. Of no meaning for a mark.
    UINT NewCount() const { return IsTextual() ? HasText() : sourceCount; }

    UINT position = VOTE_NO_INDEX;
    UINT count = 0;
    UINT sourceIndex = VOTE_NO_INDEX;  ///< the first replacing object; VOTE_NO_INDEX in a removal or a text
    UINT sourceCount = 0;              ///< VOTE_NO_INDEX for a text
    UINT textStart = VOTE_NO_INDEX;    ///< in the agent's changed string
    UINT textLength = 0;
    CVoteObj object;      ///< the model of the object that is made of the text
    DWORD kind = 0;       ///< VoteMark bits to toggle on the object before the range
    DWORD agentBits = 0;  ///< the agents that made or carried the proposal
    bool applied = false;
    bool fromThird = false;  ///< the source is the agent's third result, not its second
};

class TAV_API CVoteAgent {
public:
    static constexpr BYTE kUndecided = 255;
    static constexpr BYTE kDecided = 100;

    CVoteAgent() = default;
    /// Neither copies the third result.
    CVoteAgent(const CVoteAgent& other) { *this = other; }
    CVoteAgent& operator=(const CVoteAgent& other);

    /// Records the proposals for `first`. `third` may be null. This one does nothing and returns false.
    virtual bool DoAgent(CVSynchManager& alignments, CVoteRes* first, CVoteRes* second, CVoteRes* third);
    /// Forgets all but the name, the agent bit and the third result.
    virtual void Free();
    virtual ~CVoteAgent() = default;

    // ---- Recording ----

    /// A source of (0, 0) makes a mark, and one of (VOTE_NO_INDEX, 0) a removal.
    void AddObjFromRes(UINT position, UINT count, UINT sourceIndex, UINT sourceCount, DWORD kind, bool fromThird);
    /// A replacement by a text; with null codes, a removal.
    void AddObj(UINT position, UINT count, const WCHAR* codes, UINT length, const CVoteObj& model, DWORD kind);
    /// Notes a difference that the agent cannot decide. The entries of this "DN" list are never applied.
    void AddDNObjFromRes(UINT position, UINT count, UINT sourceIndex, UINT sourceCount);

    // ---- Merging ----

    /// Becomes the merge of two agents that ran on the same result. `b` wins where they overlap. `a` may be this agent.
    void LMerge(const CVoteAgent& a, const CVoteAgent& b);
    /// The same for a `b` that ran on the result of applying `a`. The merge is in the positions of the input of `a`.
    void OrderedMerge(CVoteAgent a, const CVoteAgent& b);

    // ---- Reading. Indexes are unchecked. ----

    const char* GetAgentName() const { return name_; }
    CVArray<CVAgentObj>& GetAgentArray() { return proposals_; }
    const CVArray<CVAgentObj>& GetAgentArray() const { return proposals_; }
    const CVArray<CVAgentObj>& GetDNArray() const { return undecided_; }
    /// The texts of all proposals, back to back.
    const CVoteString& GetChangedString() const { return changed_; }
    UINT GetObjNum() const { return proposals_.GetSize(); }
    UINT GetDNObjNum() const { return undecided_.GetSize(); }
    bool IsEmpty() const { return proposals_.IsEmpty() && undecided_.IsEmpty(); }

    CVAgentObj GetObjAt(UINT index) const { return proposals_[index]; }
    const CVAgentObj* GetObj(UINT index) const { return &proposals_[index]; }
    CVAgentObj& ObjElementAt(UINT index) { return proposals_[index]; }
    /// The text of a proposal, or null.
    const WCHAR* GetString(UINT index) const { return CodesOf(proposals_[index]); }
    /// Both give the first code of a proposal's text.
    WCHAR GetStringAt(UINT index) const { return changed_[proposals_[index].textStart]; }
    WCHAR& ElementAt(UINT index) { return changed_[proposals_[index].textStart]; }
    /// The text of one of this agent's proposals; empty when it has none.
    std::u16string_view TextOf(const CVAgentObj& proposal) const {
        return {CodesOf(proposal), proposal.HasText() ? proposal.textLength : 0};
    }

    // ---- What the agent ran on, and who it is ----

    CVoteRes* GetFirst() const { return first_; }
    CVoteRes* GetSecond() const { return second_; }
    CVoteRes* GetThird() const { return third_; }
    void SetResults(CVoteRes* first, CVoteRes* second, CVoteRes* third);
    BYTE GetDecision() const { return decision_; }
    void SetDecision(BYTE decision) { decision_ = decision; }
    /// Goes into every entry that the agent records.
    DWORD GetAgentBit() const { return agentBit_; }
    void SetAgentBit(DWORD bit) { agentBit_ = bit; }

protected:
    /// The name is not copied.
    explicit CVoteAgent(const char* name) : name_(name) {}

    const CVAgentObj* GetDNObj(UINT index) const { return &undecided_[index]; }
    CVAgentObj& ObjDNElementAt(UINT index) { return undecided_[index]; }

private:
    static constexpr UINT kGrowBy = 22;

    const WCHAR* CodesOf(const CVAgentObj& proposal) const {
        return proposal.HasText() ? changed_.GetString() + proposal.textStart : nullptr;
    }
    CVAgentObj NewEntry(UINT position, UINT count, UINT sourceIndex, UINT sourceCount) const;
    void ClearEntries();

    CVArray<CVAgentObj> proposals_{kGrowBy};
    CVoteString changed_;
    CVArray<CVAgentObj> undecided_{kGrowBy};
    BYTE decision_ = kUndecided;
    CVoteRes* first_ = nullptr;
    CVoteRes* second_ = nullptr;
    CVoteRes* third_ = nullptr;
    DWORD agentBit_ = 0;
    const char* name_ = nullptr;
};

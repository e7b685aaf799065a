/*
 * Keeps an agent's proposals and undecided entries, together with one shared buffer of replacement
 * text. A proposal with text of its own holds an offset into that buffer, so entries and buffer
 * have to be copied and cleared together.
 */
#include <tav/vote_agent.hpp>

CVoteAgent& CVoteAgent::operator=(const CVoteAgent& other) {
    proposals_ = other.proposals_;
    changed_ = other.changed_;
    undecided_ = other.undecided_;
    decision_ = other.decision_;
    first_ = other.first_;
    second_ = other.second_;
    agentBit_ = other.agentBit_;
    name_ = other.name_;
    return *this;
}

bool CVoteAgent::DoAgent(CVSynchManager&, CVoteRes*, CVoteRes*, CVoteRes*) { return false; }

void CVoteAgent::Free() {
    decision_ = kUndecided;
    first_ = second_ = nullptr;
    ClearEntries();
}

void CVoteAgent::ClearEntries() {
    proposals_.RemoveAll();
    undecided_.RemoveAll();
    changed_.Empty();
}

void CVoteAgent::SetResults(CVoteRes* first, CVoteRes* second, CVoteRes* third) {
    first_ = first;
    second_ = second;
    third_ = third;
}

CVAgentObj CVoteAgent::NewEntry(UINT position, UINT count, UINT sourceIndex, UINT sourceCount) const {
    CVAgentObj entry;
    entry.position = position;
    entry.count = count;
    entry.sourceIndex = sourceIndex;
    entry.sourceCount = sourceCount;
    entry.agentBits = agentBit_;
    return entry;
}

// The replacement is named by its place in a source result, so nothing goes into the text buffer.
void CVoteAgent::AddObjFromRes(UINT position, UINT count, UINT sourceIndex, UINT sourceCount, DWORD kind,
                               bool fromThird) {
    CVAgentObj proposal = NewEntry(position, count, sourceIndex, sourceCount);
    proposal.kind = kind;
    proposal.fromThird = fromThird;
    proposals_.Add(proposal);
}

// VOTE_NO_INDEX as the source tells that this proposal brings its own text and model object. With
// null codes nothing is appended and textStart keeps its default, though the length is still
// recorded.
void CVoteAgent::AddObj(UINT position, UINT count, const WCHAR* codes, UINT length, const CVoteObj& model, DWORD kind) {
    CVAgentObj proposal = NewEntry(position, count, VOTE_NO_INDEX, VOTE_NO_INDEX);
    if (codes) proposal.textStart = changed_.Append(codes, length);
    proposal.textLength = length;
    proposal.object = model;
    proposal.kind = kind;
    proposals_.Add(proposal);
}

// Undecided entries go into a list of their own and carry no kind.
void CVoteAgent::AddDNObjFromRes(UINT position, UINT count, UINT sourceIndex, UINT sourceCount) {
    undecided_.Add(NewEntry(position, count, sourceIndex, sourceCount));
}

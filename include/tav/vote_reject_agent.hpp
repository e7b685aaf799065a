// The reject agent takes the second engine's reading where the first could not read, unless that is worse still, and
// removes rejected specks that the second engine did not see at all.
#pragma once

#include <tav/vote_agent.hpp>

class TAV_API CVAgentReject : public CVoteAgent {
public:
    CVAgentReject() : CVoteAgent("Reject.agent") {}

    /// `third` is not used. Returns true.
    bool DoAgent(CVSynchManager& alignments, CVoteRes* first, CVoteRes* second, CVoteRes* third) override;

protected:
    /// The commonest width and height in a zone, at most 255; 65535 without objects. Throws VOTE_POINTER_INVALID.
    static void AverageSize(const CVoteRes* result, WORD& width, WORD& height, WORD zone);

private:
    class Walk;
};

/// Null when memory runs out.
extern "C" TAV_API CVoteAgent* CreateRejectAgent();

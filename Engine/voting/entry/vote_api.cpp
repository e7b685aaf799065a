// The exported entry points of the voting.
#include <tav/kernel.h>
#include <tav/vote.h>

#include "platform/trace.h"
#include "voting/entry/page_vote.h"
#include "voting/entry/vote_guard.h"
#include "voting/entry/vote_machinery.h"

using namespace tav;

namespace {

constexpr int kHomeFolderBytes = 1024;

/// One engine's letters, as the caller gives them.
struct Input {
    // The count keeps its low 16 bits, so 65537 becomes 1. The checks and the vote all use this
    // shortened count.
    Input(const tagLETTER* array, UINT fullCount) : letters(array), count(static_cast<WORD>(fullCount)) {}
    EngineLetters Span() const { return {letters, count}; }

    const tagLETTER* letters;
    WORD count;
};

/// Where the caller wants the voted letters.
struct Output {
    // Ownership passes to the caller here: release() gives up the array, and nothing in this code
    // frees it afterwards.
    void Set(VotedLetters voted) const {
        *letters = voted.letters.release();
        *count = voted.count;
    }
    // Hands out an empty result, so that a later failure leaves no stale letters. The caller's old
    // pointer is overwritten, not freed.
    void Clear() const { Set({}); }

    tagLETTER** letters;
    WORD* count;
};

// A null array is fine for an engine with a count of 0, as long as some other engine gives an
// array. So null with 0 beside an array with 5 passes, while null with 3, or nulls throughout,
// fails.
bool AreValid(std::initializer_list<Input> inputs, const Output& output) {
    const auto lacksItsLetters = [](const Input& input) { return !input.letters && input.count > 0; };
    return output.letters && output.count && std::ranges::any_of(inputs, &Input::letters) &&
           std::ranges::none_of(inputs, lacksItsLetters);
}

tagTAVERR Start() {
    // A second start without a stop in between is an error and leaves the running voting as it is.
    if (IsVotingStarted()) return TAV_ERR_POINTER;
    char home[kHomeFolderBytes];
    if (const tagTAVERR result = TavGetHomePath(home, kHomeFolderBytes - 1); result != TAV_OK) return result;
    if (const auto failure = CatchVoteFailure("VoteInit", [&] { StartVoteMachinery(home); })) return *failure;
    Trace("VoteInit() - quit\n");
    return TAV_OK;
}

tagTAVERR Stop() {
    if (!IsVotingStarted()) return TAV_ERR_POINTER;
    if (const auto failure = CatchVoteFailure("VoteQuit", StopVoteMachinery)) return *failure;
    Trace("VoteQuit() - quit\n");
    return TAV_OK;
}

tagTAVERR VoteTwo(HIMG image, void* check, Input first, Input second, Output output) {
    if (!AreValid({first, second}, output)) return TAV_ERR_ARGUMENT;
    // Writes through the caller's pointers, so it has to follow AreValid, which checks them for
    // null.
    output.Clear();
    // Two empty inputs succeed even when no voting has been started.
    if (first.count == 0 && second.count == 0) return TAV_OK;
    if (!IsVotingStarted()) return TAV_ERR_POINTER;
    if (const auto failure = CatchVoteFailure("VotePlusA", [&] { PrepareDecider(image, check); })) return *failure;

    const auto failure = CatchVoteFailure("VotePlusA/b", [&] {
        // With only one engine left there is nothing to vote on, and its letters are copied
        // unchanged. This path still needs a started voting and a prepared decider.
        VotedLetters voted = first.count && second.count ? VotePage(image, check, first.Span(), second.Span(), {})
                                                         : CopyOfLetters((first.count ? first : second).Span());
        EmptyDecider();
        // Comes last, so that an exception from any step before it leaves the output cleared.
        output.Set(std::move(voted));
    });
    Trace("VotePlusA() - quit\n");
    return failure.value_or(TAV_OK);
}

tagTAVERR VoteThree(HIMG image, void* check, Input first, Input second, Input third, Output output) {
    if (!AreValid({first, second, third}, output)) return TAV_ERR_ARGUMENT;
    output.Clear();
    std::vector inputs = {first, second, third};
    // Empty engines drop out wherever they stand: if the first is empty, the second and third are
    // voted as a pair, in that order.
    std::erase_if(inputs, [](const Input& input) { return input.count == 0; });
    if (inputs.size() < 2) {
        const EngineLetters only = inputs.empty() ? EngineLetters() : inputs[0].Span();
        // Copying needs no started voting, unlike the paths below. With no letters at all, an
        // empty span is copied.
        return CatchVoteFailure("VotePlusB/b", [&] { output.Set(CopyOfLetters(only)); }).value_or(TAV_OK);
    }
    if (inputs.size() == 2) {
        // Goes through the exported function, which validates and clears the output again, checks
        // that voting has started and writes its own trace.
        return _VotePlusA(image, check, inputs[0].letters, inputs[0].count, inputs[1].letters, inputs[1].count,
                          output.letters, output.count, 0, 0, 0, 0);
    }

    if (!IsVotingStarted()) return TAV_ERR_POINTER;
    // All three inputs have letters here, so the original parameters can be used instead of the
    // shortened list. Preparation shares the guard with the vote, so a failure of either is
    // reported under the same place.
    const auto failure = CatchVoteFailure("VotePlusB/b", [&] {
        PrepareDecider(image, check);
        VotedLetters voted = VotePage(image, check, first.Span(), second.Span(), third.Span());
        EmptyDecider();
        output.Set(std::move(voted));
    });
    Trace("VotePlusB() - quit\n");
    return failure.value_or(TAV_OK);
}

}  // namespace

tagTAVERR _VoteInit() {
    Trace("VoteInit()\n");
    return api_trace_return(Start());
}

tagTAVERR _VoteQuit() {
    Trace("VoteQuit()\n");
    return api_trace_return(Stop());
}

// Does not vote: every call gets the same error, and the output pointers are left untouched.
tagTAVERR _Vote(HIMG, const tagLETTER*, UINT, const tagLETTER*, UINT, tagLETTER**, WORD*) { return TAV_ERR_ARGUMENT; }

// The last four parameters only appear in the trace and have no effect on the vote.
tagTAVERR _VotePlusA(HIMG image, void* check, const tagLETTER* first, UINT firstCount, const tagLETTER* second,
                     UINT secondCount, tagLETTER** voted, WORD* votedCount, int spellRun, int checkGoodWords,
                     int suggestWord, int suggestAllWords) {
    const Input a(first, firstCount);
    const Input b(second, secondCount);
    Trace(
        "VotePlusA(img=%x,check=%x,mirk=%p,mirkn=%d,pelka=%p,pelkan=%d,desc=%p,dn=%p,spell_run=%d,check_goodwords=%d,"
        "suggword=%d,suggallwords=%d)\n",
        ForTrace(image), ForTrace(check), first, a.count, second, b.count, voted, votedCount, spellRun, checkGoodWords,
        suggestWord, suggestAllWords);
    return api_trace_return(VoteTwo(image, check, a, b, {voted, votedCount}));
}

tagTAVERR _VotePlusB(HIMG image, void* check, const tagLETTER* first, UINT firstCount, const tagLETTER* second,
                     UINT secondCount, const tagLETTER* third, UINT thirdCount, tagLETTER** voted, WORD* votedCount) {
    const Input a(first, firstCount);
    const Input b(second, secondCount);
    const Input c(third, thirdCount);
    Trace("VotePlusB(img=%x,check=%x,mirk=%p,mirkn=%d,pelka=%p,pelkan=%d,kvx=%p,kvxn=%d,desc=%p,dn=%p)\n",
          ForTrace(image), ForTrace(check), first, a.count, second, b.count, third, c.count, voted, votedCount);
    return api_trace_return(VoteThree(image, check, a, b, c, {voted, votedCount}));
}

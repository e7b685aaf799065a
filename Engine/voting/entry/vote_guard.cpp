/*
 * Runs a piece of work and turns what it throws into a tagTAVERR that the exported functions can
 * return. Known exception types are sorted out by the inner handlers, with kFailures translating
 * voteerr values, and Guarded gets a fallback for the rest. An empty optional means that the work
 * ran to its end.
 */
#include "voting/entry/vote_guard.h"

#include <new>
#include <tav/vote_types.hpp>

#include "platform/fault_guard.h"
#include "platform/trace.h"

namespace tav {
namespace {

struct VoteFailure {
    voteerr error;
    const char* name;
    tagTAVERR code;
};

// Several errors share one code: a bad index and a bad pointer both become TAV_ERR_POINTER. The
// name in the trace is then what tells them apart.
constexpr VoteFailure kFailures[] = {
    {VOTE_FILEHEADER_INVALID, "VOTE_FILEHEADER_INVALID", TAV_ERR_FILE_MODE},
    {VOTE_FILEWRITE, "VOTE_FILEWRITE", TAV_ERR_FILE_WRITE},
    {VOTE_FILEREAD, "VOTE_FILEREAD", TAV_ERR_FILE_READ},
    {VOTE_FILE_BADOBJSTRUCT, "VOTE_FILE_BADOBJSTRUCT", TAV_ERR_FILE_POSITION},
    {VOTE_ARRAYINDEX_INVALID, "VOTE_ARRAYINDEX_INVALID", TAV_ERR_POINTER},
    {VOTE_NOTENOUGH_MEM, "VOTE_NOTENOUGH_MEM", TAV_ERR_MEMORY},
    {VOTE_POINTER_INVALID, "VOTE_POINTER_INVALID", TAV_ERR_POINTER},
    {VOTE_EMPTY_ARRAY, "VOTE_EMPTY_ARRAY", TAV_ERR_GENERAL},
    {VOTE_TYPEOVERFLOW, "VOTE_TYPEOVERFLOW", TAV_ERR_GENERAL},
    {VOTE_FUNCTION_ERR, "VOTE_FUNCTION_ERR", TAV_ERR_GENERAL},
    {VOTE_OVERLAPPED_AGENT_OBJS, "VOTE_OVERLAPPED_AGENT_OBJS", TAV_ERR_GENERAL},
    {VOTE_BAD_PARAMETERS, "VOTE_BAD_PARAMETERS", TAV_ERR_GENERAL},
};

tagTAVERR CaughtCode(const char* family, const char* place, tagTAVERR code) {
    Trace("%s: CatchTAVERR in %s ", family, place);
    Trace("\n");
    return code;
}

tagTAVERR CaughtVoteError(const char* family, const char* place, voteerr error) {
    Trace("%s: CatchVoteErr in %s ", family, place);
    Trace("\n");
    // A thrown VOTE_OK breaks off the work without counting as an error. The optional then holds
    // TAV_OK, so a caller that tests it returns early with success.
    if (error == VOTE_OK) return TAV_OK;
    for (const VoteFailure& failure : kFailures) {
        if (failure.error != error) continue;
        Trace("%s\n", failure.name);
        return failure.code;
    }
    // A voteerr without a row in the table still yields an error code, never success.
    Trace("Vote: unknown voteerr!!\n");
    return TAV_ERR_GENERAL;
}

}  // namespace

// The place and the family serve only the trace and do not influence the code returned.
std::optional<tagTAVERR> CatchVoteFailure(const char* place, const std::function<void()>& work, const char* family) {
    return Guarded(
        [&]() -> std::optional<tagTAVERR> {
            try {
                work();
                return std::nullopt;
            } catch (tagTAVERR code) {
                return CaughtCode(family, place, code);
            } catch (voteerr error) {
                return CaughtVoteError(family, place, error);
            } catch (const std::bad_alloc&) {
                return CaughtCode(family, place, TAV_ERR_MEMORY);
            }
        },
        [&]() -> std::optional<tagTAVERR> {
            Trace("%s: CatchAll in %s\n", family, place);
            return TAV_ERR_EXCEPTION;
        });
}

}  // namespace tav

/* The vote: two or three engines' letters for one page go in, and one array of letters comes out. Only one vote may
 * run at a time, and neither _VoteInit nor _VoteQuit beside it. The classes behind it are in the vote_*.hpp headers. */
#ifndef TAV_VOTE_H
#define TAV_VOTE_H

#include <tav/letter.h>
#include <tav/types.h>

/** The most letters that go into a vote from one engine, or come out of it. */
enum { TAV_VOTE_MAX_LETTERS = 0xFFFF };

TAV_BEGIN_C

/** Starts the voting. TAV_ERR_POINTER when it is started already. */
TAV_API tagTAVERR _VoteInit(void);
/** Ends it. TAV_ERR_POINTER when it is not started. */
TAV_API tagTAVERR _VoteQuit(void);

/** Obsolete: always TAV_ERR_ARGUMENT. */
TAV_API tagTAVERR _Vote(HIMG image, const tagLETTER* first, UINT firstCount, const tagLETTER* second, UINT secondCount,
                        tagLETTER** voted, WORD* votedCount);

/** Votes two engines' letters; with one count 0 it copies the other's. Only the low 16 bits of a count are used.
 *
 * `image` gives the zones' character sets and the resolution; without one, only letters that agree can be voted.
 * `check` is the handle for word checks, or null. `*voted` is the caller's to free with TavDiagFree, and null after a
 * failure. In the voted letters the uncertainty is a level of agreement from 0 to 90, and the blanks are worked out
 * anew from the boxes. The last four arguments are only traced.
 *
 * TAV_ERR_ARGUMENT for a missing array or output; TAV_ERR_POINTER before _VoteInit, or for a letter of a zone that the
 * image lacks; TAV_ERR_GENERAL when the vote gives more than TAV_VOTE_MAX_LETTERS. */
TAV_API tagTAVERR _VotePlusA(HIMG image, void* check, const tagLETTER* first, UINT firstCount, const tagLETTER* second,
                             UINT secondCount, tagLETTER** voted, WORD* votedCount, int spellRun, int checkGoodWords,
                             int suggestWord, int suggestAllWords);

/** The same for three engines. The letters of a single engine are copied even before _VoteInit. */
TAV_API tagTAVERR _VotePlusB(HIMG image, void* check, const tagLETTER* first, UINT firstCount, const tagLETTER* second,
                             UINT secondCount, const tagLETTER* third, UINT thirdCount, tagLETTER** voted,
                             WORD* votedCount);

TAV_END_C

#endif

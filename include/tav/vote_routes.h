/* What surrounds the votes of a recognition: RM_VOTE_3 votes Core, Kumbo and Kelvex, RM_VOTE_2 Core and Kumbo, and
 * RM_DOT_MATRIX the dot-matrix engine with those two. See docs/recognition.md. */
#ifndef TAV_VOTE_ROUTES_H
#define TAV_VOTE_ROUTES_H

#include <tav/letter.h>
#include <tav/types.h>

TAV_BEGIN_C

/* ---- Vote lists. They are only kept; no recognition reads them. ---- */

enum { TAV_VOTE_LIST_COUNT = 16 };

/** Replaces a list by a copy of the values. TAV_ERR_ARGUMENT for an index outside the lists or a negative count. */
TAV_API tagTAVERR OcrSetVote(int index, const int32_t* values, int count);
/** Copies a list into the buffer `*values`, which must hold it. A list that was never set has the count 0. */
TAV_API tagTAVERR OcrGetVote(int index, int32_t** values, int* count);

/* ---- Dumps ---- */

typedef enum tagDUMPSTAGE TAV_ENUM_BASE {
    DUMP_PAGE = 0, /**< The image and its zones. All other stages are letters. */
    DUMP_KUMBO = 1,
    DUMP_CORE = 2,
    DUMP_VOTED = 3,
    DUMP_KELVEX = 4,
    DUMP_PDF_TEXT = 5,
    DUMP_PDF_MERGED = 6,
    DUMP_PLINX = 7
} tagDUMPSTAGE;

/** Writes a stage of a recognition into files, when "dumpvote.ini" in the home folder asks for it. The image, which may
 *  be null, also gives the files their name. The result is always TAV_OK. */
TAV_API tagTAVERR DumpCucc(tagDUMPSTAGE stage, HIMG image, const tagLETTER* letters, LONG count);

/* ---- Dot matrix ---- */

/** Reads the zones of RM_DOT_MATRIX, which must name their filling method and filter, and attaches the letters. Does
 *  nothing when the engine is not installed. */
TAV_API tagTAVERR Dot9Rec(HIMG image, int reserved);
/** What the engine thought of the last page, from 0 to 255; 1 is good. */
TAV_API tagTAVERR OcrGetDot9Qty(int* quality);

/* ---- The letter callbacks that engines are given in a vote. TAV_ERR_MEMORY drops the letter. ---- */

TAV_API tagTAVERR GCollectLettersVote(tagLETTER* letter);
/** For Kelvex while it runs beside Kumbo. */
TAV_API tagTAVERR GCollectLettersVote2(tagLETTER* letter);
TAV_API tagTAVERR GCollectLettersDot(tagLETTER* letter);

TAV_END_C

#endif

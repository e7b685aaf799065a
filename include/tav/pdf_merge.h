/* Merging the text layer of a PDF page with the letters that were recognised on it. Recognition does so by itself for
 * every page that has a PDF information block. See docs/voting.md. */
#ifndef TAV_PDF_MERGE_H
#define TAV_PDF_MERGE_H

#include <tav/letter.h>
#include <tav/pdf.h>
#include <tav/types.h>

TAV_BEGIN_C

/** Takes each stretch of text from the better source. It needs a started voting, and may not run beside a vote.
 *
 * `image` gives the zones, the size and the resolution, in the pixels of both arrays; letters of the text layer outside
 * its text zones are left out. `check` is the handle for word checks, or null. `info` gets PDF_ATTRIB_SUSPECT_TEXT when
 * part of the text layer is found to be garbage. Underscores that draw lines on the optional `fields` are left out.
 * `*merged` is the caller's to free with TavDiagFree, and null after a failure.
 *
 * TAV_ERR_ARGUMENT for a missing array or output; TAV_ERR_POINTER before _VoteInit; TAV_ERR_GENERAL when there would
 * be more than 65535 letters. */
TAV_API tagTAVERR mergePD(HIMG image, void* check, PDFINFO* info, const tagLETTER* pdf, WORD pdfCount,
                          const tagLETTER* recognised, WORD recognisedCount, tagLETTER** merged, WORD* mergedCount,
                          const RECT* fields, int fieldCount);

TAV_END_C

#endif

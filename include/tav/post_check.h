/* The post-check: corrections of typical misreadings, which a client may apply to a recognised page. No recognition
 * runs it, since its rules are blunt: "ooo" becomes "000". */
#ifndef TAV_POST_CHECK_H
#define TAV_POST_CHECK_H

#include <tav/letter.h>
#include <tav/types.h>

TAV_BEGIN_C

/** Corrects characters by their two neighbours ("C02" becomes "CO2"), decimal separators by the other numbers of their
 *  table column, quotation marks by their partners, and hyphens that are as long as the page's dashes.
 *
 *  The letters are those of TavGetLettersI, with internal codes and word ends. They must be writable, since the point
 *  size of some hyphens is corrected in place. `check` is a handle for word checks, or null. `*corrected` is the
 *  caller's to free with TavFreeLetters.
 *
 *  TAV_ERR_ARGUMENT for a letter of a zone that the image lacks. TAV_ERR_MEMORY also when a correction would join
 *  letters of two filling methods. A failure writes neither output. */
TAV_API tagTAVERR PostCheck(UINT* correctedCount, tagLETTER** corrected, HIMG image, void* check, UINT count,
                            const tagLETTER* letters);

TAV_END_C

#endif

/* What a converter module exports. The library looks in the home folder for two families:
 *
 *   "W4W*.DLN"  WFWGetInfo, WFWto and, if it likes, WFWCleanup. It is given the intermediate document.
 *   "Z4Z*.DLN"  ZFZGetInfo and Z4ZT. It is given the text model, unless the built-in format table says otherwise.
 *
 * docs/text-output.md describes both inputs. A path may name a memory file or a storage, so open it with TavOpen. */
#ifndef TAV_CONVERTER_MODULE_H
#define TAV_CONVERTER_MODULE_H

#include <tav/text_output.h>

/** Requests of WFWGetInfo and ZFZGetInfo. */
enum {
    CONVERTER_INFO_COUNT = 1, /**< Returns the number of entries; the index is 0 and the buffer null. */
    CONVERTER_INFO_NAME = 3,  /**< This and the next two write a text about one entry and return 0. */
    CONVERTER_INFO_ID = 4,
    CONVERTER_INFO_EXTENSION = 9
};

enum { CONVERTER_INFO_SIZE = 256 /**< The room of the buffer. */ };

/** WFWGetInfo and ZFZGetInfo. */
typedef int CONVERTER_GET_INFO(int request, int entry, char* buffer);

/** Reports how far the writing is. The answer 1 asks the converter to stop. */
typedef int (*CONVERTER_PROGRESS)(int percent);

/** WFWto, and Z4ZT on the intermediate route. `id` is that of the entry to write.
 *
 * `arguments` ends with null. Its one text is "/SUBDISP=" and the address of a second CONVERTER_PROGRESS, for pictures:
 * two hexadecimal digits a byte, the lowest byte first.
 *
 * Returns 0, or a small number n that the client sees as TAV_ERR_TXT_CONVERTER + n. Do not fail with 3, which gives
 * TAV_ERR_TXT_REPLACE, nor with 5 or 12, which may count as success. */
typedef int CONVERTER_FROM_INTERMEDIATE(const char* intermediatePath, const char* documentPath, const char* id,
                                        const char* const* arguments, CONVERTER_PROGRESS progress);

/** Z4ZT on the direct route. The result reaches the client as it is. */
typedef tagTAVERR CONVERTER_FROM_TEXT_MODEL(const char* textModelPath, const char* documentPath, const char* id,
                                            CONVERTER_PROGRESS progress, const TXTCONVERT* job,
                                            const OUTDOCUMENT* document, const OUTPARAGRAPH* paragraph,
                                            const OUTCHARACTER* character, const OUTMARK* mark);

/** WFWCleanup: called before the module is released. */
typedef void CONVERTER_CLEANUP(void);

#endif

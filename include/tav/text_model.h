/* The page text model: the recognised letters of a page in reading order, with the ends of their lines, words,
 * paragraphs, cells and zones marked, and the file that keeps such pages until they are converted to a document
 * (<tav/text_output.h>). docs/text-output.md describes the file. */
#ifndef TAV_TEXT_MODEL_H
#define TAV_TEXT_MODEL_H

#include <tav/letter.h>
#include <tav/types.h>

TAV_BEGIN_C

/** The version, TAV_VERSION. */
TAV_API int AtmGetVer(void);

/** Both start the text model. Until then AtmSort and AtmConvert give TAV_ERR_TXT_NOT_STARTED. */
TAV_API tagTAVERR AtmInit(void);
TAV_API tagTAVERR AtmReset(void);

/** Stops the text model and releases the converter module that the last conversion has kept. */
TAV_API tagTAVERR AtmQuit(void);

/** Puts the image's letters into reading order (by zone, cell, paragraph and line), marks where each of those ends, and
 * corrects their bold bits. In a table zone the letters must come in lines across the whole zone, with the line-end bit
 * only at the ends of those. TAV_ERR_TXT_ARGUMENT without an image, a letter array or a zone. */
TAV_API tagTAVERR AtmSort(HIMG image);

/** Appends the image's page to a text-model file, which is created when missing. The letters should have been through
 * AtmSort; a page may have none. The point sizes within a paragraph may be evened out, in the image too. The last
 * argument is only traced. TAV_ERR_TXT_ARGUMENT without an image, a name or a zone, and for a letter whose zone or cell
 * does not exist. */
TAV_API tagTAVERR AtmConvert(HIMG image, const char* fileName, WORD reserved);

/** Gives the image the letters of one page of the file, counted from 0. TAV_WARN_NO_TEXT, with the image unchanged,
 * when that page has none. The text output must have been started. */
TAV_API tagTAVERR AtmReadAtm(const char* fileName, int page, HIMG image);

/** Draws point sizes to the most frequent ones within 2 points of them, or within 3 when `resolution` is 400. */
TAV_API void CharSimit(tagLETTER* letters, int count, int resolution);

/** Decides the bold bit of sorted letters anew from their stroke weights, zone by zone. */
TAV_API void BoldIgazit(tagLETTER* letters, int count);

TAV_END_C

#endif

/* What comes out of a recognition (TavRecognize of <tav/recognition.h>): letters, statistics and documents; and the
 * drivers that do all steps from loading a page to writing its document in one call. */
#ifndef TAV_DOCUMENTS_H
#define TAV_DOCUMENTS_H

#include <tav/imagefile_types.h>
#include <tav/letter.h>
#include <tav/text_output.h>

TAV_BEGIN_C

/* ---- Letters ---- */

/** A copy of the image's letters in Unicode, for TavFreeLetters. */
TAV_API tagTAVERR TavGetLetters(HIMG image, tagLETTER** letters, LONG* count);
/** The same in internal codes. */
TAV_API tagTAVERR TavGetLettersI(HIMG image, tagLETTER** letters, LONG* count);
TAV_API tagTAVERR TavFreeLetters(HIMG image, tagLETTER* letters);
/** Replaces the image's letters by a copy of these, which are in Unicode. */
TAV_API tagTAVERR TavPutLetters(HIMG image, const tagLETTER* letters, LONG count);
/** Takes the letters off the image. */
TAV_API tagTAVERR TavFreeRecognitionData(HIMG image);
/** Appends the image's letters to a text-model file. */
TAV_API tagTAVERR TavWriteRDFile(HIMG image, const char* textModelFile);

/** These two do nothing. */
TAV_API tagTAVERR TavGetLetters2(HIMG image, tagLETTER** letters, LONG* count);
TAV_API tagTAVERR TavReleaseLetters2(void* letters);

/** Sets TAV_MARK_DROP_CAP on large first letters that reach into the lines below, and TAV_MARK_RAISED_INITIAL on those
 *  that stand above their line. No recognition calls this or the next. */
TAV_API tagTAVERR FlagDropCapLetters(HIMG image);
/** Sets TAV_STYLE_SUPERSCRIPT or TAV_STYLE_SUBSCRIPT on words and letters off the baseline. Words of up to three
 *  letters are left alone. Calls must not overlap. */
TAV_API tagTAVERR FlagIndexLetters(HIMG image);

/* ---- Statistics ---- */

TAV_API tagTAVERR TavGetStatistics(STATISTIC* statistics);
TAV_API tagTAVERR TavPutStatistics(const STATISTIC* statistics);

/* ---- Documents ---- */

/** Converts a text-model file into a document of the current format. A null file is the temporary one of the last
 *  TavRecognize, which is deleted afterwards; without a recognition since the last such conversion it answers
 *  TAV_ERR_TXT_ARGUMENT, and the last error says so. A text model that is there but no plain file answers
 *  TAV_ERR_FILE_OPEN, and the last error says what it is. The document "." is kept in memory, for TavGetText. */
TAV_API tagTAVERR TavConvert2Doc(const char* textModelFile, const char* document);
/** The document in memory, not terminated; null when it is empty. It stays the library's, and lasts until TavFreeText,
 *  the next such conversion or TavQuit. */
TAV_API tagTAVERR TavGetText(BYTE** text, LONG* length);
TAV_API tagTAVERR TavFreeText(void);

/** Like their counterparts in <tav/text_output.h>; TAV_ERR_NOT_AVAILABLE while the text model is not started. */
TAV_API tagTAVERR TavGetFirstTextFormat(char* name, size_t size);
TAV_API tagTAVERR TavGetNextTextFormat(char* name, size_t size);
TAV_API tagTAVERR TavSetTextFormat(const char* name);
TAV_API tagTAVERR TavGetTextFormat(char* name, size_t size);
TAV_API tagTAVERR TavGetTextFormatInfo(const char* name, OUTPUTCONVERTERINFO* info);
TAV_API tagTAVERR TavSetOutputLevel(OUTPUTLEVEL level);
TAV_API tagTAVERR TavGetOutputLevel(OUTPUTLEVEL* level);
TAV_API tagTAVERR TavSetOutputParameters(const OUTDOCUMENT* document, const OUTPARAGRAPH* paragraph,
                                         const OUTCHARACTER* character, const OUTMARK* mark);
TAV_API tagTAVERR TavGetOutputParameters(OUTDOCUMENT* document, OUTPARAGRAPH* paragraph, OUTCHARACTER* character,
                                         OUTMARK* mark);

/* ---- Page drivers. They load by the calling thread's image settings; a null zone file has the zones located. ---- */

/** Asked after each page whether to go on; 0 stops. `more` is 1 for a file and for a scanner with paper in its feeder.
 *  In TavProcessPages the last error holds the page's result, with its number as the extra value. */
typedef int PROC_CALLBACKFN(int more);

/** Loads, preprocesses, zones, recognises and converts one page. */
TAV_API tagTAVERR TavProcessPage(const char* document, const char* zoneFile);

/** The same for all pages from the current one on, into one document. Pages without text are passed over. When a page
 *  cannot be loaded, preprocessed or recognised, those before it are converted and the failure is returned; when it
 *  cannot be zoned, there is no document. From OL_TRUE_PAGE on, the module "Kfm12.dll" does the job instead. */
TAV_API tagTAVERR TavProcessPages(const char* document, PROC_CALLBACKFN* callback, const char* zoneFile);

/** Runs the first page of each of up to 300 files, which the image file name matches as a pattern, through a pipeline
 *  of four threads. It keeps no output, always returns TAV_OK and leaves the rotation setting at "none". */
TAV_API tagTAVERR TavProcessPagesEx(const char* unusedName, PROC_CALLBACKFN* unusedCallback, const char* unusedZones);

/** Scans a page into a file, or onto its end. TAV_ERR_IMF_SINGLE_PAGE when it exists and cannot take another. */
TAV_API tagTAVERR TavScanPage(const char* fileName, IMF_FORMAT format);
/** The same for as long as the feeder has paper, or as the callback says. */
TAV_API tagTAVERR TavScanPages(const char* fileName, IMF_FORMAT format, PROC_CALLBACKFN* callback);
/** The callback that TavScanPages asks when it is given none. */
TAV_API void Tav2SetScanPageCallback(int (*callback)(int more, void* context), void* context);

/* ---- The same steps in the recognition manager, without their trace lines ---- */

/** Takes "." as a file name. TAV_ERR_MODULE_START while the text output is not started. */
TAV_API tagTAVERR OcrConvert2Doc(const char* textModelFile, const char* document);

TAV_API tagTAVERR OcrGetFirstTextFormat(char* name, int size);
TAV_API tagTAVERR OcrGetNextTextFormat(char* name, int size);
TAV_API tagTAVERR OcrSetTextFormat(const char* name);
TAV_API tagTAVERR OcrGetTextFormat(char* name, int size);
TAV_API tagTAVERR OcrGetTextFormatInfo(const char* name, OUTPUTCONVERTERINFO* info);
TAV_API tagTAVERR OcrSetOutputLevel(OUTPUTLEVEL level);
TAV_API tagTAVERR OcrGetOutputLevel(OUTPUTLEVEL* level);
TAV_API tagTAVERR OcrSetOutputParameters(const OUTDOCUMENT* document, const OUTPARAGRAPH* paragraph,
                                         const OUTCHARACTER* character, const OUTMARK* mark);
TAV_API tagTAVERR OcrGetOutputParameters(OUTDOCUMENT* document, OUTPARAGRAPH* paragraph, OUTCHARACTER* character,
                                         OUTMARK* mark);

TAV_END_C

#endif

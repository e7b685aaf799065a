/* The recognition manager: it gives each zone of a page to an engine module, collects the letters and attaches them to
 * the image. Its state is the process's and has no lock, so one page is recognised at a time. Its settings are in
 * <tav/recognition_settings.h>. */
#ifndef TAV_RECOGNITION_H
#define TAV_RECOGNITION_H

#include <tav/engine_types.h>
#include <tav/kernel.h>
#include <tav/modules.h>
#include <tav/wordcheck.h>

TAV_BEGIN_C

/* ---- Recognising a page ---- */

/** Recognises the image, after locating its zones when it has none, and appends the page to a text-model file. A null
 *  name makes a temporary file that holds this page alone, and "." writes none. A name of a folder, a socket or a pipe
 *  answers TAV_ERR_FILE_CREATE before the page is read, and the last error says what the name stands for.
 *
 *  TAV_WARN_NO_TEXT for a page without letters. With TAV_WARN_ZONE_SKIPPED, TAV_WARN_NO_BARCODE and
 *  TAV_WARN_BAD_BARCODE the rest of the page is done. TAV_ERR_ARGUMENT for a zone with a negative filling method,
 *  module or filter, or a filter from FILTER_LIMIT on. Callbacks run on the calling thread. */
TAV_API tagTAVERR TavRecognize(HIMG image, const char* textModelFile);

/** The same without the checks of the library's state. */
TAV_API tagTAVERR OcrRecognize(HIMG image, const char* textModelFile, STATISTIC* statistics, int reserved);

/** Makes the next progress report end the recognition with TAV_ERR_CANCELLED. Any thread may call it. */
TAV_API tagTAVERR OcrAbort(void);

/** The last steps of a recognition, one by one. */
TAV_API tagTAVERR OcrAtmSort(HIMG image);
TAV_API tagTAVERR OcrSpellAll(HIMG image, STATISTIC* statistics, HCHK check);
TAV_API tagTAVERR OcrWriteAtm(HIMG image, const char* textModelFile);
/** Reads the first page of a text-model file into the image. */
TAV_API tagTAVERR OcrReadAtm(HIMG image, const char* textModelFile, int reserved);
/** Whether OcrAtmSort sorts; it does at first. */
TAV_API tagTAVERR OcrSetAtmSort(BOOL sort);

/** The letters that the tunable "_MakeEmptyATM" has taken off the last page. They stay the library's. */
TAV_API tagTAVERR OcrGetEATMLetters(tagLETTER** letters, LONG* count);
TAV_API tagTAVERR OcrFreeEATMLetters(void);

/* ---- Letters. The U forms hand characters over in Unicode, the others in internal codes. ---- */

/** A copy of the image's letters, for OcrFreeLettersU. */
TAV_API tagTAVERR OcrGetLetters(HIMG image, tagLETTER** letters, LONG* count);
TAV_API tagTAVERR OcrGetLettersU(HIMG image, tagLETTER** letters, LONG* count);
TAV_API tagTAVERR OcrFreeLettersU(HIMG image, tagLETTER* letters);

/** Replaces the image's letters by a copy of these, and sorts them. Of their layout, line ends and leaders count. */
TAV_API tagTAVERR OcrPutLetters(HIMG image, const tagLETTER* letters, LONG count);
TAV_API tagTAVERR OcrPutLettersU(HIMG image, const tagLETTER* letters, LONG count);

TAV_API tagTAVERR OcrReleaseLetters(HIMG image);
/** Does nothing. */
TAV_API tagTAVERR OcrGetZoneText(HIMG image, int zone, void* unused1, void* unused2);

/** Letter files (docs/recognition.md). A null image or name does nothing. TAV_ERR_FILE_READ, and no change, for a file
 *  of another kind or one that is shorter than its count says. */
TAV_API tagTAVERR OcrReadLcs(HIMG image, const char* path);
TAV_API tagTAVERR OcrWriteLcs(HIMG image, const char* path);
TAV_API tagTAVERR OcrWriteLcs2(const tagLETTER* letters, LONG count, const char* path);

/* ---- Which engine reads what ---- */

/** The module of a zone, or of machine print for a null image; RM_NONE when there is none. The automatic choice sets
 *  `preferKelvex`, which may be null, to whether Kelvex ranks before Kumbo in a vote. */
TAV_API tagRECOGNITIONMODULE OcrGetZoneEngine(HIMG image, int zone, BYTE* preferKelvex);

/** The modules that can read a filling method, the best first and whether installed or not; then RM_NONE. A filling
 *  method that no module reads, the default one or FM_NONE, gives RM_AUTO first. */
TAV_API tagRECOGNITIONMODULE OcrGetFirstEngine(tagFILLINGMETHOD method);
TAV_API tagRECOGNITIONMODULE OcrGetNextEngine(void);

/** The filling methods of a module; then FM_COUNT. */
TAV_API tagFILLINGMETHOD OcrGetFirstFM(tagRECOGNITIONMODULE module);
TAV_API tagFILLINGMETHOD OcrGetNextFM(void);

TAV_API BOOL OcrGetOcrCapability(tagFILLINGMETHOD method, tagCHR_FILTER filter);
/** Whether the automatic choice for the image is Kumbo alone. */
TAV_API BOOL OcrCanVote(HIMG image);

/* ---- Plug-ins (<tav/plugin_module.h>) ---- */

/** Enumerate the registered plug-ins; TAV_ERR_GENERAL follows the last. Each output may be null. The name lasts until
 *  the library is stopped. */
TAV_API tagTAVERR OcrGetFirstPlugIn(const char** name, int* identifier, int* version);
TAV_API tagTAVERR OcrGetNextPlugIn(const char** name, int* identifier, int* version);
TAV_API tagTAVERR OcrGetFirstImgPlugIn(const char** name, int* identifier, int* version);
TAV_API tagTAVERR OcrGetNextImgPlugIn(const char** name, int* identifier, int* version);

/** Loads, initialises and unloads a recognition plug-in. The result is always TAV_OK. */
TAV_API tagTAVERR OcrSetPlugInSTS(int identifier, int reserved);

/** Replaces the image by what an image plug-in makes of it, and frees it. After a failure it is as it was. */
TAV_API tagTAVERR OcrFilterImg(HIMG* image, int identifier);

/* ---- One engine alone, for modules that build on it. The letters are attached as the engine gave them. ---- */

/** Core. Does nothing when it is not installed. */
TAV_API tagTAVERR ZorrelRec(HIMG image, int reserved);
TAV_API tagTAVERR KumboRec(HIMG image, int mode, LPCALLBACKFN progress);
/** Unloads Kumbo, also when it is resident. */
TAV_API tagTAVERR KumboQuit(void);
/** Does nothing. */
TAV_API tagTAVERR SetKumboPriority(int first, int second);
/** Also sorts the letters; TAV_WARN_NO_TEXT without any. */
TAV_API tagTAVERR KelvexRec(HIMG image, int dotMatrix, LPCALLBACKFN progress);
/** The page recognition of Plinx. A null check handle is the manager's, a null callback the calling thread's. */
TAV_API tagTAVERR PlinxRecognize2(HIMG image, HIMG secondImage, const int32_t values[2], HCHK check, int32_t third,
                                  int32_t fourth, LPCALLBACKFN progress);
/** These two hand their arguments to the Asian module; TAV_ERR_NOT_AVAILABLE without it. */
TAV_API tagTAVERR OcrAsianDetectSkewAndOrientation(HIMG image, int* slope, int* rotation);
TAV_API tagTAVERR OcrAsnProcessPages(TAV_VALUE first, TAV_VALUE second, TAV_VALUE third);

/* ---- The callbacks that engines are given ---- */

/** Adds a letter to those of the page in recognition. TAV_ERR_ZONE when it names no zone of the page. */
TAV_API tagTAVERR CollectLetters(tagLETTER* letter);
TAV_API tagTAVERR CollectLettersU(tagLETTER* letter);
/** Hands a report to the client, and answers TAV_ERR_CANCELLED after OcrAbort. */
TAV_API tagTAVERR OcrProgress(tagPROGRESSMONITOR* progress);
/** Stands in the zones for the client's word check while the engines run, and calls that on the client's thread. */
TAV_API DWORD OcrmgrCheck(int zone, const WCHAR* word, tagCHECKWORDRETURNCODE* verdict, DWORD unused);

/* ---- What the kernel calls ---- */

/** Rows of the module table. */
enum {
    TAV_MODULE_CORE = 1,
    TAV_MODULE_DOT_MATRIX = 2,
    TAV_MODULE_BARCODE = 3,
    TAV_MODULE_OMR = 4,
    TAV_MODULE_HANDPRINT = 5,
    TAV_MODULE_ZONING = 6, /**< The page decomposition, as the recognition manager has started it. */
    TAV_MODULE_TEXT_MODEL = 10,
    TAV_MODULE_TEXT_OUTPUT = 11,
    TAV_MODULE_SPELLING = 12,
    TAV_MODULE_HANDPRINT_2 = 14,
    TAV_MODULE_BRAILLE = 15,
    TAV_MODULE_MANAGER = 16,
    TAV_MODULE_KUMBO = 17,
    TAV_MODULE_MATRIX = 18,
    TAV_MODULE_BARCODE_2D = 19,
    TAV_MODULE_VOTE_2 = 20,
    TAV_MODULE_KELVEX = 21,
    TAV_MODULE_VOTE_3 = 22,
    TAV_MODULE_ASIAN = 23
};

enum { OCR_PROCESS_DETACH = 0, OCR_PROCESS_ATTACH = 1 };

/** Sets the manager's state up when the library is loaded, and frees what it holds at the end. */
TAV_API BOOL OcrDllMain(HDYNMODULE library, int reason);
/** Starts the modules of a TAV_LEVEL_; Core is given `resolver` and `value`. At TAV_LEVEL_ALL the result is
 *  API_INIT_WARN when some row of the module table has the version -1. */
TAV_API tagTAVERR OcrInit(TAV_RESOLVER resolver, WORD value, int level);
TAV_API tagTAVERR OcrQuit(int level);
/** Stops the workers and reloads the engines, after a fault or a time-out. */
TAV_API tagTAVERR OcrReset(void);
TAV_API int OcrGetVer(void);
/** The manager's own module table, which follows later loads and failures too. */
TAV_API tagTAVERR OcrGetModInfo(TAV_MODULE_INFO** table, int* count);
TAV_API tagTAVERR OcrSetCallback(LPCALLBACKFN progress);

TAV_END_C

#endif

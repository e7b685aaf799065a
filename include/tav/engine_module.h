/* What the recognition engines export. Each is a module in the home folder; the library binds all entries of its
 * section by name, and does without an engine that lacks one. Results are TAV_OK for success.
 *
 * Recognition
 * - The image is the page, which may be gray or colour. Take ImgGetOCRImg of it at each call, read that image's pixels
 *   and zones, give boxes in its pixels, and unlock it before returning. Skip graphics and ignored zones.
 * - A code is allowed when ChrIsChrenabledInSet meets the zone's character-set mask. The check handle may be null.
 * - Deliver zeroed and filled letters zone by zone in reading order: internal codes, the zone's index, blanks as the
 *   count before a letter, TAV_LETTER_LINE_END on the last letter of each line. A box that touches the right or bottom
 *   edge of the page is dropped. A zone with nothing in it is no failure.
 * - Report progress at least once a line, or the time-out may pass; the callback may be null. Return TAV_ERR_CANCELLED
 *   when it answers anything but TAV_OK.
 * - Call both callbacks on the thread that called the entry. `counters` are added to: letters, words, rejected letters.
 *
 * A call that has not come back at the time-out is left running. Its module is not quit, but may be initialised and
 * called again meanwhile. */
#ifndef TAV_ENGINE_MODULE_H
#define TAV_ENGINE_MODULE_H

#include <tav/engine_types.h>
#include <tav/modules.h>
#include <tav/wordcheck.h>

TAV_BEGIN_C

/* ---- Core, "ZAN.DLL": machine print. It reads every zone that is not skipped. ----
 * The orientation test "zanpf.dll" has eight of these entries: CoreInit, CoreQuit, CoreSetLanguage, CoreSetMethode,
 * CoreGetMethode, CoreSetDot24, CoreRecognize and CoreTestRecognize. */

enum { CORE_METHOD_FAST = 1, CORE_METHOD_BALANCED = 2, CORE_METHOD_ACCURATE = 3 };
enum { CORE_NOTHING_TO_CHECK = 18 /**< An answer of CoreCheckStart. */ };
enum { CORE_FEATURE_LANGUAGE_ANALYSIS = 2 /**< An argument of CoreIsEnabled. */ };

/** A version from 1 to 32767. */
TAV_API tagTAVERR CoreGetVer(int* version);
TAV_API tagTAVERR CoreInit(TAV_RESOLVER resolver, WORD value);
TAV_API tagTAVERR CoreQuit(void);
TAV_API tagTAVERR CoreSetCallback(LPCALLBACKFN progress);
TAV_API tagTAVERR CoreRecognize(HIMG image, int32_t counters[3], TAV_LETTER_CALLBACK deliver);
/** A quick reading of a test line. `letters` is the number delivered. */
TAV_API tagTAVERR CoreTestRecognize(HIMG image, int16_t* letters, int16_t* rejected, TAV_LETTER_CALLBACK deliver);
/** Lends Core another engine's reading as a hint. Calls add up; (null, null, 0) clears. */
TAV_API tagTAVERR CorePutLetters(HIMG image, const tagLETTER* letters, int count);

/** Whether the language can be read, for each language. */
enum { CORE_MODEL_MISSING = 0, CORE_MODEL_OWN = 1, CORE_MODEL_ENGLISH = 2 /**< It has none, and English's is used. */ };
/** For clients, which bind it with TavLoadModule and TavGetModuleprocaddr; the library does not. Needs no CoreInit. */
TAV_API tagTAVERR CoreGetModelLanguages(int32_t states[LANG_COUNT]);

/** Settings. The getters must write their outputs. The languages are not repeated after a reload. */
TAV_API tagTAVERR CoreSetLanguage(const int32_t flags[LANG_COUNT]);
TAV_API tagTAVERR CoreSetFaxed(BOOL faxed);
TAV_API tagTAVERR CoreGetFaxed(BOOL* faxed);
TAV_API tagTAVERR CoreSetSureText(BOOL sure);
TAV_API tagTAVERR CoreGetSureText(BOOL* sure);
TAV_API tagTAVERR CoreSetMethode(int method, int languageAnalysis, int spellLanguage);
TAV_API tagTAVERR CoreGetMethode(int* method, int* languageAnalysis, int* spellLanguage);
TAV_API tagTAVERR CoreSetTextSizes(int capitalHeight, int smallHeight);
TAV_API tagTAVERR CoreGetTextSizes(int* capitalHeight, int* smallHeight);
TAV_API tagTAVERR CoreSetDot24(BOOL dotMatrix);
TAV_API tagTAVERR CoreSetProportional(int proportional);
TAV_API tagTAVERR CoreGetProportional(int* proportional);
TAV_API tagTAVERR CoreSetTextTopWindow(BOOL on);
TAV_API tagTAVERR CoreGetTextTopWindow(BOOL* on);
TAV_API tagTAVERR CoreSetHCHK(HCHK check);
TAV_API int CoreIsEnabled(TAV_VALUE feature);
TAV_API int CoreGetWarning(void);

/** The tree of shapes that a user has trained. A name from CoreGetTree that begins with "|" is not saved. `path` is
 *  null after OcrLoadTree2(NULL), which has emptied the tree. */
TAV_API tagTAVERR CoreLoadTree(const char* path);
TAV_API tagTAVERR CoreGetTree(char* path, int size);
TAV_API tagTAVERR CoreSaveTree(const char* path);
TAV_API tagTAVERR CoreEmptyTree(void);
TAV_API TAV_VALUE CoreGetTreeInfo(void);

/** The check of a recognised page against the tree. What is delivered until the stop replaces the page's letters. */
TAV_API int CoreCheckStart(TAV_LETTER_CALLBACK deliver, int reserved);
TAV_API int CoreCheckChar(tagLETTER* letter);
TAV_API int CoreCheckStop(HIMG image, int32_t counters[3]);

/** Training, composed characters, stored characters and memory. Only clients call these, through <tav/core_engine.h>.
 */
TAV_API tagTAVERR CoreSetActualImage(HIMG image);
TAV_API tagTAVERR CoreStartLearn(TAV_VALUE first, TAV_VALUE second, TAV_VALUE third);
TAV_API tagTAVERR CoreLinkShape(TAV_VALUE first, TAV_VALUE second, TAV_VALUE third);
TAV_API tagTAVERR CoreDoLearn(TAV_VALUE first, TAV_VALUE second, TAV_VALUE third);
TAV_API tagTAVERR CoreCheckLearn(TAV_VALUE first, TAV_VALUE second);
TAV_API int CoreCanComposeInternal(TAV_VALUE first, TAV_VALUE second);
TAV_API int CoreComposeInternal(TAV_VALUE first, TAV_VALUE second);
TAV_API int CoreDecomposeInternal(TAV_VALUE first, TAV_VALUE second, TAV_VALUE third);
TAV_API int CoreInternalLength(TAV_VALUE value);
TAV_API TAV_VALUE CoreNextARTChar(TAV_VALUE character);
TAV_API int CoreGetARTChar(TAV_VALUE character, TAV_VALUE second);
TAV_API TAV_VALUE CoreGetARTCharBitmap(TAV_VALUE character);
TAV_API TAV_VALUE CoreSetARTChar(TAV_VALUE character, TAV_VALUE second, TAV_VALUE third);
TAV_API TAV_VALUE CoreDelARTChar(TAV_VALUE character);
TAV_API void* CoreAllocMem(size_t size);
TAV_API void* CoreReAllocMem(void* block, size_t size);
TAV_API int CoreFreeMem(void* block);
TAV_API void* CoreLockMem(void* block);
TAV_API int CoreUnlockMem(void* block);
TAV_API int CoreGetusedMem(void);

/* ---- Kumbo, "KMB.DLL": machine print. It may run at the same time as Kelvex, with which it shares no state. ---- */

/** Something that another thread waits for: `semaphore->release(semaphore)` lets it go on. */
typedef struct TAV_SEMAPHORE {
    void (*release)(struct TAV_SEMAPHORE* semaphore);
} TAV_SEMAPHORE;

enum { KUMBO_MODE_PLAIN = 0, KUMBO_MODE_DOT_MATRIX = 1 };

TAV_API tagTAVERR mKumboInit(void);
TAV_API tagTAVERR mKumboQuit(void);
/** Reads every zone that is not skipped, which may be none; all have this filter. It adds to the three counters and the
 *  engine time of `statistics`, and releases a semaphore that is not null once it has copied pixels and zones.
 *  TAV_ERR_GENERAL asks for a reload of the module. */
TAV_API tagTAVERR mKumboRec(HIMG image, STATISTIC* statistics, LPCALLBACKFN progress, TAV_LETTER_CALLBACK deliver,
                            BYTE mode, tagCHR_FILTER filter, TAV_SEMAPHORE* semaphore);

/* ---- Kelvex, "kelvx.dll": machine print ---- */

enum {
    KELVEX_MODE_ALONE = 0,       /**< Read the zones of RM_KELVEX. */
    KELVEX_MODE_BESIDE_KUMBO = 1 /**< Read the zones of RM_KUMBO. */
};

TAV_API tagTAVERR KelvxInit(void);
TAV_API tagTAVERR KelvxQuit(void);
TAV_API tagTAVERR KelvxRec(HIMG image, HCHK check, STATISTIC* statistics, LPCALLBACKFN progress,
                           TAV_LETTER_CALLBACK deliver, BYTE dotMatrix, int mode);

/* ---- Plinx, "xocr.dll": zoning, and a page recognition of its own. It alone may lack entries. ---- */

enum { PLINX_SINGLE_COLUMN = 0x40402, PLINX_ANY_COLUMNS = 0x40404 };

/** Replaces the zones of the image by those in `rect`, or in the whole page for null. */
TAV_API tagTAVERR LocatePlinxZones(HIMG image, int reserved1, int reserved2, int reserved3, const RECT* rect,
                                   DWORD flags, LPCALLBACKFN progress);
/** Called from another thread at the time-out: asks LocatePlinxZones to stop. */
TAV_API void LocatePlinxZonesReset(void);
TAV_API void InitRecognition(void);
/** Gets the arguments of PlinxRecognize2. */
TAV_API tagTAVERR RecognizePage(HIMG image, HIMG secondImage, int32_t first, int32_t second, HCHK check, int32_t third,
                                int32_t fourth, LPCALLBACKFN progress);
TAV_API void ShutdownRecognition(void);

/* ---- Dot matrix, "DOT.DLL": the zones of RM_DOT_MATRIX and FM_DOT_MATRIX_9 ---- */

enum { DOT_QUALITY_GOOD = 1 };

TAV_API tagTAVERR DotInit(void);
TAV_API tagTAVERR DotQuit(void);
TAV_API int DotGetVer(void);
TAV_API tagTAVERR DotSetCallback(LPCALLBACKFN progress);
TAV_API tagTAVERR DotSetHCHK(HCHK check);
TAV_API tagTAVERR DotRecognize(HIMG image, int32_t counters[3], TAV_LETTER_CALLBACK deliver);
/** How well the last recognition went. */
TAV_API tagTAVERR DotGetRecQuality(BYTE* quality);

/* ---- Matrix matching, "MATRIX.DLL": the zones of RM_MATRIX ---- */

TAV_API tagTAVERR MatrInit(void);
TAV_API tagTAVERR MatrQuit(void);
TAV_API int MatrGetVer(void);
TAV_API tagTAVERR MatrSetCallback(LPCALLBACKFN progress);
TAV_API tagTAVERR MatrSetHCHK(HCHK check);
TAV_API tagTAVERR MatrSetParams(const char* parameters); /**< Never called. */
TAV_API tagTAVERR MatrRecognize(HIMG image, int32_t counters[3], TAV_LETTER_CALLBACK deliver);

/* ---- Barcodes, "BAR.DLL": the zones of RM_BARCODE. A letter has the BAR_TYPE in its first alternative. ---- */

TAV_API tagTAVERR BarInit(void);
TAV_API tagTAVERR BarQuit(void);
TAV_API int BarGetVer(void);
TAV_API tagTAVERR BarSetCallback(LPCALLBACKFN progress);
TAV_API tagTAVERR BarSetEnabled(const BAR_ENA enabled[BAR_TYPE_COUNT]);
TAV_API tagTAVERR BarGetEnabled(BAR_ENA enabled[BAR_TYPE_COUNT]); /**< Never called. */
/** Adds to the three counters of `statistics`. TAV_WARN_NO_BARCODE and TAV_WARN_BAD_BARCODE are no failures. */
TAV_API tagTAVERR BarRecognize(HIMG image, STATISTIC* statistics, TAV_LETTER_CALLBACK deliver);
TAV_API tagTAVERR BarGetLastType(BAR_TYPE* type);

/** The optional companion "BAR2D.DLL", which is given the page after the barcode module. */
TAV_API tagTAVERR Bar2dInit(void);
TAV_API tagTAVERR Bar2dQuit(void);
TAV_API int Bar2dGetVer(void); /**< Never called. */
TAV_API tagTAVERR Bar2dSetCallback(LPCALLBACKFN progress);
TAV_API tagTAVERR Bar2dRecognize(HIMG image, STATISTIC* statistics, TAV_LETTER_CALLBACK deliver);

/* ---- The 2-D barcode kit, "SEAFCS32.DLL". It gets one zone at a time, as a TIFF file. Results are 0 for success. ----
 */

/** The kit's barcode types. */
enum {
    FCS_CODE39 = 0x0001,
    FCS_CODABAR = 0x0002,
    FCS_ITF = 0x0004,
    FCS_AIRLINE_2_OF_5 = 0x0008,
    FCS_CODE128 = 0x0010,
    FCS_CODE93 = 0x0020,
    FCS_2_OF_5 = 0x0040,
    FCS_UPC_A = 0x0080,
    FCS_UPC_E = 0x0100,
    FCS_EAN13 = 0x0200,
    FCS_EAN8 = 0x0400,
    FCS_POSTNET = 0x0800,
    FCS_2D = 0x1000,
    FCS_PATCH = 0x2000,
    FCS_UCC_128 = 0x4000
};

enum { FCS_DATA_SIZE = 8192 /**< The room for the data of one barcode. */ };

typedef struct FCS_BARCODE {
    int32_t length;  /**< Of the data, in bytes of the page "Windows ANSI". */
    int32_t type;    /**< One FCS_ bit. */
    int32_t quality; /**< 0 to 100, which is best. */
    int32_t x;       /**< The box, in pixels of the file. */
    int32_t y;
    int32_t width;
    int32_t height;
} FCS_BARCODE;

TAV_API int FcsApiOpen(int reserved1, int reserved2);
TAV_API int FcsApiClose(void);
TAV_API int FcsCreateWorkImage(const char* name, int reserved1, int reserved2, int reserved3);
TAV_API int FcsFreeImage(const char* name);
TAV_API int FcsLoadImage(const char* name, const char* path, int reserved1, int reserved2, int page);
TAV_API int FcsSelectBarCodeTypes(int types);
/** Sizes of 0 and the orientation 5 admit any; the quality of the print is 1 (poor) to 10. `options` is null, or has
 *  "C" to test check sums and "F=n" for a filter. */
TAV_API int FcsSetBarCodeMetrics(double width, double height, int orientation, int quality, const char* options);
TAV_API int FcsSetBarCodeSearchOrder(int first, int second, int third);
TAV_API int FcsReadBarCodes(const char* name, int maxBarcodes, int minCharacters, BOOL fixedLength,
                            int minPartialCharacters, int* barcodes, int* partialReads);
/** `number` counts the barcodes, or the partial reads, from 1. */
TAV_API int FcsGetBarCodeData(const char* name, int number, BOOL partial, BYTE data[FCS_DATA_SIZE],
                              FCS_BARCODE* barcode);

/* ---- Mark reading, "OMR.DLL": the zones of RM_OMR ---- */

TAV_API tagTAVERR OmrInit(void);
TAV_API tagTAVERR OmrQuit(void);
TAV_API int GetOMRVersion(void);
TAV_API tagTAVERR OmrSetCallback(LPCALLBACKFN progress);
/** Whether a box that is filled completely is a mark taken back. */
TAV_API tagTAVERR OmrSetCorrection(BOOL fill);
TAV_API tagTAVERR OmrSetFrame(OMR_FRAME frame);
TAV_API tagTAVERR OmrSetSensit(int sensitivity);
TAV_API tagTAVERR OmrRecognize(HIMG image, int32_t counters[3], TAV_LETTER_CALLBACK deliver);

/* ---- Handprint, "ICR.DLL": the zones of RM_HANDPRINT. The getters give the defaults. ---- */

TAV_API tagTAVERR ICRInit(void);
TAV_API tagTAVERR ICRQuit(void);
TAV_API tagTAVERR ICRGetVer(int* version);
TAV_API tagTAVERR ICRSetCallback(LPCALLBACKFN progress);
TAV_API tagTAVERR ICRDefaultSettings(void);
TAV_API tagTAVERR ICRSetParam(const HNR_BOXDATA* boxes);
TAV_API tagTAVERR ICRGetParam(HNR_BOXDATA* boxes);
TAV_API tagTAVERR ICRSetMethod(HNR_METHOD method);
TAV_API tagTAVERR ICRGetMethod(HNR_METHOD* method);
TAV_API tagTAVERR ICRSetSpaceValid(BOOL spaces);
TAV_API tagTAVERR ICRGetSpaceValid(BOOL* spaces);
TAV_API tagTAVERR ICRSetDatabase(HNR_STYLE database);
TAV_API tagTAVERR ICRGetDatabase(HNR_STYLE* database);
TAV_API tagTAVERR ICRSetHCHK(HCHK check);
TAV_API tagTAVERR ICRRecognize(HIMG image, int32_t counters[3], TAV_LETTER_CALLBACK deliver);

/* ---- Second handprint, "ICR2.DLL": the zones of RM_HANDPRINT_2. The getters give the defaults. ---- */

TAV_API tagTAVERR ICRInit2(void);
TAV_API tagTAVERR ICRQuit2(void);
TAV_API tagTAVERR ICRGetVer2(int* version);
TAV_API tagTAVERR ICRSetCallback2(LPCALLBACKFN progress);
TAV_API tagTAVERR ICRTTSet2(TAV_VALUE value); /**< Never called. */
TAV_API tagTAVERR ICRSetParams2(const ICR2PLUS* parameters, ACCURACY accuracy, BYTE confidence);
TAV_API tagTAVERR ICRGetParams2(ICR2PLUS* parameters, ACCURACY* accuracy, BYTE* confidence);
TAV_API tagTAVERR SetLoadICR2KnwlgBsParam(int parameter);
TAV_API tagTAVERR SetICR2SR(int spaceR);
TAV_API tagTAVERR GetICR2SR(int* spaceR);
TAV_API tagTAVERR SetICR2HCHK(HCHK check);
TAV_API tagTAVERR ICRRecognize2(HIMG image, int32_t counters[3], TAV_LETTER_CALLBACK deliver);

/* ---- Braille, "BRAIL.DLL": the zones of RM_BRAILLE ---- */

TAV_API tagTAVERR BrailInit(void);
TAV_API tagTAVERR BrailQuit(void);
TAV_API int GetBRAILVersion(void);
TAV_API tagTAVERR BrailSetCallback(LPCALLBACKFN progress);
TAV_API tagTAVERR BrailSetParams(const char* parameters); /**< Never called. */
TAV_API tagTAVERR BrailRecognize(HIMG image, int32_t counters[3], TAV_LETTER_CALLBACK deliver);

/* ---- Asian languages, "Asian.DLL". It delivers no letters, but writes the named file itself. ---- */

/** The module's settings. The library reads them, changes the named fields and hands them back. */
typedef struct ASIAN_SETTINGS {
    int16_t own1;
    int16_t language;
    int32_t own2[8];
    BOOL detailedXml;
    int32_t own3;
    BOOL fullCharacterSet;
    int32_t outputFormat;
    BOOL verticalPunctuation;
    int32_t own4;
} ASIAN_SETTINGS;

TAV_API tagTAVERR AsianInit(void);
TAV_API tagTAVERR AsianQuit(void);
TAV_API tagTAVERR AsianSetDef(void);
TAV_API tagTAVERR AsianSetCallBack(LPCALLBACKFN progress);
TAV_API tagTAVERR AsianSetSettings(const ASIAN_SETTINGS* settings);
TAV_API tagTAVERR AsianGetSettings(ASIAN_SETTINGS* settings);
/** Locates the zones in `rect`, or in the whole page for null. */
TAV_API tagTAVERR AsianDecomp(HIMG image, const RECT* rect);
/** `flag` is that of OcrAsnSetSettings. */
TAV_API tagTAVERR AsianRec(HIMG image, STATISTIC* statistics, LPCALLBACKFN progress, int reserved1, BYTE reserved2,
                           BYTE flag, const char* fileName, int reserved3);
TAV_API tagTAVERR AsianImgAnalyse(HIMG image, int* slope, int* rotation);
TAV_API tagTAVERR AsianProcessPages(TAV_VALUE first, TAV_VALUE second, TAV_VALUE third);

TAV_END_C

#endif

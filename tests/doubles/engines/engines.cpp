// Every engine, scripted: see engine_script.h.
#include <tav/image_ops.h>

#include <cstring>
#include <fstream>
#include <tav/charcode.hpp>
#include <tav/image.hpp>

#include "engine_script.h"

using namespace tav;
using namespace tav::test;

/// An entry that only notes its call, with the given arguments, and gives the scripted answer.
#define NOTED(Result, name, parameters, ...) \
    Result name parameters { return (Result)Script().Note(#name __VA_OPT__(, ) __VA_ARGS__); }
/// An entry that writes one output.
#define GIVES(name, Output, ...)     \
    tagTAVERR name(Output* output) { \
        *output = __VA_ARGS__;       \
        return TAV_OK;               \
    }
/// The entries that most engines have in one form.
#define COMMON_ENTRIES(init, quit, setCallback) \
    NOTED(tagTAVERR, init, ())                  \
    NOTED(tagTAVERR, quit, ())                  \
    tagTAVERR setCallback(LPCALLBACKFN progress) { return SetCallback(progress); }
// Defines a recognising entry with the signature that several engines share. It counts the call in
// counters[1] and passes on the callback that was stored last. The entry's own name becomes the
// key under which the script looks up its answer and its reader.
#define RECOGNIZES(name, module)                                                   \
    tagTAVERR name(HIMG image, int32_t counters[3], TAV_LETTER_CALLBACK deliver) { \
        ++counters[1];                                                             \
        return Recognize(#name, module, image, callback, deliver);                 \
    }

namespace {

// CoreGetVer answers 0x10000 + 100 = 65636; the other version entries here give the plain 100.
constexpr int kVersion = 100;

// One pointer serves all engines of the module, so the latest call of any set-callback entry
// decides where progress goes. mKumboRec and KelvxRec are handed their own callback and do not use
// this one.
LPCALLBACKFN callback = nullptr;

EngineScript& Script() { return *GetEngineScript(); }

tagTAVERR SetCallback(LPCALLBACKFN progress) {
    callback = progress;
    return TAV_OK;
}

/// The call is noted with the types of all zones, and the letters are the capital of the module's number.
tagTAVERR Recognize(const char* entry, tagRECOGNITIONMODULE module, HIMG image, LPCALLBACKFN progress,
                    TAV_LETTER_CALLBACK deliver, const auto&... arguments) {
    CImage* page = nullptr;
    // Returns before the call is noted, so an image without a recognition image leaves no trace in
    // the script's calls.
    if (const tagTAVERR result = ImgGetOCRImg(image, &page)) return result;
    EngineCall call{entry, image, progress, deliver, {}};
    std::string types;
    for (const CZone& zone : page->Zones()) {
        // Added before any zone is skipped, so the note lists the zones of other modules too, and
        // the length of the text keeps step with the zone's position.
        types += zone.type;
        // A zone gives a letter only if it belongs to this module and its type is none of the
        // three listed. strchr also finds the terminating null, so a type of 0 is skipped as well.
        if (zone.rm != module || std::strchr("gGi", zone.type)) continue;
        tagLETTER& letter = call.letters.emplace_back();
        letter.left = zone.rect.left;
        letter.top = zone.rect.top;
        letter.width = letter.height = letter.baseline = 20;
        // RM_KUMBO itself gives A, and a module numbered two higher gives C, so a test can tell
        // from the text which engine read a zone.
        letter.code = AsciiCode('A' + module - RM_KUMBO);
        // The text already holds this zone's type, hence the 1 taken off: at the third zone its
        // length is 3 and the index 2, even if the first two zones gave no letter.
        letter.zone = types.size() - 1;
        letter.pointSize = 10;
        letter.layout = TAV_LETTER_LINE_END;
        letter.language = letter.secondLanguage = TAV_LETTER_NO_LANGUAGE;
    }
    // The types come first in the note, before the entry's further arguments. DotRecognize on two
    // zones of types g and i is noted as "DotRecognize gi" and has no letters, so without a
    // scripted reader it reports progress and delivers nothing.
    return Script().Run(call, types, arguments...);
}

}  // namespace

EngineScript* GetEngineScript() {
    // Made at the first call and kept until the program ends, so the pointer stays valid between
    // calls. The entries in plug_ins.cpp reach the same object through this function.
    static EngineScript script;
    return &script;
}

// clang-format off

// ---- Core ----
GIVES(CoreGetVer, int, 0x10000 + kVersion)
NOTED(tagTAVERR, CoreInit, (TAV_RESOLVER, WORD))
NOTED(tagTAVERR, CoreQuit, ())
tagTAVERR CoreSetCallback(LPCALLBACKFN progress) { return SetCallback(progress); }
// Zones that belong to modules other than RM_CORE show up in the noted types but give no letter.
RECOGNIZES(CoreRecognize, RM_CORE)
NOTED(tagTAVERR, CoreTestRecognize, (HIMG, int16_t*, int16_t*, TAV_LETTER_CALLBACK))
NOTED(tagTAVERR, CorePutLetters, (HIMG, const tagLETTER*, int count), count)
NOTED(tagTAVERR, CoreSetLanguage, (const int32_t*))
NOTED(tagTAVERR, CoreSetFaxed, (BOOL faxed), faxed)
GIVES(CoreGetFaxed, BOOL, 0)
NOTED(tagTAVERR, CoreSetSureText, (BOOL sure), sure)
GIVES(CoreGetSureText, BOOL, 0)
NOTED(tagTAVERR, CoreSetMethode, (int method, int analysis, int language), method, analysis, language)
NOTED(tagTAVERR, CoreGetMethode, (int*, int*, int*))
NOTED(tagTAVERR, CoreSetTextSizes, (int capitals, int small), capitals, small)
tagTAVERR CoreGetTextSizes(int* capitals, int* small) { *capitals = 30; *small = 20; return TAV_OK; }
// CoreSetDot24(1) is noted as "CoreSetDot24 1" and returns 0 unless the script holds another
// answer under that name. The value is not stored anywhere else.
NOTED(tagTAVERR, CoreSetDot24, (BOOL on), on)
NOTED(tagTAVERR, CoreSetProportional, (int proportional), proportional)
GIVES(CoreGetProportional, int, 1)
NOTED(tagTAVERR, CoreSetTextTopWindow, (BOOL on), on)
GIVES(CoreGetTextTopWindow, BOOL, 0)
NOTED(tagTAVERR, CoreSetHCHK, (HCHK))
NOTED(int, CoreIsEnabled, (TAV_VALUE feature), feature)
NOTED(int, CoreGetWarning, ())
tagTAVERR CoreLoadTree(const char* path) { return Script().Note("CoreLoadTree", path ? path : "(null)"); }
tagTAVERR CoreGetTree(char* path, int) { *path = '\0'; return TAV_OK; }
// The path is written into the note as text, so it must not be null; CoreLoadTree writes "(null)"
// in that case.
NOTED(tagTAVERR, CoreSaveTree, (const char* path), path)
NOTED(tagTAVERR, CoreEmptyTree, ())
NOTED(TAV_VALUE, CoreGetTreeInfo, ())
// The training check turns every letter into a Z.
static TAV_LETTER_CALLBACK checked = nullptr;
// Keeps the receiver for CoreCheckChar, so a check has to be started before its first letter is
// passed. The second argument is ignored.
int CoreCheckStart(TAV_LETTER_CALLBACK deliver, int) { checked = deliver; return Script().Note("CoreCheckStart"); }
// Changes a copy, so the caller's letter keeps its code. The receiver's answer is returned as it
// is, which lets a refusal reach the caller.
int CoreCheckChar(tagLETTER* letter) { tagLETTER copy = *letter; copy.code = 'Z'_chr; return checked(&copy); }
NOTED(int, CoreCheckStop, (HIMG, int32_t*))
NOTED(tagTAVERR, CoreSetActualImage, (HIMG))
NOTED(tagTAVERR, CoreStartLearn, (TAV_VALUE a, TAV_VALUE b, TAV_VALUE c), a, b, c)
NOTED(tagTAVERR, CoreLinkShape, (TAV_VALUE a, TAV_VALUE b, TAV_VALUE c), a, b, c)
NOTED(tagTAVERR, CoreDoLearn, (TAV_VALUE a, TAV_VALUE b, TAV_VALUE c), a, b, c)
NOTED(tagTAVERR, CoreCheckLearn, (TAV_VALUE, TAV_VALUE))
NOTED(int, CoreCanComposeInternal, (TAV_VALUE, TAV_VALUE))
NOTED(int, CoreComposeInternal, (TAV_VALUE, TAV_VALUE))
NOTED(int, CoreDecomposeInternal, (TAV_VALUE, TAV_VALUE, TAV_VALUE))
NOTED(int, CoreInternalLength, (TAV_VALUE))
NOTED(TAV_VALUE, CoreNextARTChar, (TAV_VALUE))
NOTED(int, CoreGetARTChar, (TAV_VALUE, TAV_VALUE))
NOTED(TAV_VALUE, CoreGetARTCharBitmap, (TAV_VALUE))
NOTED(TAV_VALUE, CoreSetARTChar, (TAV_VALUE, TAV_VALUE, TAV_VALUE))
NOTED(TAV_VALUE, CoreDelARTChar, (TAV_VALUE))
NOTED(void*, CoreAllocMem, (size_t))
NOTED(void*, CoreReAllocMem, (void*, size_t))
NOTED(int, CoreFreeMem, (void*))
void* CoreLockMem(void* block) { return block; }
// No lock is counted: CoreLockMem returns the pointer that it was given, and this entry just notes
// the call.
NOTED(int, CoreUnlockMem, (void*))
NOTED(int, CoreGetusedMem, ())

// ---- Kumbo and Kelvex ----
NOTED(tagTAVERR, mKumboInit, ())
NOTED(tagTAVERR, mKumboQuit, ())
tagTAVERR mKumboRec(HIMG image, STATISTIC*, LPCALLBACKFN progress, TAV_LETTER_CALLBACK deliver, BYTE mode,
                    tagCHR_FILTER filter, TAV_SEMAPHORE* semaphore) {
    // The mode is widened to int so that the note shows it as a number and not as a character.
    // After the zone types, the note carries the mode and then the filter.
    const tagTAVERR result = Recognize("mKumboRec", RM_KUMBO, image, progress, deliver, int{mode}, filter);
    // Released once reading is over, whatever the result, so that a caller waiting on it goes on
    // after a refusal or a cancelled run too. The semaphore may be null.
    if (semaphore) semaphore->release(semaphore);
    return result;
}
NOTED(tagTAVERR, KelvxInit, ())
NOTED(tagTAVERR, KelvxQuit, ())
tagTAVERR KelvxRec(HIMG image, HCHK, STATISTIC*, LPCALLBACKFN progress, TAV_LETTER_CALLBACK deliver, BYTE dotMatrix,
                   int mode) {
    // The mode chooses whose zones are read. Alone, the engine answers for RM_KELVEX zones; in any
    // other mode it takes those of RM_KUMBO, and its letters are then A, just as from mKumboRec.
    const tagRECOGNITIONMODULE module = mode == KELVEX_MODE_ALONE ? RM_KELVEX : RM_KUMBO;
    return Recognize("KelvxRec", module, image, progress, deliver, int{dotMatrix}, mode);
}

// ---- Plinx ----
NOTED(tagTAVERR, LocatePlinxZones, (HIMG, int, int, int, const RECT*, DWORD flags, LPCALLBACKFN), flags)
NOTED(void, LocatePlinxZonesReset, ())
NOTED(void, InitRecognition, ())
NOTED(tagTAVERR, RecognizePage, (HIMG, HIMG, int32_t a, int32_t b, HCHK, int32_t c, int32_t d, LPCALLBACKFN), a, b, c, d)
NOTED(void, ShutdownRecognition, ())

// ---- Dot matrix, matrix matching, marks and Braille ----
COMMON_ENTRIES(DotInit, DotQuit, DotSetCallback)
int DotGetVer() { return kVersion; }
// The handle stays out of the note, so a test sees that the call was made but not with which
// handle.
NOTED(tagTAVERR, DotSetHCHK, (HCHK))
RECOGNIZES(DotRecognize, RM_DOT_MATRIX)
GIVES(DotGetRecQuality, BYTE, Script().Note("DotGetRecQuality"))

COMMON_ENTRIES(MatrInit, MatrQuit, MatrSetCallback)
int MatrGetVer() { return kVersion; }
NOTED(tagTAVERR, MatrSetHCHK, (HCHK))
NOTED(tagTAVERR, MatrSetParams, (const char*))
RECOGNIZES(MatrRecognize, RM_MATRIX)

COMMON_ENTRIES(OmrInit, OmrQuit, OmrSetCallback)
int GetOMRVersion() { return kVersion; }
// Setters such as this one do not influence recognition: the letters depend on the zones and the
// script alone.
NOTED(tagTAVERR, OmrSetCorrection, (BOOL fill), fill)
NOTED(tagTAVERR, OmrSetFrame, (OMR_FRAME frame), frame)
NOTED(tagTAVERR, OmrSetSensit, (int sensitivity), sensitivity)
RECOGNIZES(OmrRecognize, RM_OMR)

COMMON_ENTRIES(BrailInit, BrailQuit, BrailSetCallback)
int GetBRAILVersion() { return kVersion; }
// The parameter text is not noted; only the name of the entry is.
NOTED(tagTAVERR, BrailSetParams, (const char*))
RECOGNIZES(BrailRecognize, RM_BRAILLE)

// ---- Handprint ----
COMMON_ENTRIES(ICRInit, ICRQuit, ICRSetCallback)
GIVES(ICRGetVer, int, kVersion)
NOTED(tagTAVERR, ICRDefaultSettings, ())
NOTED(tagTAVERR, ICRSetParam, (const HNR_BOXDATA* boxes), boxes->box_height, boxes->box_width, boxes->box_space)
GIVES(ICRGetParam, HNR_BOXDATA, {60, 40, 5})
NOTED(tagTAVERR, ICRSetMethod, (HNR_METHOD method), method)
GIVES(ICRGetMethod, HNR_METHOD, HNR_NORMAL)
NOTED(tagTAVERR, ICRSetSpaceValid, (BOOL spaces), spaces)
GIVES(ICRGetSpaceValid, BOOL, 1)
NOTED(tagTAVERR, ICRSetDatabase, (HNR_STYLE database), database)
GIVES(ICRGetDatabase, HNR_STYLE, HNR_USA)
NOTED(tagTAVERR, ICRSetHCHK, (HCHK))
RECOGNIZES(ICRRecognize, RM_HANDPRINT)

COMMON_ENTRIES(ICRInit2, ICRQuit2, ICRSetCallback2)
GIVES(ICRGetVer2, int, kVersion)
NOTED(tagTAVERR, ICRTTSet2, (TAV_VALUE))
NOTED(tagTAVERR, ICRSetParams2, (const ICR2PLUS* block, ACCURACY accuracy, BYTE confidence), block->flags,
      int{block->modes}, accuracy, int{confidence})
tagTAVERR ICRGetParams2(ICR2PLUS* block, ACCURACY* accuracy, BYTE* confidence) {
    *block = {};
    // These values are constants. ICRSetParams2 notes what it is given but does not store it, so
    // reading the parameters back after setting them still gives this flag, ACCURACY_FIRM and 80.
    block->flags = ICR2_SLOPE_CORRECTION;
    *accuracy = ACCURACY_FIRM;
    *confidence = 80;
    return TAV_OK;
}
NOTED(tagTAVERR, SetLoadICR2KnwlgBsParam, (int parameter), parameter)
NOTED(tagTAVERR, SetICR2SR, (int spaceR), spaceR)
GIVES(GetICR2SR, int, 1)
NOTED(tagTAVERR, SetICR2HCHK, (HCHK))
RECOGNIZES(ICRRecognize2, RM_HANDPRINT_2)

// ---- Barcodes ----
COMMON_ENTRIES(BarInit, BarQuit, BarSetCallback)
int BarGetVer() { return kVersion; }
// Of the whole array, only the switches for EAN and UPC-A are noted, in this order.
NOTED(tagTAVERR, BarSetEnabled, (const BAR_ENA* enabled), enabled[BAR_EAN], enabled[BAR_UPC_A])
NOTED(tagTAVERR, BarGetEnabled, (BAR_ENA*))
GIVES(BarGetLastType, BAR_TYPE, BAR_CODE128)
tagTAVERR BarRecognize(HIMG image, STATISTIC*, TAV_LETTER_CALLBACK deliver) {
    // Written out because this entry has no counters, which RECOGNIZES expects. It uses the shared
    // callback in the same way and leaves the statistic untouched.
    return Recognize("BarRecognize", RM_BARCODE, image, callback, deliver);
}

// The callback goes into the pointer shared by all engines, so setting it here also replaces the
// one set through BarSetCallback.
COMMON_ENTRIES(Bar2dInit, Bar2dQuit, Bar2dSetCallback)
int Bar2dGetVer() { return kVersion; }
// Delivers no letters. Scripted 2-D barcodes are handed out by FcsReadBarCodes and
// FcsGetBarCodeData instead.
NOTED(tagTAVERR, Bar2dRecognize, (HIMG, STATISTIC*, TAV_LETTER_CALLBACK))

NOTED(int, FcsApiOpen, (int, int))
NOTED(int, FcsApiClose, ())
NOTED(int, FcsCreateWorkImage, (const char*, int, int, int))
NOTED(int, FcsFreeImage, (const char*))
int FcsLoadImage(const char*, const char* path, int, int, int) {
    // All three bytes start as zero and at most two are read, so the text is terminated. A file
    // that starts with BM is noted as "FcsLoadImage BM"; one that cannot be opened adds no
    // characters after the space.
    char signature[3] = "";
    std::ifstream(path).read(signature, 2);
    return Script().Note("FcsLoadImage", signature);
}
// The number is noted in decimal: 0x11 appears as 17.
NOTED(int, FcsSelectBarCodeTypes, (int types), types)
NOTED(int, FcsSetBarCodeMetrics, (double width, double height, int orientation, int quality, const char* options),
      width, height, orientation, quality, options ? options : "-")
NOTED(int, FcsSetBarCodeSearchOrder, (int a, int b, int c), a, b, c)
int FcsReadBarCodes(const char*, int most, int least, BOOL fixed, int leastPartial, int* barcodes, int* partialReads) {
    *barcodes = static_cast<int>(Script().barcodes.size());
    *partialReads = Script().partialReads;
    // Both outputs are filled in before this, so they are set even if the scripted answer is not
    // 0.
    return Script().Note("FcsReadBarCodes", most, least, fixed, leastPartial);
}
int FcsGetBarCodeData(const char*, int number, BOOL partial, BYTE* data, FCS_BARCODE* barcode) {
    // The script holds a number of partial reads but no data for them, so the outputs are left as
    // they were.
    if (partial) return 0;
    // Barcodes are numbered from 1 up to the count from FcsReadBarCodes; number 1 is the first in
    // the script.
    const auto& [text, record] = Script().barcodes[number - 1];
    *barcode = record;
    // Comes after the record is copied, because it replaces the scripted length with the number of
    // bytes delivered. At most FCS_DATA_SIZE bytes are copied and no null is added, so the caller
    // has to go by this length.
    barcode->length = static_cast<int>(text.copy(reinterpret_cast<char*>(data), FCS_DATA_SIZE));
    return 0;
}

// ---- Asian ----
COMMON_ENTRIES(AsianInit, AsianQuit, AsianSetCallBack)
NOTED(tagTAVERR, AsianSetDef, ())
NOTED(tagTAVERR, AsianSetSettings, (const ASIAN_SETTINGS* settings), settings->own1, settings->language,
      settings->fullCharacterSet, settings->outputFormat)
tagTAVERR AsianGetSettings(ASIAN_SETTINGS* settings) { settings->own1 = 77; return TAV_OK; }
NOTED(tagTAVERR, AsianDecomp, (HIMG, const RECT*))
NOTED(tagTAVERR, AsianRec, (HIMG, STATISTIC*, LPCALLBACKFN, int, BYTE, BYTE flag, const char* file, int), int{flag}, file)
NOTED(tagTAVERR, AsianImgAnalyse, (HIMG, int*, int*))
NOTED(tagTAVERR, AsianProcessPages, (TAV_VALUE a, TAV_VALUE b, TAV_VALUE c), a, b, c)

// clang-format on

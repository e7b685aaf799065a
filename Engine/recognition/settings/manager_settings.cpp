// The setters and getters of the manager's own settings, and the defaults of all.
#include <tav/charset.h>
#include <tav/recognition_settings.h>
#include <tav/recognition_spelling.h>

#include <algorithm>
#include <tav/charcode.hpp>

#include "recognition/manager/ocr_data.h"
#include "recognition/modules/module_objects.h"
#include "recognition/settings/outputs.h"

using namespace tav;

namespace {

constexpr int kDefaultSuspectionLevel = 3;

void SetCharacterDefaults() {
    constexpr WCHAR kNone[] = {0};
    constexpr WCHAR kSeparators[] = {'.'_chr, ','_chr, 0};
    ChrSetEnachrs(FILTER_ALL);
    ChrSetLanguagesplus(kNone);
    // The point and the comma go into the same additional characters that OcrSetNumbersplus sets;
    // the list ends with a zero.
    ChrSetEnabledplus(kSeparators);
    ChrSetExport("Windows ANSI");
    ChrSetRejected('~'_chr);
    ChrSetMissing('^'_chr);
}

void SetManagerDefaults(OCRGLOBALDATA& data) {
    data.decompMethod = DECOMP_AUTO;
    // In Asian mode the engine mode survives a return to the defaults.
    if (!InAsianMode()) data.engineMode = TAV_ENGINE_AUTO;
    data.tradeOff = TRADEOFF_ACCURATE;
    data.defaultFillingMethod = FM_MACHINE_PRINT;
    data.spellChecking = data.correction = 1;
    data.analysisAtSetUp = data.checkingAtSetUp = kFollowSpelling;
    // Stored in the manager's data and handed to OcrSetSuspect in one step, so both get the same
    // level.
    OcrSetSuspect(data.suspectionLevel = kDefaultSuspectionLevel);
    // The spelling module is told of a change only if another language than LANG_ANY was set
    // before, so that repeated resets do not mark it again.
    if (std::exchange(data.spellLanguage, LANG_ANY) != LANG_ANY) Modules().spelling.languageChanged = true;
    data.zoneCut = 0;
    data.nonGriddedParse = NONGRIDDED_NEW;
    data.languageSelection = {};
    data.languageSelection[LANG_ENGLISH] = 1;
    // The selection must be complete by now: cleared first, then English alone. The call passes it
    // on to the character sets and, if it is ready, to the core.
    OcrSetLanguages(data.languageSelection.data());
}

// Lets a setter be a single expression that stores and answers TAV_OK. It checks no range, so
// whatever the caller passes is kept.
template <class Setting, class Value>
tagTAVERR Store(Setting& setting, Value value) {
    setting = value;
    return TAV_OK;
}

}  // namespace

tagCHR_FILTER tav::DefaultFilter() {
    // Preset so that a call which leaves the variable untouched ends in FILTER_ALL as well. The
    // function thus never returns FILTER_DEFAULT itself.
    int filter = FILTER_DEFAULT;
    ChrGetEnachrs(&filter);
    return filter == FILTER_DEFAULT ? FILTER_ALL : static_cast<tagCHR_FILTER>(filter);
}

// Resets the character sets and the manager's data first and then the modules listed, each through
// its own DefaultSettings. A module that is not in the list keeps its settings unless one of these
// steps changes them.
tagTAVERR OcrDefaultSettings() {
    SetCharacterDefaults();
    SetManagerDefaults(OcrData());
    ModuleObjects& all = Modules();
    for (OModule* module : ModuleList{&all.decomposition, &all.core, &all.kelvex, &all.asian, &all.dotMatrix,
                                      &all.marks, &all.barcode, &all.handprint, &all.handprint2}) {
        module->DefaultSettings();
    }
    // The core's functions are called only once it is ready, here as in OcrSetLanguages.
    if (all.core.IsReady()) all.core.api.CoreSetFaxed(0);
    return Recorded(TAV_OK);
}

// ---- Characters and languages ----

tagTAVERR OcrSetEnabledchrs(int filter) { return Recorded(filter != FILTER_DEFAULT ? ChrSetEnachrs(filter) : TAV_OK); }

// The pointer is tested before the call, as in the getters below, so a null one is answered with
// TAV_ERR_POINTER and never reaches the character set module.
tagTAVERR OcrGetEnabledchrs(int* filter) { return Recorded(filter ? ChrGetEnachrs(filter) : TAV_ERR_POINTER); }

tagTAVERR OcrIsChrenabled(WCHAR code, BOOL* enabled) {
    return Recorded(enabled ? ChrIsChrenabled(code, enabled) : TAV_ERR_POINTER);
}

tagTAVERR OcrGetLanguagesCapa(int32_t flags[LANG_COUNT]) {
    return Recorded(flags ? ChrGetAvailableLanguages(flags) : TAV_ERR_POINTER);
}

tagTAVERR OcrSetLanguages(const int32_t flags[LANG_COUNT]) {
    if (!flags) return Recorded(TAV_ERR_POINTER);
    int32_t current[LANG_COUNT] = {};
    // The old selection has to be read before ChrSetLanguages replaces it. Only a real difference
    // marks the spelling language as changed; setting the same flags again does not.
    ChrGetLanguages(current);
    if (!std::equal(current, current + LANG_COUNT, flags)) Modules().spelling.languageChanged = true;
    const tagTAVERR result = ChrSetLanguages(flags);
    // The core gets the flags whatever ChrSetLanguages answered, but that answer alone is
    // returned.
    if (OCore& core = Modules().core; core.IsReady()) core.api.CoreSetLanguage(flags);
    return Recorded(result);
}

tagTAVERR OcrGetLanguages(int32_t flags[LANG_COUNT]) {
    return Recorded(flags ? ChrGetLanguages(flags) : TAV_ERR_POINTER);
}

tagTAVERR OcrSetLanguagesplus(const WCHAR* codes) {
    return Recorded(codes ? ChrSetLanguagesplus(codes) : TAV_ERR_POINTER);
}

tagTAVERR OcrGetLanguagesplus(WCHAR* codes, int size) {
    return Recorded(codes ? ChrGetLanguagesplus(size, codes) : TAV_ERR_POINTER);
}

tagTAVERR OcrSetNumbersplus(const WCHAR* codes) { return Recorded(codes ? ChrSetEnabledplus(codes) : TAV_ERR_POINTER); }

tagTAVERR OcrGetNumbersplus(WCHAR* codes, int size) {
    return Recorded(codes ? ChrGetEnabledplus(size, codes) : TAV_ERR_POINTER);
}

// ---- Zoning and the choice of engines ----

tagTAVERR OcrSetDecompMethod(IMG_DECOMP method) { return Store(OcrData().decompMethod, method); }
tagTAVERR OcrGetDecompMethod(IMG_DECOMP* method) { return Give(method, OcrData().decompMethod); }

// The argument is unsigned while the setting and the getter are signed, hence the cast. The value
// belongs to the decomposition module, not to the manager's data.
tagTAVERR OcrSetForceSingleColumn(UINT force) {
    return Recorded(Store(Modules().decomposition.forceSingleColumn, static_cast<BOOL>(force)));
}
tagTAVERR OcrGetForceSingleColumn(int* force) {
    return Recorded(Give(force, Modules().decomposition.forceSingleColumn));
}

tagTAVERR OcrSetNongriddedTableParse(int parse) { return Store(OcrData().nonGriddedParse, parse); }
tagTAVERR OcrGetNongriddedTableParse(int* parse) { return Give(parse, OcrData().nonGriddedParse); }

tagTAVERR OcrSetDefaultOcr(tagFILLINGMETHOD method) { return Store(OcrData().defaultFillingMethod, method); }
tagTAVERR OcrGetDefaultOcr(tagFILLINGMETHOD* method) { return Give(method, OcrData().defaultFillingMethod); }

tagTAVERR OcrSetMethod(RMTRADEOFF tradeOff) { return Store(OcrData().tradeOff, tradeOff); }
tagTAVERR OcrGetMethod(RMTRADEOFF* tradeOff) { return Give(tradeOff, OcrData().tradeOff); }

tagTAVERR OcrSetAnyFontEngineMode(int mode) { return Store(OcrData().engineMode, mode); }
int OcrGetAnyFontEngineMode() { return OcrData().engineMode; }

// RunPasses looks at this value when it starts: with kNoTimeOut the passes run on the caller's
// thread, with another value on the worker.
tagTAVERR OcrSetRMTimeOut(int milliseconds) { return Store(OcrData().timeOutMs, milliseconds); }
tagTAVERR OcrGetRMTimeOut(int* milliseconds) { return Give(milliseconds, OcrData().timeOutMs); }

// Anything but 0 counts as true.
tagTAVERR OcrSetAtmSort(BOOL sort) { return Store(OcrData().sortsLetters, sort != 0); }

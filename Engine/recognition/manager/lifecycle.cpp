// Start-up, shut-down and reset of the recognition manager.
#include <tav/recognition_settings.h>
#include <tav/text_model.h>
#include <tav/text_output.h>
#include <tav/system_fonts.hpp>

#include <algorithm>

#include "layout/zones/zone_worker.h"
#include "platform/file.h"
#include "platform/trace.h"
#include "recognition/manager/ocr_data.h"
#include "recognition/modules/module_objects.h"
#include "recognition/plugins/registration.h"
#include "recognition/run/passes.h"
#include "recognition/settings/outputs.h"

using namespace tav;

namespace {

void Start(const char* heading, OModule& module) {
    Trace("%s", heading);
    module.Init();
}

// The flag is set before `Init` runs. Modules that go through `Start` directly keep the flag they
// were constructed with.
void StartResident(const char* heading, OModule& module) {
    module.resident = 1;
    Start(heading, module);
}

void StartEngines(TAV_RESOLVER resolver, WORD value) {
    ModuleObjects& all = Modules();
    // Both values have to be in place before the next call initialises Core.
    all.core.resolver = resolver;
    all.core.initValue = value;
    StartResident("\n\tCore... ", all.core);
    StartResident("\n\tKumbo... ", all.kumbo);
    StartResident("\n\tKelvex... ", all.kelvex);
    StartResident("\n\tPlinx... ", all.plinx);
    Start("\n\tDOT... ", all.dotMatrix);
    Start("\n\tBarCode...", all.barcode);
    Start("\n\tIcr... ", all.handprint);
    Start("\n\tIcr2... ", all.handprint2);
    Start("\tOMR... ", all.marks);
    Start("\n\tBRAIL... ", all.braille);
    Start("\n\tMARTIX... ", all.matrix);
    Start("\n\t2DBAR... ", all.barcodeKit);
    Start("\n\tPLUS... ", all.voter);
    Start("\n\tAsian... ", all.asian);
    RegisterPlugIns();
    constexpr int32_t kTwoEngines[] = {RM_KUMBO, RM_CORE};
    OcrSetVote(1, kTwoEngines, std::size(kTwoEngines));
}

// Overwrites the row after `Init`, so the outcome of `AtmInit` decides whether the text model
// counts as started. A failure leaves -1 there, which `IsModuleStarted` treats like 0.
void StartTextModel(TAV_MODULE_INFO& row) {
    Start("\n\tATM... ", Modules().text);
    const tagTAVERR result = AtmInit();
    if (result != TAV_OK) {
        row = {kModuleFailed, Recorded(result)};
        return;
    }
    row.version = AtmGetVer();
}

void StartTextOutput(TAV_MODULE_INFO& row) {
    Trace("\n\tTXT... ");
    // Text output needs the text model. Leaving early keeps the row at 0, not failed, so only the
    // text model's own row can bring about the warning of `OcrInit`.
    if (!IsModuleStarted(TAV_MODULE_TEXT_MODEL)) return;
    const tagTAVERR result = TxtInit(OcrProgress);
    // Running out of formats is no failure here: the module goes on and reports its version.
    if (result != TAV_OK && result != TAV_ERR_TXT_NO_MORE_FORMATS) {
        Trace("failed.\n");
        row = {kModuleFailed, Recorded(result)};
        return;
    }
    row.version = TxtGetVer();
    Trace("Ok. Version: %d\n", row.version);
}

// Text output stops before the text model that it was started upon. Zeroing a version makes
// `IsModuleStarted` false, so a second call does not stop the module again.
tagTAVERR QuitText(OCRGLOBALDATA& data) {
    FreeSysFontDataTables();
    tagTAVERR result = TAV_OK;
    if (IsModuleStarted(TAV_MODULE_TEXT_OUTPUT)) {
        result = TxtQuit();
        data.modules[TAV_MODULE_TEXT_OUTPUT].version = 0;
    }
    if (IsModuleStarted(TAV_MODULE_TEXT_MODEL)) {
        Modules().text.Release();
        result = TAV_OK;
        data.modules[TAV_MODULE_TEXT_MODEL].version = 0;
    }
    return result;
}

void StopWorkers() {
    QuitRecognitionWorker();
    ZoneThreadQuit();
}

// The workers stop first, since a running job could still use the letters and modules released
// below. Core, the first engine to start, is the last to go.
void QuitEngines(OCRGLOBALDATA& data) {
    StopWorkers();
    data.ocrPlugIns.clear();
    data.imagePlugIns.clear();
    data.letters = {};
    ModuleObjects& all = Modules();
    for (OModule* module :
         ModuleList{&all.asian, &all.voter, &all.barcodeKit, &all.matrix, &all.braille, &all.handprint, &all.handprint2,
                    &all.marks, &all.barcode, &all.dotMatrix, &all.plinx, &all.kelvex, &all.kumbo, &all.core}) {
        module->Release();
    }
}

}  // namespace

BOOL OcrDllMain(HDYNMODULE library, int reason) {
    // `OcrInit` carries this handle over when it replaces the record.
    if (reason == OCR_PROCESS_ATTACH) OcrData().library = library;
    if (reason == OCR_PROCESS_DETACH) OcrFreeEATMLetters();
    return 1;
}

// Levels build on each other: page decomposition starts at each of them, then spelling, the
// engines and finally text model and output are added. A level out of range counts as
// TAV_LEVEL_ALL.
tagTAVERR OcrInit(TAV_RESOLVER resolver, WORD value, int level) {
    if (level < TAV_LEVEL_DECOMPOSITION || level > TAV_LEVEL_ALL) level = TAV_LEVEL_ALL;
    OCRGLOBALDATA& data = OcrData();
    // Started again over a running manager, the state below would forget its loaded engines and its worker.
    if (data.initialised) OcrQuit(TAV_LEVEL_ALL);
    // Every field without a copy here falls back to its initial value. The engine mode must
    // survive because the choice of modules below asks `InAsianMode`. The assignment fills the
    // existing record, so references to it stay valid.
    OCRGLOBALDATA fresh;
    fresh.library = data.library;
    fresh.engineMode = data.engineMode;
    data = std::move(fresh);

    Trace("Init OCR Module, version: %d. Engines:\n", TAV_VERSION);
    Recorded(TAV_OK);
    data.modules[TAV_MODULE_MANAGER].version = TAV_VERSION;
    StartResident("\n\tPage Decomp... ", Modules().decomposition);
    if (level >= TAV_LEVEL_SPELLING) StartResident("\n\tSpell... ", Modules().spelling);
    if (level >= TAV_LEVEL_ENGINES) StartEngines(resolver, value);
    if (level == TAV_LEVEL_ALL && !InAsianMode()) {
        StartTextModel(data.modules[TAV_MODULE_TEXT_MODEL]);
        StartTextOutput(data.modules[TAV_MODULE_TEXT_OUTPUT]);
    }
    data.initialised = true;
    OcrDefaultSettings();

    // A failed module yields a warning only at the full level. The manager is initialised even
    // then, so `OcrQuit` is still due.
    if (level == TAV_LEVEL_ALL && std::ranges::count(data.modules, kModuleFailed, &TAV_MODULE_INFO::version) > 0) {
        api_trace(kTraceLeave, "return API_INIT_WARN;\n");
        return API_INIT_WARN;
    }
    api_trace(kTraceLeave, "OCRInit: TAV_OK;\n");
    return Recorded(TAV_OK);
}

// Takes down in the reverse order of the start: text, engines, spelling, decomposition. The checks
// for started modules let a full quit follow a start at a lower level.
tagTAVERR OcrQuit(int level) {
    Trace("Quit OCRMGR Module...");
    OCRGLOBALDATA& data = OcrData();
    if (!data.initialised) {
        Trace("No Init\n");
        return TAV_ERR_QUIT;
    }
    if (level < TAV_LEVEL_DECOMPOSITION) level = TAV_LEVEL_ALL;  // as OcrInit has taken it
    // Done at every level and before any module is released.
    RemoveTempTextModel();
    const tagTAVERR result = level >= TAV_LEVEL_ALL ? QuitText(data) : TAV_OK;
    if (level >= TAV_LEVEL_ENGINES) QuitEngines(data);
    if (level >= TAV_LEVEL_SPELLING && IsModuleStarted(TAV_MODULE_SPELLING)) {
        Modules().spelling.Release();
        data.modules[TAV_MODULE_SPELLING].version = 0;
    }
    Modules().decomposition.Release();
    data.initialised = false;
    return Recorded(result);
}

// Reloads the modules listed below without replacing the manager's record, so settings kept there
// survive, `zoneCut` excepted. The workers are stopped even if the manager is not initialised.
tagTAVERR OcrReset() {
    StopWorkers();  // first, so that no job runs in a module that is reloaded
    // The page pipeline zones the next page on another thread.
    const auto noZoning = HoldZoning();
    if (!OcrData().initialised) return TAV_OK;
    ModuleObjects& all = Modules();
    for (OModule* module :
         ModuleList{&all.core, &all.decomposition, &all.kumbo, &all.dotMatrix, &all.barcode, &all.marks, &all.handprint,
                    &all.handprint2, &all.braille, &all.matrix, &all.barcodeKit, &all.kelvex}) {
        module->Reload();
    }
    OcrData().zoneCut = 0;
    return TAV_OK;
}

int OcrGetVer() { return TAV_VERSION; }

tagTAVERR OcrGetModInfo(TAV_MODULE_INFO** table, int* count) {
    return Recorded(Give(table, OcrData().modules.data(), count, int{TAV_MODULE_COUNT}));
}

void tav::RemoveTempTextModel() {
    // The name is cleared before the file is deleted, so a repeated call finds nothing to do.
    const std::string path = std::exchange(OcrData().tempTextModelFile, {});
    if (!path.empty()) RemoveFile(path);
}

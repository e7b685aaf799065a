/*
 * Lets three parts of the library be started and stopped through OModule. Each passes a null entry
 * table, so no file is loaded and the overrides call linked functions directly. OVoter also checks
 * that other modules have started before it starts itself.
 */
#include "recognition/modules/families.h"

#include <tav/inert.h>
#include <tav/text_model.h>
#include <tav/vote.h>

#include <tav/decomposition.hpp>

#include "recognition/manager/ocr_data.h"

namespace tav {

ODecomp::ODecomp()
    : OModule({.fileName = "API.DLL",
               .row = TAV_MODULE_ZONING,
               .methods = {FM_NONE},
               .parametersKey = kKeyDecompositionParams},
              nullptr) {}

tagTAVERR ODecomp::Start() {
    if (const tagTAVERR result = DecompInit()) return result;
    // Runs at every start, so a restart sets forceSingleColumn back to 0.
    DefaultSettings();
    return TAV_OK;
}

int ODecomp::Version() {
    int version = 0;
    DecompGetVer(&version);
    return version;
}

void ODecomp::Quit() { DecompQuit(); }

OAtmTxt::OAtmTxt()
    : OModule({.fileName = "ATMTXT.DLL",
               .methods = {FM_NONE},
               .parametersKey = kKeyTextParams,
               .frame = SectionFrame::HeaderOnly,
               .resident = true},
              nullptr) {}

void OAtmTxt::Quit() { AtmQuit(); }

OVoter::OVoter()
    : OModule({.fileName = "voter.dll",
               .row = TAV_MODULE_VOTE_2,
               .methods = {FM_MACHINE_PRINT},
               .parametersKey = kKeyVoteParams,
               .frame = SectionFrame::TrailerOnly,
               .resident = true},
              nullptr) {}

tagTAVERR OVoter::Use() {
    // Both engines must have started earlier. Otherwise the vote is not started, and the failure
    // is entered in its row.
    if (!IsModuleStarted(TAV_MODULE_KUMBO) || !IsModuleStarted(TAV_MODULE_CORE)) {
        return Report(kModuleFailed, TAV_ERR_INIT);
    }
    const tagTAVERR result = OModule::Use();
    // The row TAV_MODULE_VOTE_3 gets its version only if Kelvex has started too.
    if (result == TAV_OK && IsModuleStarted(TAV_MODULE_KELVEX)) {
        OcrData().modules[TAV_MODULE_VOTE_3].version = TAV_VERSION;
    }
    return result;
}

tagTAVERR OVoter::Start() { return _VoteInit(); }

void OVoter::Quit() { _VoteQuit(); }

}  // namespace tav

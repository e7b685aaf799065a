// OBrail: the Braille engine.
#pragma once

#include "recognition/modules/module_object.h"

namespace tav {

// Connects the Braille engine to the shared module code, which is told the file, method and
// settings key in the constructor.
class OBrail : public OModule {
public:
    OBrail()
        : OModule({.fileName = "BRAIL.DLL",
                   .row = TAV_MODULE_BRAILLE,
                   .methods = {FM_BRAILLE},
                   .parametersKey = kKeyBrailleParams,
                   .frame = SectionFrame::HeaderOnly},
                  &api_) {}

private:
    struct Entries : EntryTable {
        TAV_ENTRY(BrailRecognize);
        TAV_ENTRY(BrailSetCallback);
        TAV_ENTRY(BrailInit);
        TAV_ENTRY(BrailQuit);
        TAV_ENTRY(GetBRAILVersion);
        TAV_ENTRY(BrailSetParams);
    };

    tagTAVERR Start() override { return api_.BrailInit(); }
    int Version() override { return api_.GetBRAILVersion(); }
    void Quit() override { api_.BrailQuit(); }
    // No Recognize is overridden here; this pair gives the base class the callback setter and the
    // reading function. The entries are read at each call, so the pair reflects what is loaded
    // then.
    RecognitionEntries Engine() const override { return {api_.BrailSetCallback, api_.BrailRecognize}; }

    Entries api_;
};

}  // namespace tav

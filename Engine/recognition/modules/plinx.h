// OPlinx: the zoning module. It has no start, no quit and no row in the module table, and may lack any entry.
#pragma once

#include "platform/trace.h"
#include "recognition/modules/module_object.h"

namespace tav {

struct PlinxEntries : EntryTable {
    PlinxEntries() : EntryTable(Entry::kOptional) {}

    TAV_ENTRY(LocatePlinxZones);
    TAV_ENTRY(LocatePlinxZonesReset);
    TAV_ENTRY(RecognizePage);
    TAV_ENTRY(InitRecognition);
    TAV_ENTRY(ShutdownRecognition);
};

class OPlinx : public OModule {
public:
    OPlinx()
        : OModule({.fileName = "xocr.dll", .methods = {FM_MACHINE_PRINT}, .parametersKey = kKeyKumboParams}, &api) {}

    tagTAVERR Use() override {
        TraceDetail("OPlinx::Use\n");
        return OModule::Use();
    }

    bool CanRecognize() const { return api.InitRecognition && api.RecognizePage && api.ShutdownRecognition; }

    PlinxEntries api;

private:
    tagTAVERR LoadFile(HDYNMODULE& handle) override {
        TraceDetail("    OPlinx::Use load");
        if (const tagTAVERR result = OModule::LoadFile(handle)) return result;
        TraceDetail(" OK\n");
        return TAV_OK;
    }
};

}  // namespace tav

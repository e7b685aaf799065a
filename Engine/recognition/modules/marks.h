// OOmr: the engine that tells ticked boxes from empty ones.
#pragma once

#include "recognition/modules/module_object.h"

namespace tav {

// The members below are the settings in use; the engine learns of a change at the next Recognize.
class OOmr : public OModule {
public:
    OOmr();

    tagTAVERR Recognize(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver) override;
    void DefaultSettings() override;

    BOOL fill = 0;
    OMR_FRAME frame = OMR_FRAME_AUTO;
    int sensitivity = OMR_SENSE_NORMAL;

private:
    // Every entry is required: if one is missing, none stays bound and the engine is not started.
    struct Entries : EntryTable {
        TAV_ENTRY(GetOMRVersion);
        TAV_ENTRY(OmrInit);
        TAV_ENTRY(OmrQuit);
        TAV_ENTRY(OmrRecognize);
        TAV_ENTRY(OmrSetCallback);
        TAV_ENTRY(OmrSetCorrection);
        TAV_ENTRY(OmrSetFrame);
        TAV_ENTRY(OmrSetSensit);
    };

    tagTAVERR Start() override { return api_.OmrInit(); }
    int Version() override { return api_.GetOMRVersion(); }
    // The engine is not asked for its defaults; the fixed ones are set at the first start, and a
    // later reload keeps the client's values.
    void ReadEngineDefaults() override { DefaultSettings(); }
    void Quit() override { api_.OmrQuit(); }
    RecognitionEntries Engine() const override { return {api_.OmrSetCallback, api_.OmrRecognize}; }
    void VisitSettings(SettingsVisitor& visitor) override;

    Entries api_;
};

}  // namespace tav

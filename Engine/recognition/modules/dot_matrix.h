// ODot: the engine for the print of 9-pin printers.
#pragma once

#include "recognition/letters/letter_buffer.h"
#include "recognition/modules/module_object.h"

namespace tav {

struct DotEntries : EntryTable {
    TAV_ENTRY(DotInit);
    TAV_ENTRY(DotQuit);
    TAV_ENTRY(DotSetCallback);
    TAV_ENTRY(DotSetHCHK);
    TAV_ENTRY(DotRecognize);
    TAV_ENTRY(DotGetVer);
    TAV_ENTRY(DotGetRecQuality);
};

class ODot : public OModule {
public:
    ODot();

    /// Votes the engine's reading with those of Kumbo and Core.
    tagTAVERR Recognize(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver) override;
    /// The engine's own reading, which also sets `quality`.
    tagTAVERR RecognizeAlone(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver);

    DotEntries api;
    BYTE quality = 0;
    /// The letters of whichever engine runs in the vote.
    LetterBuffer collected;

private:
    tagTAVERR Start() override { return api.DotInit(); }
    int Version() override { return api.DotGetVer(); }
    void Quit() override { api.DotQuit(); }
    RecognitionEntries Engine() const override { return {api.DotSetCallback, api.DotRecognize}; }
};

}  // namespace tav

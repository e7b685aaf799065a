// OKelvx: the third engine for machine print.
#pragma once

#include "recognition/modules/module_object.h"

namespace tav {

class OKelvx : public OModule {
public:
    OKelvx();

    tagTAVERR Use() override;
    void DefaultSettings() override { dotMatrix = 0; }

    /// `mode` is a KELVEX_MODE_ value. A fault gives TAV_ERR_EXCEPTION, a failed allocation
    /// TAV_ERR_MEMORY, and either reloads the module.
    tagTAVERR RecognizeZones(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver,
                             int mode = KELVEX_MODE_ALONE);

    /// Tells the engine of dot-matrix print on the next page, also when no zone says so.
    BYTE dotMatrix = 0;

private:
    struct Entries : EntryTable {
        TAV_ENTRY(KelvxInit);
        TAV_ENTRY(KelvxQuit);
        TAV_ENTRY(KelvxRec);
    };

    tagTAVERR Start() override { return api_.KelvxInit(); }
    void Quit() override { api_.KelvxQuit(); }

    Entries api_;
};

}  // namespace tav

// OKumbo: the second engine for machine print. It takes one filling method and one filter at a time.
#pragma once

#include "recognition/modules/module_object.h"

namespace tav {

class OKumbo : public OModule {
public:
    OKumbo();

    /// Reads the zones of RM_KUMBO, group by group, and returns the first failure. It has no guard against faults.
    /// Every call of the engine gets `semaphore`; there is no call when no zone is Kumbo's.
    tagTAVERR RecognizeZones(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver,
                             TAV_SEMAPHORE* semaphore = nullptr);

    /// Whether the zones of RM_KUMBO form more than one group.
    static bool TakesSeveralCalls(const CImage& image);

    BYTE mode = KUMBO_MODE_PLAIN;
    /// Set when a page took several calls, so that its letters are not in reading order.
    bool grouped = false;

private:
    struct Entries : EntryTable {
        TAV_ENTRY(mKumboInit);
        TAV_ENTRY(mKumboRec);
        TAV_ENTRY(mKumboQuit);
    };

    tagTAVERR Start() override { return api_.mKumboInit(); }
    void Quit() override { api_.mKumboQuit(); }

    Entries api_;
};

}  // namespace tav

// O2DBar: the 2-D barcode kit. The kit knows nothing of pages and letters, so the object hands it each zone as a file
// and makes letters of the data that it reads.
#pragma once

#include "recognition/modules/module_object.h"

namespace tav {

class OBar;
class OCore;

struct BarcodeKitEntries : EntryTable {
    TAV_ENTRY(FcsApiOpen);
    TAV_ENTRY(FcsApiClose);
    TAV_ENTRY(FcsCreateWorkImage);
    TAV_ENTRY(FcsFreeImage);
    TAV_ENTRY(FcsLoadImage);
    TAV_ENTRY(FcsReadBarCodes);
    TAV_ENTRY(FcsGetBarCodeData);
    TAV_ENTRY(FcsSelectBarCodeTypes);
    TAV_ENTRY(FcsSetBarCodeMetrics);
    TAV_ENTRY(FcsSetBarCodeSearchOrder);
};

class O2DBar : public OModule {
public:
    /// The enabled types and the last type are those of `barcodes`; `core` knows whether the page was faxed.
    O2DBar(OBar& barcodes, const OCore& core);

    tagTAVERR Use() override;
    /// It has no guard against faults.
    tagTAVERR Recognize(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver) override;

private:
    class ZoneReading;

    tagTAVERR Start() override;
    int Version() override;
    void Quit() override { api_.FcsApiClose(); }

    BarcodeKitEntries api_;
    OBar& barcodes_;
    const OCore& core_;
};

}  // namespace tav

// OMatrix: the engine that matches fixed fonts, such as OCR-A and the digits on cheques.
#pragma once

#include "recognition/letters/collection.h"
#include "recognition/manager/ocr_data.h"
#include "recognition/modules/module_object.h"

namespace tav {

// Adds two steps to the common reading: the check handle is passed on, and the image is marked
// while the engine runs.
class OMatrix : public OModule {
public:
    // The order of the methods matters: OModule::Recognize reports the first one, FM_OCRA, as the
    // running method, whichever the zones use.
    OMatrix()
        : OModule({.fileName = "MATRIX.DLL",
                   .row = TAV_MODULE_MATRIX,
                   .methods = {FM_OCRA, FM_OCRB, FM_MICR, FM_MATRIX_FONT_1, FM_MATRIX_FONT_2},
                   .parametersKey = kKeyMatrixParams,
                   .frame = SectionFrame::HeaderOnly},
                  &api_) {}

    tagTAVERR Recognize(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver) override {
        if (!IsReady()) return NotReady();
        api_.MatrSetHCHK(OcrData().checkHandle);
        // The marking needs a name so that it lasts until the reading below has returned; an
        // unnamed object would be gone before the engine starts.
        const CharSetMarking marking(image);
        return OModule::Recognize(image, statistics, deliver);
    }

private:
    // One missing entry leaves all of them unbound, so no call goes to a half-bound engine.
    struct Entries : EntryTable {
        TAV_ENTRY(MatrInit);
        TAV_ENTRY(MatrQuit);
        TAV_ENTRY(MatrRecognize);
        TAV_ENTRY(MatrGetVer);
        TAV_ENTRY(MatrSetCallback);
        TAV_ENTRY(MatrSetParams);
        TAV_ENTRY(MatrSetHCHK);
    };

    tagTAVERR Start() override { return api_.MatrInit(); }
    int Version() override { return api_.MatrGetVer(); }
    void Quit() override { api_.MatrQuit(); }
    RecognitionEntries Engine() const override { return {api_.MatrSetCallback, api_.MatrRecognize}; }

    Entries api_;
};

}  // namespace tav

/*
 * Runs the engine in two ways: Recognize hands the page to DotMatrixVote, and RecognizeAlone takes
 * this engine's reading through the base class.
 */
#include "recognition/modules/dot_matrix.h"

#include "recognition/manager/ocr_data.h"
#include "recognition/routes/routes.h"

namespace tav {

ODot::ODot()
    : OModule({.fileName = "DOT.DLL",
               .row = TAV_MODULE_DOT_MATRIX,
               .methods = {FM_DOT_MATRIX_9},
               .parametersKey = kKeyDotMatrixParams,
               .frame = SectionFrame::HeaderOnly},
              &api) {}

tagTAVERR ODot::Recognize(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver) {
    if (!IsReady()) return NotReady();
    return DotMatrixVote(image, statistics, deliver);
}

tagTAVERR ODot::RecognizeAlone(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver) {
    if (!IsReady()) return TAV_ERR_NOT_AVAILABLE;
    api.DotSetHCHK(OcrData().checkHandle);
    // The call names the base class, since a virtual call to Recognize would start the vote
    // instead of this engine's own reading.
    const tagTAVERR result = OModule::Recognize(image, statistics, deliver);
    if (IsReady()) api.DotGetRecQuality(&quality);  // a fault may have unloaded it
    return result;
}

}  // namespace tav

// The kernel's calls that only hand over to another part.
#include <tav/kernel.h>

#include "platform/trace.h"

using namespace tav;

tagTAVERR TavSetRMResident(int module, int resident) {
    Trace("TavSetRMResident(%d, %d)\n", module, resident);
    return TAV_ERR_NOT_AVAILABLE;  // TODO(OcrSetRMResident)
}

tagTAVERR TavGetRMResident(int module, [[maybe_unused]] int* resident) {
    Trace("TavGetRMResident(%d)\n", module);
    return TAV_ERR_NOT_AVAILABLE;  // TODO(OcrGetRMResident)
}

tagTAVERR TavSetIcr2LoadKnowledgeBaseParam([[maybe_unused]] int parameter) {
    return TAV_ERR_NOT_AVAILABLE;  // TODO(OcrSetICR2KBParam)
}

tagTAVERR TavSetOcrPriority([[maybe_unused]] int first, [[maybe_unused]] int second) {
    // TODO(SetKumboPriority)
    return TAV_OK;
}

tagTAVERR TavImgAutoZonePosition([[maybe_unused]] HIMG image) {
    return TAV_ERR_NOT_AVAILABLE;  // TODO(ImgAutoZonePosition)
}

// The kernel's calls that only hand over to another part.
#include <tav/kernel.h>
#include <tav/page_tools.h>
#include <tav/recognition.h>
#include <tav/recognition_settings.h>

#include "platform/trace.h"

using namespace tav;

tagTAVERR TavSetRMResident(int module, int resident) {
    Trace("TavSetRMResident(%d, %d)\n", module, resident);
    // The result is returned as it comes and is not traced.
    return OcrSetRMResident(module, resident);
}

tagTAVERR TavGetRMResident(int module, int* resident) {
    Trace("TavGetRMResident(%d)\n", module);
    return OcrGetRMResident(module, resident);
}

tagTAVERR TavSetIcr2LoadKnowledgeBaseParam(int parameter) { return OcrSetICR2KBParam(parameter); }

tagTAVERR TavSetOcrPriority(int first, int second) {
    SetKumboPriority(first, second);
    // Nothing is taken back from this call, so the client gets TAV_OK whatever the two values are.
    return TAV_OK;
}

tagTAVERR TavImgAutoZonePosition(HIMG image) { return ImgAutoZonePosition(image); }

// A zoning module that goes wrong as the left edge of the rectangle tells it to. Without a rectangle it works.
#include "zoning.h"

#include <tav/engine_module.h>

#include <chrono>
#include <stdexcept>
#include <tav/image.hpp>
#include <thread>

using namespace tav::test;

tagTAVERR LocatePlinxZones(HIMG handle, int, int, int, const RECT* rect, DWORD, LPCALLBACKFN progress) {
    switch (rect ? rect->left : kZoningWorks) {
        case kZoningFails:
            return TAV_ERR_MEMORY;
        case kZoningThrows:
            throw std::runtime_error("zoning");
        case kZoningStalls:
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            tagPROGRESSMONITOR report{};
            return progress(&report);
    }
    tagZONE zone{};
    zone.rect = kZoneOfDouble;
    zone.type = ZONE_TYPE_TEXT;
    CImage::CheckHandle(handle)->InsertZone(0, &zone);
    return TAV_OK;
}

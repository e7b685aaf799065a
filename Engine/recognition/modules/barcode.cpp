/*
 * Runs two barcode engines as one module, so that a page is read first by the main engine and then
 * by the companion, both delivering letters through the same callback. Loading and release are
 * paired as well, while the enabled types and the last type come from the main object alone.
 */
#include "recognition/modules/barcode.h"

#include <tav/image.hpp>

#include "platform/trace.h"
#include "recognition/run/stopwatch.h"

namespace tav {
namespace {

// DefaultSettings clears the whole table before it sets these, so a type that is not listed ends
// up off.
constexpr BAR_TYPE kDefaultTypes[] = {BAR_EAN, BAR_ITF, BAR_CODE39, BAR_CODE128, BAR_CODABAR};

}  // namespace

OBar::Companion::Companion()
    : OModule({.fileName = "BAR2D.DLL",
               .methods = {FM_BARCODE},
               .parametersKey = kKeyBarcodeParams,
               .failsWithoutEntry = true},
              &api) {}

tagTAVERR OBar::Companion::Start() {
    TraceDetail("2DBar Init...");
    if (const tagTAVERR result = api.Bar2dInit()) {
        TraceDetail("rc: %d\n", result);
        return result;
    }
    TraceDetail("Ok\n");
    return TAV_OK;
}

OBar::OBar()
    : OModule({.fileName = "BAR.DLL",
               .row = TAV_MODULE_BARCODE,
               .methods = {FM_BARCODE},
               .parametersKey = kKeyBarcodeParams,
               .failsWithoutEntry = true},
              &api_) {}

tagTAVERR OBar::Use() {
    if (IsLoaded()) return TAV_OK;
    const tagTAVERR result = OModule::Use();
    // The companion's own result is dropped, so a missing BAR2D.DLL does not fail the barcode
    // module.
    if (result != TAV_ERR_MODULE_LOAD) companion_.Use();
    return result;
}

void OBar::Release() {
    OModule::Release();
    companion_.Release();
}

tagTAVERR OBar::Recognize(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver) {
    if (!IsReady()) return NotReady();
    api_.BarSetEnabled(enabled.data());
    const Stopwatch stopwatch;
    api_.BarSetCallback(progress);
    tagTAVERR result = Enter([&] { return api_.BarRecognize(image.Handle(), &statistics, deliver); });
    // A cancel in the first engine ends the page here; the companion would otherwise start afresh
    // on it.
    if (companion_.IsReady() && result != TAV_ERR_CANCELLED) {
        companion_.api.Bar2dSetCallback(progress);
        result = companion_.Enter([&] { return companion_.api.Bar2dRecognize(image.Handle(), &statistics, deliver); });
    }
    statistics.engineTime += stopwatch.Milliseconds();
    api_.BarGetLastType(&lastType);
    return result;
}

void OBar::DefaultSettings() {
    enabled = {};
    for (const BAR_TYPE type : kDefaultTypes) enabled[type] = 1;
}

void OBar::VisitSettings(SettingsVisitor& visitor) {
    // The n-th key belongs to the BAR_TYPE of value n, so keys and types must keep the same order.
    for (int type = 0; type <= kKeyLastBarType - kKeyFirstBarType; ++type) {
        visitor.Flag(KeyAfter(kKeyFirstBarType, type), enabled[type]);
    }
}

}  // namespace tav

// The image family itself: its start and end, its per-thread state, and its own names for the image settings.
#include <tav/kernel.h>

#include <tav/image.hpp>

#include "image/raster/depth_lines.h"
#include "platform/trace.h"
#include "preprocess/settings/image_settings.h"
#include "preprocess/skew/test_recognizer.h"

using namespace tav;

namespace {

constexpr int kComplete = 100;

// Each thread has its own state, so callbacks, error codes and deskew options set on one thread do
// not reach another.
IMGTHREADDATA& State() { return *TavGetImgTLS(); }

// Takes any value without a check and cannot fail; the result only lets the setters below be
// single expressions.
tagTAVERR Store(int32_t& setting, int value) {
    setting = value;
    return TAV_OK;
}

template <typename T>
tagTAVERR Fetch(T* out, T setting) {
    if (!out) return TAV_ERR_POINTER;
    *out = setting;
    return TAV_OK;
}

}  // namespace

// ---- Start and end ----

tagTAVERR ImgInit() {
    api_trace_set_module_file("TAVIMG.!");
    // Resets the state of the calling thread only.
    ImgSetDefault();
    CImage::Init();
    ImgFreeSettingsBuffer();
    UnloadTestRecognizer();
    return TAV_OK;
}

tagTAVERR ImgQuit() {
    ImgFreeSettingsBuffer();
    CImage::Quit();
    UnloadTestRecognizer();
    return TAV_OK;
}

tagTAVERR ImgSetDefault() {
    TavSetError(TAV_OK, 0, "");
    // Assigns only the ImageOptions part of the settings. Members that the settings object has
    // beyond that base keep their values.
    static_cast<ImageOptions&>(ThreadImageSettings()) = {};
    ImgInitTls(&State());
    return TAV_OK;
}

void ImgInitTls(IMGTHREADDATA* data) {
    // Saved across the reset because ImgCallback() compares with it to hold back a second report
    // of 100 percent.
    const int lastPercent = data->lastPercent;
    *data = kInitialImageThreadData;
    data->lastPercent = lastPercent;
}

// The type is named because it could otherwise be deduced differently from the pointer and from
// the constant.
tagTAVERR ImgGetVer(int* version) { return Fetch<int>(version, TAV_VERSION); }

int ImgGetLineAlignment() { return State().lineAlignment; }

void ImgGetGrayWeights(int* red, int* green, int* blue) {
    *red = kRedWeight;
    *green = kGreenWeight;
    *blue = kBlueWeight;
}

// ---- The error code ----

tagTAVERR GetImgErrorCode() { return State().errorCode; }

// Sets the thread's code and returns 1 for success, 0 otherwise, so that a function with a truth
// value can return it directly. TAV_OK and TAV_ERR_IMG_NO_MORE leave the toolkit's last error as
// it was, since running out of images is no fault to report.
int SetImgErrorCode(tagTAVERR code) {
    State().errorCode = code;
    if (code != TAV_OK && code != TAV_ERR_IMG_NO_MORE) {
        TavSetError(code, 0, nullptr);
        Trace("IMG error code = 0x%x\n", code);
    }
    return code == TAV_OK;
}

/// A success clears the toolkit's last error too, since the file has been dealt with.
int SetImgErrorCode(tagTAVERR code, const char* fileName) {
    State().errorCode = code;
    TavSetError(code, 0, fileName);
    Trace("IMG error code = 0x%x, file: %s\n", code, api_trace_str(fileName));
    return code == TAV_OK;
}

// Works the other way round from the overloads above: it takes the toolkit's last error over as
// the thread's image error. The null arguments ask for the code alone.
int SetImgErrorCode() {
    State().errorCode = TavGetLastError(nullptr, nullptr, 0);
    return State().errorCode == TAV_OK;
}

// For functions that return the code itself, where SetImgErrorCode() would give them a truth
// value.
tagTAVERR ImgSetErrorReturn(tagTAVERR code) {
    SetImgErrorCode(code);
    return code;
}

// ---- Progress ----

tagTAVERR ImgSetCallback(LPCALLBACKFN callback) {
    // Has to come first, as it clears both callbacks. A leftover second callback would otherwise
    // win, because ImgCallback() and PreprocCallback() prefer it.
    ImgSetCallback2(nullptr, nullptr);
    State().callback = callback;
    return TAV_OK;
}

tagTAVERR ImgSetCallback2(LPCALLBACKFN2 callback, void* context) {
    // At most one of the two kinds is set at a time, so the newer registration replaces the older,
    // whichever kind it was.
    State().callback = nullptr;
    State().callback2 = callback;
    State().callbackContext = context;
    return TAV_OK;
}

tagTAVERR ImgCallback(int percent, tagPROCESSID process) {
    IMGTHREADDATA& state = State();
    // Nested operations can each announce their end. Of the reports 50, 100, 100 the last is
    // dropped; once a lower figure has come in, 100 is passed on again.
    if (percent == kComplete && state.lastPercent == kComplete) return TAV_OK;
    // Recorded even when no callback is set, so a callback registered after a final 100 does not
    // get another 100 straight away.
    state.lastPercent = percent;
    tagPROGRESSMONITOR progress = {process, percent, {}};
    if (state.callback2) return state.callback2(&progress, state.callbackContext);
    return state.callback ? state.callback(&progress) : TAV_OK;
}

// ---- Fine control of deskewing ----

tagTAVERR ImgSetReconstAngle(int angle) { return Store(State().reconstAngle, angle); }
tagTAVERR ImgGetReconstAngle(int* angle) { return Fetch(angle, State().reconstAngle); }
tagTAVERR ImgSetInterpolation(BOOL interpolate) { return Store(State().interpolation, interpolate); }
tagTAVERR ImgGetInterpolation(BOOL* interpolate) { return Fetch(interpolate, State().interpolation); }
tagTAVERR ImgSetDeskewPaddingValue(int value) { return Store(State().deskewPadding, value); }
tagTAVERR ImgGetDeskewPaddingValue(int* value) { return Fetch(value, State().deskewPadding); }

// The default marker stands for the image's own padding value, so it is resolved for each image
// and not when the setting is made.
DWORD ImgGetDeskewPadding(const CImage* image) {
    return State().deskewPadding == IMG_DESKEW_PADDING_DEFAULT ? image->GetPaddingValue() : State().deskewPadding;
}

// ---- The settings of the toolkit ----

tagTAVERR ImgSetImagesource(IMG_SOURCE source) { return TavSetImgSource(source); }
// The functions from here to ImgGetStretchMode() only pass their arguments on. Checks and error
// codes come from the toolkit function behind each.
tagTAVERR ImgGetImagesource(IMG_SOURCE* source) { return TavGetImgSource(source); }
tagTAVERR ImgSetMemory(BYTE* bits, const IMG_INFO* info) { return TavSetImgMemory(bits, info); }
tagTAVERR ImgGetMemory(BYTE** bits, IMG_INFO* info) { return TavGetImgMemory2(bits, info); }
tagTAVERR ImgSetThresholding(IMG_CONVERSION conversion) { return TavSetImgConvMode(conversion); }
tagTAVERR ImgGetThresholding(IMG_CONVERSION* conversion) { return TavGetImgConvMode(conversion); }
// A different setting from ImgSetThresholding(), although both take an IMG_CONVERSION: that one
// sets the conversion mode, this one the binarization mode.
tagTAVERR ImgSetBinMethode(IMG_CONVERSION conversion) { return TavSetImgBinarizationMode(conversion); }
tagTAVERR ImgGetBinMethode(IMG_CONVERSION* conversion) { return TavGetImgBinarizationMode(conversion); }
tagTAVERR ImgSetBrightness(int brightness) { return TavSetImgBrightness(brightness); }
tagTAVERR ImgGetBrightness(int* brightness) { return TavGetImgBrightness(brightness); }
tagTAVERR ImgSetThreshold(int threshold) { return TavSetImgThreshold(threshold); }
tagTAVERR ImgGetThreshold(int* threshold) { return TavGetImgThreshold(threshold); }
tagTAVERR ImgSetResolEnhancement(IMG_RESENH enhancement) { return TavSetImgResolEnhancement(enhancement); }
tagTAVERR ImgGetResolEnhancement(IMG_RESENH* enhancement) { return TavGetImgResolEnhancement(enhancement); }
tagTAVERR ImgSetInvert(IMG_INVERT invert) { return TavSetImgInvert(invert); }
tagTAVERR ImgGetInvert(IMG_INVERT* invert) { return TavGetImgInvert(invert); }
tagTAVERR ImgSetDeskew(IMG_DESKEW deskew) { return TavSetImgDeskew(deskew); }
tagTAVERR ImgGetDeskew(IMG_DESKEW* deskew) { return TavGetImgDeskew(deskew); }
tagTAVERR ImgSetSlope(int slope) { return TavSetImgSlope(slope); }
tagTAVERR ImgGetSlope(int* slope) { return TavGetImgSlope(slope); }
tagTAVERR ImgSetRotation(IMG_ROTATE rotation) { return TavSetImgRotation(rotation); }
tagTAVERR ImgGetRotation(IMG_ROTATE* rotation) { return TavGetImgRotation(rotation); }
tagTAVERR ImgSetDespeckle(BOOL despeckle) { return TavSetImgDespeckleMode(despeckle); }
tagTAVERR ImgGetDespeckle(BOOL* despeckle) { return TavGetImgDespeckleMode(despeckle); }
tagTAVERR ImgSetStretchMode(IMG_STRETCHMODE mode) { return TavSetImgStretchMode(mode); }
tagTAVERR ImgGetStretchMode(IMG_STRETCHMODE* mode) { return TavGetImgStretchMode(mode); }

tagTAVERR ImgSetLineOrder(IMG_LINEORDER lineOrder) {
    // The toolkit sets all three parts of the format in one call, so the two that are not meant to
    // change are passed with their present values. Calls to the three setters therefore add up in
    // any order.
    return TavSetImgFormat(lineOrder, ThreadImageSettings().linePadding, ThreadImageSettings().rgbOrder);
}

tagTAVERR ImgSetLinePadding(IMG_PADDING padding) {
    return TavSetImgFormat(ThreadImageSettings().lineOrder, padding, ThreadImageSettings().rgbOrder);
}

tagTAVERR ImgSetRGBOrder(IMG_RGBORDER rgbOrder) {
    return TavSetImgFormat(ThreadImageSettings().lineOrder, ThreadImageSettings().linePadding, rgbOrder);
}

// Read straight from the thread's settings, so the only error these three getters return is
// TAV_ERR_POINTER for a null pointer.
tagTAVERR ImgGetLineOrder(IMG_LINEORDER* lineOrder) { return Fetch(lineOrder, ThreadImageSettings().lineOrder); }
tagTAVERR ImgGetLinePadding(IMG_PADDING* padding) { return Fetch(padding, ThreadImageSettings().linePadding); }
tagTAVERR ImgGetRGBOrder(IMG_RGBORDER* rgbOrder) { return Fetch(rgbOrder, ThreadImageSettings().rgbOrder); }

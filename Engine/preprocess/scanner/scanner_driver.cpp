#include "preprocess/scanner/scanner_driver.h"

#include <utility>

#include "platform/module.h"

namespace tav {
namespace {

constexpr int kModuleTextSize = 255;
constexpr std::string_view kDetailMark = " \n ";

std::string MessageOf(int code) {
    switch (code) {
        case KEV_ERR_NO_SCANNER:
            return "No scanner was found";
        case KEV_ERR_MEMORY:
            return "Not enough memory to scan";
        case KEV_ERR_UNSUPPORTED:
            return "The scanner does not support this setting";
        case KEV_ERR_DEVICE:
            return "The scanner has failed";
        case KEV_ERR_RECEIVER:
            return "The scanned page could not be taken over";
        case KEV_ERR_BUSY:
            return "The scanner is busy";
        case KEV_ERR_JAMMED:
            return "The document feeder is jammed";
        case KEV_ERR_COVER_OPEN:
            return "The scanner's cover is open";
        case KEV_ERR_NO_PAPER:
            return "The document feeder is empty";
        case KEV_ERR_CANCELLED:
            return "Scanning was cancelled";
        default:
            return "Scanner error " + std::to_string(code);
    }
}

}  // namespace

ScannerModule& Kev() {
    static ScannerModule module = {};
    return module;
}

bool LoadScannerModule() {
    HDYNMODULE& module = ProcessData().scannerDriver.module;
    if (TavLoadInternalModule(kScannerModuleName, &module) != TAV_OK) {
        module = 0;
        return false;
    }
    ScannerModule& kev = Kev();
    const tagTAVERR bound = BindEntries(module, {{"KevInit", &kev.init},
                                                 {"KevLoadScannerSpecs", &kev.loadScannerSpecs},
                                                 {"KevCreateScanSpec", &kev.createScanSpec},
                                                 {"KevSetScanParam", &kev.setParam},
                                                 {"KevGetScanParam", &kev.getParam},
                                                 {"KevSetScanParamString", &kev.setParamString},
                                                 {"KevGetStatusText", &kev.getStatusText},
                                                 {"KevGetScannerInfoString", &kev.getInfoString},
                                                 {"KevGetScannerInfo", &kev.getInfo},
                                                 {"KevGetScanCapability", &kev.getCapability},
                                                 {"KevDeleteScanSpec", &kev.deleteScanSpec},
                                                 {"KevDeleteScannerSpec", &kev.deleteScannerSpec},
                                                 {"KevQuit", &kev.quit},
                                                 {"KevScanImage", &kev.scanImage},
                                                 {"KevGetStandardPaperSize", &kev.getStandardPaperSize},
                                                 {"KevCheckScannerInterface", &kev.checkInterface},
                                                 {"KevCheckScannerReady", &kev.checkReady}});
    if (bound != TAV_OK) UnloadScannerModule();
    return bound == TAV_OK;
}

tagTAVERR UnloadScannerModule() {
    const HDYNMODULE module = std::exchange(ProcessData().scannerDriver.module, 0);
    Kev() = {};
    return module ? TavFreeModule(module) : TAV_ERR_MODULE_NOT_LOADED;
}

std::string ModuleTextOf(KEV_STATUS status) {
    char text[kModuleTextSize + 1] = {};
    KEV_STATUS ignored;
    Kev().getStatusText(KEV_CURRENT_SCANNER, status.code, status.extra, text, kModuleTextSize, &ignored);
    return text;
}

tagTAVERR StatusToError(KEV_STATUS status) {
    if (IsSuccess(status)) return TAV_OK;
    std::string text = MessageOf(status.code);
    const std::string moduleText = ModuleTextOf(status);
    if (const std::size_t mark = moduleText.find(kDetailMark); mark != std::string::npos)
        text += " / " + moduleText.substr(mark + kDetailMark.size());
    return TavSetError(static_cast<tagTAVERR>(status.code), status.code, text.c_str());
}

bool ScannerCalls::Note(KEV_STATUS status) {
    if (IsSuccess(failure_) && !IsSuccess(status)) failure_ = status;
    return IsSuccess(status);
}

bool ScannerCalls::Set(KEV_PARAM parameter, int value) {
    if (value == ScannerSettings::kAutoBrightness) value = KEV_AUTO_BRIGHTNESS;
    if (value != static_cast<WORD>(value)) return Note({KEV_ERR_UNSUPPORTED, 0});
    KEV_STATUS status = {};
    Kev().setParam(KEV_CURRENT_SCANNER, parameter, value, &status);
    return Note(status);
}

bool ScannerCalls::Set(KEV_PARAM parameter, const char* text) {
    KEV_STATUS status = {};
    Kev().setParamString(KEV_CURRENT_SCANNER, parameter, text, &status);
    return Note(status);
}

bool ScannerCalls::Get(KEV_PARAM parameter, int& value) {
    KEV_STATUS status = {};
    const WORD answer = Kev().getParam(KEV_CURRENT_SCANNER, parameter, &status);
    const bool isBrightness = parameter == KEV_PARAM_BRIGHTNESS || parameter == KEV_PARAM_DEVICE_BRIGHTNESS;
    if (IsSuccess(status))
        value = isBrightness && answer == KEV_AUTO_BRIGHTNESS ? ScannerSettings::kAutoBrightness : answer;
    return Note(status);
}

bool ScannerCalls::Get(KEV_CAPABILITY capability, int& value) {
    KEV_STATUS status = {};
    const DWORD answer = Kev().getCapability(KEV_CURRENT_SCANNER, capability, &status);
    if (IsSuccess(status)) value = static_cast<int>(answer);
    return Note(status);
}

}  // namespace tav

// Starting and ending the scanner, choosing its source, and asking how it is.
#include <tav/image_settings.h>
#include <tav/scanner.h>

#include <algorithm>
#include <optional>

#include "platform/engine_call.h"
#include "platform/paths.h"
#include "preprocess/scanner/scanner_driver.h"

using namespace tav;

namespace {

constexpr int kScannerModuleVersion = 408;
constexpr std::size_t kLongestSettingsPath = 1023;
constexpr int kSourceNameSize = 255;
constexpr int kErrorTextSize = 512;

/// A module may hold on to the text that it was started with.
std::string settingsPath;

std::optional<std::string> SettingsPathFor(const char* given) {
    const std::string settingsFile = HomeFolder() + "SCANNER.INI";
    std::string path = given ? given : settingsFile;
    const bool namesSourceOnly = path.starts_with('|') && std::ranges::count(path, '|') == 1;
    if (namesSourceOnly) path += '|' + settingsFile;
    return path.size() <= kLongestSettingsPath ? std::optional(path) : std::nullopt;
}

/// `format` takes the status code, and may take the module's text for it.
tagTAVERR Failed(const char* format, KEV_STATUS status) {
    Trace(format, status.code, ModuleTextOf(status).c_str());
    return StatusToError(status);
}

KEV_STATUS CreateScanSpec() {
    KEV_STATUS status = {};
    const DWORD spec = Kev().createScanSpec(Kev().scannerSpec, &status);
    Kev().scanSpec = IsSuccess(status) ? spec : DWORD{KEV_NO_SCAN_SPEC};
    return status;
}

void DeleteScanSpec() {
    const DWORD spec = std::exchange(Kev().scanSpec, KEV_NO_SCAN_SPEC);
    if (spec != KEV_NO_SCAN_SPEC) Kev().deleteScanSpec(spec);
}

/// Such a source takes its settings from its own dialog only, and so has no scan spec.
bool IsBasicTwainSource() {
    KEV_STATUS ignored;
    return (Kev().getInfo(Kev().scannerSpec, 0, KEV_INFO_INTERFACE, &ignored) & KEV_INTERFACE_TWAIN) &&
           static_cast<WORD>(Kev().getInfo(Kev().scannerSpec, 0, KEV_INFO_DRIVER_LEVEL, &ignored)) == 0;
}

/// Takes a new scan spec into use.
tagTAVERR SetUpScanner() {
    ScannerDriver& driver = ProcessData().scannerDriver;
    driver.autoBrightness = false;
    int depth = 0;
    ScannerCalls().Get(KEV_PARAM_DEPTH, depth);
    if (depth == KEV_DEPTH_GRAY4 || depth == KEV_DEPTH_GRAY8 || depth == KEV_DEPTH_COLOR)
        driver.autoBrightnessDepth = depth;
    ApplySettings();

    const KEV_STATUS status = Kev().checkInterface(Kev().scanSpec, nullptr, 0);
    return IsSuccess(status) ? TAV_OK : Failed("KevCheckScannerInterface err: %x\n", status);
}

tagTAVERR OpenScanSpec() {
    if (const KEV_STATUS status = CreateScanSpec(); !IsSuccess(status)) {
        Trace("KevCreateScanSpec err: %x, %s\n", status.code, ModuleTextOf(status).c_str());
        if (!IsBasicTwainSource()) return StatusToError(status);
        Trace("Basic TWAIN return OK\n");
        return TAV_OK;
    }
    if (const tagTAVERR error = SetUpScanner()) return error;
    TavSetImgSource(IMG_SOURCE_SCANNER);
    ProcessData().modules[TAV_MODULE_SCANNER] = {kScannerModuleVersion, TAV_OK};
    return TAV_OK;
}

void CloseScanner() {
    DeleteScanSpec();
    Kev().deleteScannerSpec(Kev().scannerSpec);
    Kev().quit();
}

/// After a failure the module is left as it was loaded.
tagTAVERR StartModule(void* window) {
    const char* const language = ProcessData().scanner.messageLanguage;
    KEV_STATUS status =
        Kev().init(window, settingsPath.c_str(), "qvkev.msg", *language ? language : nullptr, 0, 0, 0, 0);
    if (!IsSuccess(status)) return Failed("KevInit err: %x\n", status);

    Kev().loadScannerSpecs(settingsPath.c_str(), 1, &Kev().scannerSpec, &status);
    if (!IsSuccess(status)) {
        const tagTAVERR error = Failed("KevLoadScannerSpecs err: %x\n", status);
        Kev().quit();
        return error;
    }
    const tagTAVERR result = OpenScanSpec();
    if (result != TAV_OK) CloseScanner();
    return result;
}

tagTAVERR RecordFault() {
    char text[kErrorTextSize + 1] = {};
    const tagTAVERR lastCode = TavGetLastError(nullptr, text, kErrorTextSize);
    api_reset_after_fault();
    return TavSetError(TAV_ERR_EXCEPTION, lastCode, text);
}

tagTAVERR StartScanner(const char* settings, void* window) {
    if (IsScannerStarted()) return TAV_OK;
    const std::optional<std::string> path = SettingsPathFor(settings);
    if (!path) return TavSetError(TAV_ERR_ARGUMENT, 0, nullptr);
    if (!LoadScannerModule()) {
        Trace("LoadScan error\n");
        return TAV_ERR_NOT_AVAILABLE;
    }
    settingsPath = *path;
    const tagTAVERR result = Guarded([&] { return StartModule(window); }, RecordFault);
    if (result != TAV_OK) UnloadScannerModule();
    return result;
}

tagTAVERR SelectSource() {
    DeleteScanSpec();
    char sourceName[kSourceNameSize + 1] = {};
    KEV_STATUS status = Kev().checkInterface(Kev().scannerSpec | KEV_CHOOSE_SOURCE, sourceName, kSourceNameSize);
    if (!IsSuccess(status)) return Failed("KevCheckScannerInterface error: %x, %s\n", status);
    status = CreateScanSpec();
    if (!IsSuccess(status)) return Failed("KevCreateScanSpec error: %x, %s\n", status);

    const tagTAVERR result = SetUpScanner();
    if (result != TAV_OK) {
        CloseScanner();
        UnloadScannerModule();
    }
    return result;
}

bool IsReady(ScannerCalls& calls) { return calls.Note(Kev().checkReady(Kev().scannerSpec, KEV_CURRENT_SCANNER)); }

tagTAVERR GetInfoString(const char* function, KEV_INFO info, char* text, size_t size) {
    Trace("%s(LPSTR = %p, size_t = %zu)\n", function, text, size);
    const auto ask = [&](ScannerCalls& calls) {
        KEV_STATUS status = {};
        Kev().getInfoString(KEV_CURRENT_SCANNER, 0, info, text, static_cast<int>(std::min<size_t>(size, INT32_MAX)),
                            &status);
        calls.Note(status);
    };
    return WithScanner(ask, text);
}

}  // namespace

tagTAVERR TavScanInit(const char* settings, void* window) {
    Trace("TavScanInit(LPCSTR pScanIni=%p,%s, DWORD hwnd=%lx)\n", settings, api_trace_str(settings),
          reinterpret_cast<uintptr_t>(window));
    return api_trace_return(StartScanner(settings, window));
}

tagTAVERR TavScanQuit() {
    Trace("TavScanQuit(void)\n");
    return WithScanner([](ScannerCalls&) {
        CloseScanner();
        UnloadScannerModule();
        TavSetImgSource(IMG_SOURCE_FILE);
    });
}

tagTAVERR TavTwainSelectSource() {
    Trace("TavTwainSelectSource(void)\n");
    return api_trace_return(IsScannerStarted() ? SelectSource() : TAV_ERR_NOT_AVAILABLE);
}

tagTAVERR TavResetScanner() {
    Trace("TavResetScanner(void)\n");
    return WithScanner([](ScannerCalls& calls) { calls.Set(KEV_PARAM_RESET, 0); });
}

tagTAVERR TavScanCheckScannerReady() {
    Trace("TavScanCheckScannerReady(void)\n");
    return WithScanner([](ScannerCalls& calls) {
        if (!IsReady(calls)) Trace("serr.r=%d\n", calls.FailureCode());
    });
}

tagTAVERR TavGetScanADF(int* state) {
    Trace("TavGetScanADF(int * = %p)\n", state);
    const auto ask = [&](ScannerCalls& calls) {
        if (!IsReady(calls) || calls.Get(KEV_PARAM_FEEDER_STATE, *state) || calls.FailureCode() != KEV_ERR_NO_PAPER)
            return;
        *state = KEV_FEEDER_EMPTY;
        calls.ForgetFailure();
    };
    return WithScanner(ask, state);
}

tagTAVERR TavGetScannerManufacturer(char* text, size_t size) {
    return GetInfoString(__func__, KEV_INFO_MANUFACTURER, text, size);
}

tagTAVERR TavGetScannerModel(char* text, size_t size) { return GetInfoString(__func__, KEV_INFO_MODEL, text, size); }

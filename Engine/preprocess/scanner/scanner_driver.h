// The library's hold on the scanner module: its entries, its specs, and calls that keep the first failure.
#pragma once

#include <tav/scanner_module.h>

#include <string>

#include "platform/process_data.h"
#include "platform/trace.h"

namespace tav {

constexpr char kScannerModuleName[] = "KEV.DLL";

/// Valid while the scanner is started.
struct ScannerModule {
    decltype(&KevInit) init;
    decltype(&KevLoadScannerSpecs) loadScannerSpecs;
    decltype(&KevCreateScanSpec) createScanSpec;
    decltype(&KevSetScanParam) setParam;
    decltype(&KevGetScanParam) getParam;
    decltype(&KevSetScanParamString) setParamString;
    decltype(&KevGetStatusText) getStatusText;
    decltype(&KevGetScannerInfoString) getInfoString;
    decltype(&KevGetScannerInfo) getInfo;
    decltype(&KevGetScanCapability) getCapability;
    decltype(&KevDeleteScanSpec) deleteScanSpec;
    decltype(&KevDeleteScannerSpec) deleteScannerSpec;
    decltype(&KevQuit) quit;
    decltype(&KevScanImage) scanImage;
    decltype(&KevGetStandardPaperSize) getStandardPaperSize;
    decltype(&KevCheckScannerInterface) checkInterface;
    decltype(&KevCheckScannerReady) checkReady;

    DWORD scannerSpec;
    DWORD scanSpec;
};

ScannerModule& Kev();

inline bool IsScannerStarted() { return ProcessData().scannerDriver.module != 0; }

/// False when the module, or one of its entries, is missing.
bool LoadScannerModule();
/// TAV_ERR_MODULE_NOT_LOADED without a module. The module and its entries are forgotten even when freeing it fails,
/// since a started scanner is one whose entries can be called.
tagTAVERR UnloadScannerModule();

constexpr bool IsSuccess(KEV_STATUS status) { return status.code == KEV_OK || status.code == 0; }

/// The module's own text for a status.
std::string ModuleTextOf(KEV_STATUS status);

/// TAV_OK for success; otherwise the status code, which is recorded with its text.
tagTAVERR StatusToError(KEV_STATUS status);

/// A few calls on the current scanner, which remembers the first that fails.
class ScannerCalls {
public:
    /// Each tells whether it has succeeded. A read that fails leaves `value` as it is.
    bool Set(KEV_PARAM parameter, int value);
    bool Set(KEV_PARAM parameter, const char* text);
    bool Get(KEV_PARAM parameter, int& value);
    bool Get(KEV_CAPABILITY capability, int& value);
    bool Note(KEV_STATUS status);

    int FailureCode() const { return failure_.code; }
    void ForgetFailure() { failure_ = {KEV_OK, 0}; }
    tagTAVERR Result() const { return StatusToError(failure_); }

private:
    KEV_STATUS failure_ = {KEV_OK, 0};
};

/// The frame of a scanner function, after its trace line: `work` gets a ScannerCalls, whose result is traced and
/// returned.
template <class Work, class... Pointers>
tagTAVERR WithScanner(const Work& work, const Pointers*... needed) {
    if (!IsScannerStarted()) return api_trace_return(TAV_ERR_NOT_AVAILABLE);
    if (!(... && needed)) return api_trace_return(TAV_ERR_POINTER);
    ScannerCalls calls;
    work(calls);
    return api_trace_return(calls.Result());
}

/// Sends the stored settings to the scanner, and stores what it makes of them.
void ApplySettings();

}  // namespace tav

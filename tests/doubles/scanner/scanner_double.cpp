/*
 * Answers the scanner module's entries from one global script, which holds both what a test has
 * prepared and what the library has passed in. Entries that start, end, reserve or scan go through
 * Called, which records them and looks up a scripted failure; the parameter and information calls
 * use the script's maps directly. KevScanImage takes a sheet, asks the receiver for consent and
 * then delivers the page as a file or as buffers of rows. Nothing here resets the script, so its
 * contents last from one scan to the next.
 */
#include "scanner_double.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

tav::test::ScannerScript script;

constexpr KEV_STATUS kOk = {KEV_OK, 0};

// The name is both the record in calls and the key in failures, so a test must spell it exactly
// like the function, as in "KevScanImage". A failing call is recorded too.
KEV_STATUS Called(const char* entry) {
    script.calls.emplace_back(entry);
    const auto failure = script.failures.find(entry);
    return failure == script.failures.end() ? kOk : KEV_STATUS{failure->second, 0};
}

// The file is complete before the receiver hears of it. The receiver is then called twice, with 0
// and 1 of 1 done, and an answer other than KEV_OK to the first call ends the delivery.
int DeliverFile(KEV_BUFFER* buffer, KEV_RECEIVER receiver) {
    std::ofstream(script.filePath, std::ios::binary) << script.fileContent;
    if (!receiver) return KEV_OK;
    *buffer = {};
    buffer->mode = -1;
    const int answer = receiver(buffer, 1, 0, 0);
    return answer == KEV_OK ? receiver(buffer, 1, 1, 0) : answer;
}

// With 100 bytes per line in colour by line, a row takes 300 bytes, so 3000 bytes make 10 rows. At
// 4 rows per buffer they go out as 4, 4 and 2, followed by a closing call without rows. The page
// must have a nonzero bytesPerLine, which is a divisor here.
int DeliverLines(KEV_BUFFER* buffer, int rowsPerBuffer, KEV_RECEIVER receiver) {
    *buffer = script.page;
    const int rowBytes = buffer->bytesPerLine * (buffer->format & KEV_COLOR_BY_LINE ? 3 : 1);
    const int total = static_cast<int>(script.lines.size()) / rowBytes;
    buffer->size = rowsPerBuffer * rowBytes;
    // Announces the page and the buffer size before any rows. The receiver must point
    // buffer->lines at that much memory now, since the loop copies into it.
    int answer = receiver(buffer, total, 0, 0);
    for (int done = 0; answer == KEV_OK && done < total;) {
        const int rows = std::min(rowsPerBuffer, total - done);
        std::copy_n(&script.lines[done * rowBytes], rows * rowBytes, buffer->lines);
        done += rows;
        answer = receiver(buffer, total, done, rows);
    }
    return answer == KEV_OK ? receiver(buffer, total, total, 0) : answer;
}

}  // namespace

// Returns the live record and not a copy, so changes take effect at the next call.
extern "C" TAV_API tav::test::ScannerScript* ScannerScript() { return &script; }

KEV_STATUS KevInit(void*, const char* settings, const char*, const char*, int, int, int, int) {
    script.settings = settings;
    return Called(__func__);
}

void KevQuit() { Called(__func__); }
void KevDeleteScannerSpec(DWORD) { Called(__func__); }
void KevDeleteScanSpec(DWORD) { Called(__func__); }
KEV_STATUS KevCheckScannerInterface(DWORD, char*, int) { return Called(__func__); }
KEV_STATUS KevCheckScannerReady(DWORD, int) { return Called(__func__); }
KEV_STATUS KevReserveScanner(int, int) { return Called(__func__); }
KEV_STATUS KevReleaseScanner(int) { return Called(__func__); }
KEV_STATUS KevWriteScanParams(int) { return Called(__func__); }

void KevLoadScannerSpecs(const char*, int, DWORD* scannerSpec, KEV_STATUS* status) {
    *scannerSpec = 1;
    *status = Called(__func__);
}

// The number comes back even with a scripted failure, so only the status tells whether it counts.
DWORD KevCreateScanSpec(DWORD, KEV_STATUS* status) {
    *status = Called(__func__);
    return 2;
}

void KevSetScanParam(int, KEV_PARAM parameter, WORD value, KEV_STATUS* status) {
    // Automatic brightness is refused by its value, whichever parameter it is meant for, and the
    // stored parameter stays as it was.
    const bool asksForAuto = value == KEV_AUTO_BRIGHTNESS;
    *status = asksForAuto ? KEV_STATUS{KEV_ERR_UNSUPPORTED, 0} : kOk;
    if (!asksForAuto) script.parameters[parameter] = value;
}

WORD KevGetScanParam(int, KEV_PARAM parameter, KEV_STATUS* status) {
    // An empty feeder shows in the status alone; the value returned still says loaded.
    const bool asksForFeeder = parameter == KEV_PARAM_FEEDER_STATE;
    *status = asksForFeeder && script.sheets == 0 ? KEV_STATUS{KEV_ERR_NO_PAPER, 0} : kOk;
    return asksForFeeder ? WORD{KEV_FEEDER_LOADED} : script.parameters[parameter];
}

void KevSetScanParamString(int, KEV_PARAM, const char* text, KEV_STATUS* status) {
    script.filePath = text;
    *status = kOk;
}

void KevGetScanParamString(int, KEV_PARAM, char* text, int size, KEV_STATUS* status) {
    std::snprintf(text, size, "%s", script.filePath.c_str());
    *status = kOk;
}

DWORD KevGetScanCapability(int, KEV_CAPABILITY capability, KEV_STATUS* status) {
    *status = kOk;
    return script.capabilities[capability];
}

DWORD KevGetScannerInfo(DWORD, int, KEV_INFO info, KEV_STATUS* status) {
    *status = kOk;
    return script.information[info];
}

void KevGetScannerInfoString(int, int, KEV_INFO info, char* text, int size, KEV_STATUS* status) {
    std::snprintf(text, size, "info %d", info);
    *status = kOk;
}

void KevGetStandardPaperSize(KEVPP paper, int, WORD* width, WORD* length) {
    *width = 1000 * paper;
    *length = 2000 * paper;
}

void KevGetStatusText(int, int code, int, char* text, int size, KEV_STATUS* status) {
    std::snprintf(text, size, "status \n detail of %d", code);
    *status = kOk;
}

KEV_STATUS KevScanImage(int, int, KEV_BUFFER* buffer, int rowsPerBuffer, KEV_RECEIVER receiver) {
    if (const KEV_STATUS status = Called(__func__); status.code != KEV_OK) return status;
    if (script.sheets == 0) return {KEV_ERR_NO_PAPER, 0};
    --script.sheets;
    script.depthAtScan = script.parameters[KEV_PARAM_DEPTH];
    script.rowsPerBuffer = rowsPerBuffer;
    // Comes before the page is described, hence the total of -1. If the receiver declines, the
    // scan ends with its answer, but the sheet is already used.
    if (const int answer = receiver ? receiver(buffer, -1, 0, 0) : KEV_OK; answer != KEV_OK) return {answer, 0};
    const bool intoFile = script.parameters[KEV_PARAM_FILE_FORMAT] != KEV_FILE_NONE;
    return {intoFile ? DeliverFile(buffer, receiver) : DeliverLines(buffer, rowsPerBuffer, receiver), 0};
}

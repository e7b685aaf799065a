// The scanner module over SANE. It serves one device at a time, and passes pages as lines, never as files.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "scanner.h"

using namespace tav::scanner;

namespace {

// These numbers only fill the handles of the interface. There is one set of settings and one
// scanner, so nothing is looked up by them.
constexpr DWORD kScannerSpec = 1;
constexpr DWORD kScanSpec = 2;
// Given to the receiver in place of the page height while there is no page yet.
constexpr int kNotReady = -1;

Settings settings;
// Empty until KevCreateScanSpec succeeds, and again after KevDeleteScanSpec or KevQuit.
std::optional<Scanner> scanner;

Scanner& Current() {
    if (!scanner) throw Failure{KEV_ERR_NO_SCANNER};
    return *scanner;
}

// Runs the work of an entry and turns its exceptions into a status, with the SANE cause as the
// second number. Other types of exception pass through, so code called from here has to report by
// Failure.
template <class Work>
KEV_STATUS StatusOf(const Work& work) try {
    work();
    return {KEV_OK, 0};
} catch (const Failure& failure) {
    return {failure.code, failure.cause};
} catch (const std::bad_alloc&) {
    return {KEV_ERR_MEMORY, 0};
}

void CopyText(char* buffer, int size, const std::string& text) {
    // A text that is too long is cut, and the copy still ends with a zero.
    if (buffer && size > 0) std::snprintf(buffer, size, "%s", text.c_str());
}

/// The entry of the device that the settings name, or of the first.
const SANE_Device& ListedDevice() {
    const SANE_Device** devices = nullptr;
    Check(sane_get_devices(&devices, /*local_only=*/SANE_FALSE));
    // The settings may give just the beginning of a name. The list belongs to SANE and lasts until
    // it is requested again, so callers use the entry at once.
    for (; *devices; ++devices)
        if (std::string_view((*devices)->name).starts_with(settings.device)) return **devices;
    throw Failure{KEV_ERR_NO_SCANNER};
}

// Makes an exception of a receiver's refusal, which is how it gets out of the reading loop in
// Device.
void Obey(int answer) {
    if (answer != KEV_OK) throw Failure{answer};
}

// The receiver is called first without rows, to provide the memory, then after each block, and
// last with 0 rows as the end. A page of 100 rows in blocks of 40 gives done and rows as 40 and
// 40, 80 and 40, 100 and 20, then 100 and 0.
void Deliver(const Page& page, KEV_BUFFER& buffer, int rowsPerBuffer, KEV_RECEIVER receiver) {
    // The clamp needs a height of at least 1, which Scan ensures by refusing empty pages.
    rowsPerBuffer = std::clamp(rowsPerBuffer, 1, page.height);
    buffer = {.lines = nullptr,
              .size = rowsPerBuffer * page.bytesPerLine,
              .resolution = page.resolution,
              .width = page.width,
              .bytesPerLine = page.bytesPerLine,
              .height = page.height,
              .bitsPerSample = page.bitsPerSample,
              .samplesPerPixel = page.samplesPerPixel,
              .format = page.samplesPerPixel == 3 ? DWORD{KEV_DEPTH_COLOR} | KEV_COLOR_BY_PIXEL : 0,
              .inversion = 0,
              .mode = 0};
    Obey(receiver(&buffer, page.height, 0, 0));
    if (!buffer.lines) throw Failure{KEV_ERR_RECEIVER};
    for (int done = 0; done < page.height;) {
        const int rows = std::min(rowsPerBuffer, page.height - done);
        // Each block goes to the start of the buffer, so the receiver must have used the rows
        // before it returns.
        std::memcpy(buffer.lines, &page.pixels[std::size_t{1} * done * page.bytesPerLine], rows * page.bytesPerLine);
        done += rows;
        Obey(receiver(&buffer, page.height, done, rows));
    }
    Obey(receiver(&buffer, page.height, page.height, 0));
}

}  // namespace

// ---- Start and end ----

KEV_STATUS KevInit(void*, const char*, const char*, const char*, int, int, int, int) {
    return StatusOf([] { Check(sane_init(nullptr, nullptr)); });
}

void KevQuit() {
    // The device has to be closed before sane_exit, which ends the use of its handle.
    scanner.reset();
    sane_exit();
}

void KevLoadScannerSpecs(const char* settingsText, int /*count*/, DWORD* scannerSpec, KEV_STATUS* status) {
    *scannerSpec = kScannerSpec;
    *status = StatusOf([&] { settings = Settings::Read(settingsText); });
}

void KevDeleteScannerSpec(DWORD) { settings = {}; }

DWORD KevCreateScanSpec(DWORD, KEV_STATUS* status) {
    *status = StatusOf([] { scanner.emplace(settings); });
    // An earlier scanner was destroyed before the new one opened its device. If that failed, none
    // is left, yet the number is returned all the same, so only the status tells.
    return kScanSpec;
}

void KevDeleteScanSpec(DWORD) { scanner.reset(); }

/// There is no dialog: choosing a source names the one of the settings again.
KEV_STATUS KevCheckScannerInterface(DWORD spec, char* sourceName, int size) {
    return StatusOf([&] {
        // Naming the source works before a scanner is created; the plain check requires one.
        if (spec & KEV_CHOOSE_SOURCE) return CopyText(sourceName, size, ListedDevice().name);
        Current();
    });
}

KEV_STATUS KevCheckScannerReady(DWORD, int) { return StatusOf(Current); }

// ---- Parameters and information ----

void KevSetScanParam(int, KEV_PARAM parameter, WORD value, KEV_STATUS* status) {
    *status = StatusOf([&] { Current().Set(parameter, value); });
}

WORD KevGetScanParam(int, KEV_PARAM parameter, KEV_STATUS* status) {
    WORD value = 0;
    *status = StatusOf([&] { value = Current().Get(parameter); });
    return value;
}

void KevSetScanParamString(int, KEV_PARAM, const char*, KEV_STATUS* status) { *status = {KEV_ERR_UNSUPPORTED, 0}; }

void KevGetScanParamString(int, KEV_PARAM, char*, int, KEV_STATUS* status) { *status = {KEV_ERR_UNSUPPORTED, 0}; }

DWORD KevGetScanCapability(int, KEV_CAPABILITY capability, KEV_STATUS* status) {
    DWORD value = 0;
    *status = StatusOf([&] { value = Current().Capability(capability); });
    return value;
}

DWORD KevGetScannerInfo(DWORD, int, KEV_INFO, KEV_STATUS* status) {
    *status = {KEV_OK, 0};
    return 0;
}

void KevGetScannerInfoString(int, int, KEV_INFO info, char* text, int size, KEV_STATUS* status) {
    *status = StatusOf([&] {
        const SANE_Device& device = ListedDevice();
        CopyText(text, size, info == KEV_INFO_MANUFACTURER ? device.vendor : device.model);
    });
}

void KevGetStandardPaperSize(KEVPP paper, int /*unit*/, WORD* width, WORD* length) {
    // The order must follow the KEVPP constants, from Letter to A5. Letter, 8.5 by 11 inches, is
    // 10200 by 13200 at 1200 units to the inch; a paper outside the table gives 0 by 0.
    constexpr SIZE kPapers[] = {{10200, 13200}, {10200, 16800}, {14031, 19843}, {9921, 14031}, {6992, 9921}};
    const SIZE size = paper >= KEVPP_LETTER && paper <= KEVPP_A5 ? kPapers[paper - KEVPP_LETTER] : SIZE{0, 0};
    *width = size.cx;
    *length = size.cy;
}

void KevGetStatusText(int, int code, int extra, char* text, int size, KEV_STATUS* status) {
    std::string message = "Scanner status " + std::to_string(code);
    // The extra number is the SANE cause that StatusOf put into the status, and its text goes on a
    // second line.
    if (extra != SANE_STATUS_GOOD) message += std::string(" \n ") + sane_strstatus(static_cast<SANE_Status>(extra));
    CopyText(text, size, message);
    *status = {KEV_OK, 0};
}

// ---- Scanning. An open device is reserved already, and takes each parameter when it is set. ----

KEV_STATUS KevReserveScanner(int, int) { return StatusOf(Current); }

KEV_STATUS KevReleaseScanner(int) { return StatusOf(Current); }

KEV_STATUS KevWriteScanParams(int) { return StatusOf(Current); }

KEV_STATUS KevScanImage(int, int, KEV_BUFFER* buffer, int rowsPerBuffer, KEV_RECEIVER receiver) {
    if (!buffer || !receiver) return {KEV_ERR_UNSUPPORTED, 0};
    return StatusOf([&] {
        // A refusal is thrown from inside TakePage, so the scan is cancelled on its way out.
        const auto keepAlive = [&] { Obey(receiver(buffer, kNotReady, 0, 0)); };
        // Asked once before the scan, so that the receiver can refuse before the device starts.
        keepAlive();
        Deliver(Current().TakePage(keepAlive), *buffer, rowsPerBuffer, receiver);
    });
}

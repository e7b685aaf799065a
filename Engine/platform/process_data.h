// The state that the whole process shares. It has no lock: start-up, shut-down and the setters write it while no other
// work runs. (The error record and the critical sections, which do have locks, are reached through <tav/kernel.h>.)
#pragma once

#include <tav/files.h>
#include <tav/kernel.h>
#include <tav/modules.h>

#include <cstdint>

namespace tav {

constexpr int kNoTimeOut = -1;
constexpr int kDefaultTimeOutMs = 180000;

struct ProgressCallbacks {
    LPCALLBACKFN first;
    LPCALLBACKFN2 second;
    void* context;  ///< of the second
};

/// Lengths are in 1/1200 inch.
struct ScannerSettings {
    static constexpr int kAutoBrightness = INT32_MAX;
    static constexpr int kPaperFromArea = -1;

    int bitsPerSample;
    RECT area;
    SIZE paperSize;
    int paperSource;
    int resolution;
    int contrast;
    int brightness;
    int deviceContrast;  ///< The same two in the scanner's own steps, as read back.
    int deviceBrightness;
    int dropOutColor;
    int duplex;
    char messageLanguage[32];
};

constexpr ScannerSettings kInitialScannerSettings = {
    .bitsPerSample = 1,
    .area = {0, 0, 9921, 14031},  // A4
    .paperSize = {ScannerSettings::kPaperFromArea, ScannerSettings::kPaperFromArea},
    .paperSource = 1,
    .resolution = 300,
    .contrast = 50,
    .brightness = 50,
    .deviceContrast = 0,
    .deviceBrightness = 0,
    .dropOutColor = 1,
    .duplex = 1,
    .messageLanguage = "English",
};

/// What the scanner wrapper has learnt from its driver.
struct ScannerDriver {
    HDYNMODULE module;
    BOOL autoBrightness;
    int autoBrightnessDepth;  ///< Not 0 when scanning at this depth gives automatic brightness.
};

struct APIGLOBALDATA {
    bool initialised;
    bool initWarning;  ///< Some part failed to start.
    bool busy;         ///< A recognition runs.
    int partLevel;     ///< The argument of TavInitPart.
    int timeOutMs;     ///< How long a worker may stay silent, or kNoTimeOut.
    BOOL parallelRecognition;

    ProgressCallbacks defaultCallbacks;  ///< For threads that come later.
    TAV_ERROR_CALLBACK errorCallback;
    int (*scanPageCallback)(int more, void* context);
    void* scanPageContext;

    void* textBuffer;  ///< The text last handed out, from the diagnostics allocator.
    int textLength;
    void* userDictionary;
    void* lineReader;  ///< An open line-wise read.
    void* lineWriter;  ///< An open line-wise write.

    ScannerDriver scannerDriver;
    ScannerSettings scanner;

    STATISTIC statistics;  ///< Of the last page.

    int moduleCount;
    TAV_MODULE_INFO modules[TAV_MODULE_COUNT];
};

/// All zero when the library is loaded. It outlives TavQuit.
inline APIGLOBALDATA& ProcessData() {
    static constinit APIGLOBALDATA data{};
    return data;
}

/// How long a program that the library runs for a page may take, or kNoTimeOut. A partial start of the library leaves
/// the setting at 0, which stands for the default.
inline int ProgramTimeOutMs() {
    const int timeOut = ProcessData().timeOutMs;
    return timeOut != 0 ? timeOut : kDefaultTimeOutMs;
}

}  // namespace tav

// Core reads the lines slightly narrowed, as the recogniser reads them best. The orientation test consists of this file
// alone.
#include <tav/engine_module.h>

#include <atomic>
#include <mutex>
#include <utility>

#include "reader/reader.h"

using namespace tav::engine;

namespace {

constexpr double kStretch = 0.9;

std::atomic<LPCALLBACKFN> progressCallback = nullptr;
std::atomic<bool> readsDotMatrix = false;

std::mutex hintsMutex;
Hints lentHints;

/// They serve one reading, so that those of a page that timed out cannot pass for the next page's.
Hints TakeHints() {
    const std::lock_guard lock(hintsMutex);
    return std::exchange(lentHints, {});
}

/// Kept for the getter alone: there is one way of reading.
struct {
    int method = CORE_METHOD_ACCURATE;
    int languageAnalysis = 0;
    int spellLanguage = LANG_ANY;
} methodSettings;

}  // namespace

tagTAVERR CoreGetVer(int* version) {
    *version = kModuleVersion;
    return TAV_OK;
}

tagTAVERR CoreInit(TAV_RESOLVER, WORD) { return TAV_OK; }
tagTAVERR CoreQuit() { return QuitReader(); }

/// The reader asks for the languages at every call.
tagTAVERR CoreSetLanguage(const int32_t[LANG_COUNT]) { return TAV_OK; }

tagTAVERR CoreSetCallback(LPCALLBACKFN progress) {
    progressCallback = progress;
    return TAV_OK;
}

tagTAVERR CoreSetMethode(int method, int languageAnalysis, int spellLanguage) {
    methodSettings = {method, languageAnalysis, spellLanguage};
    return TAV_OK;
}

tagTAVERR CoreGetMethode(int* method, int* languageAnalysis, int* spellLanguage) {
    *method = methodSettings.method;
    *languageAnalysis = methodSettings.languageAnalysis;
    *spellLanguage = methodSettings.spellLanguage;
    return TAV_OK;
}

tagTAVERR CoreSetDot24(BOOL dotMatrix) {
    readsDotMatrix = dotMatrix;
    return TAV_OK;
}

tagTAVERR CorePutLetters(HIMG image, const tagLETTER* letters, int count) try {
    const std::lock_guard lock(hintsMutex);
    if (!image) lentHints = {};
    if (letters && count > 0) lentHints.Add({letters, static_cast<std::size_t>(count)});
    return TAV_OK;
} catch (const std::bad_alloc&) {
    return TAV_ERR_MEMORY;
}

tagTAVERR CoreRecognize(HIMG image, int32_t counters[3], TAV_LETTER_CALLBACK deliver) {
    Delivery delivery(deliver, progressCallback);
    const Hints hints = TakeHints();
    const View view = {
        .engine = RM_CORE, .stretch = kStretch, .dotted = readsDotMatrix, .vouches = true, .hints = &hints};
    const tagTAVERR result = ReadImage(image, AnyZone, view, delivery);
    delivery.AddTo(counters);
    return result;
}

tagTAVERR CoreTestRecognize(HIMG image, int16_t* letters, int16_t* rejected, TAV_LETTER_CALLBACK deliver) {
    // How badly a line reads upside down is the very thing that is asked.
    Delivery delivery(deliver, nullptr);
    const tagTAVERR result = ReadImage(image, AnyZone, {.engine = RM_CORE, .keepsNoise = true}, delivery);
    *letters = static_cast<int16_t>(std::min(delivery.Letters(), INT16_MAX));
    *rejected = static_cast<int16_t>(std::min(delivery.Rejected(), INT16_MAX));
    return result;
}

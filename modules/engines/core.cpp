// Core reads the lines as they are. These entries are all that the orientation test consists of.
#include <tav/engine_module.h>

#include <atomic>

#include "reader/reader.h"

using namespace tav::engine;

namespace {

std::atomic<LPCALLBACKFN> progressCallback = nullptr;
std::atomic<bool> readsDotMatrix = false;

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

tagTAVERR CoreRecognize(HIMG image, int32_t counters[3], TAV_LETTER_CALLBACK deliver) {
    Delivery delivery(deliver, progressCallback);
    const tagTAVERR result =
        ReadImage(image, AnyZone, {.engine = RM_CORE, .dotted = readsDotMatrix, .vouches = true}, delivery);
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

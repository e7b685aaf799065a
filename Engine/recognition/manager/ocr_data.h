// The state of the recognition manager: one record for the process, without a lock. The recognition worker uses it only
// while the client's thread waits for the passes. The settings of single engines are in their module objects.
#pragma once

#include <tav/recognition.h>

#include <array>
#include <string>
#include <vector>

#include "platform/process_data.h"
#include "recognition/letters/letter_buffer.h"

namespace tav {

/// In the module table: the module is there, but did not start.
constexpr int kModuleFailed = -1;

/// A zone's own word check, while OcrmgrCheck stands in its place.
struct ClientWordCheck {
    CHECKFN callback;
    DWORD data;
};

struct PlugInInfo {
    int identifier;
    int version;
    std::string path;
    std::string name;
};

/// Values of OCRGLOBALDATA::analysisAtSetUp and checkingAtSetUp.
constexpr int kFollowSpelling = 0;
constexpr int kSwitchOn = 1;

struct OCRGLOBALDATA {
    // ---- What outlasts OcrInit ----
    HDYNMODULE library = 0;
    int engineMode = TAV_ENGINE_AUTO;

    // ---- Start-up ----
    bool initialised = false;
    std::array<TAV_MODULE_INFO, TAV_MODULE_COUNT> modules{};
    std::vector<PlugInInfo> ocrPlugIns;
    std::vector<PlugInInfo> imagePlugIns;

    // ---- Settings ----
    LPCALLBACKFN progressCallback = nullptr;
    int timeOutMs = kDefaultTimeOutMs;
    IMG_DECOMP decompMethod = DECOMP_AUTO;
    int nonGriddedParse = NONGRIDDED_NEW;
    RMTRADEOFF tradeOff = TRADEOFF_ACCURATE;
    tagFILLINGMETHOD defaultFillingMethod = FM_DEFAULT;
    bool sortsLetters = true;
    int zoneCut = 0;  ///< only kept
    /// The languages as the settings text has named them so far.
    std::array<int32_t, LANG_COUNT> languageSelection{};
    /// In Unicode. Documents mark uncertain characters with it.
    WCHAR rejectionSymbol = u'^';

    // ---- Spelling ----
    BOOL spellChecking = 0;
    BOOL correction = 0;
    /// What a set-up makes of Core's language analysis and of the spell checker's own switch: kFollowSpelling follows
    /// the two switches above, kSwitchOn turns it on, any other value off.
    int analysisAtSetUp = kFollowSpelling;
    int checkingAtSetUp = kFollowSpelling;
    int suspectionLevel = 0;
    int spellLanguage = LANG_ANY;  ///< LANG_ANY follows the recognition languages.
    int rejectedWords = 0;         ///< of the last page
    HCHK checkHandle = nullptr;

    // ---- The page in recognition ----
    LetterBuffer letters;
    CImage* imageInRecognition = nullptr;
    CImage* imageForCharSets = nullptr;       ///< While set, letters outside their zone's character set are marked.
    std::vector<ClientWordCheck> wordChecks;  ///< by zone
    std::vector<int> plugInZones;             ///< those of the plug-in that runs
    tagFILLINGMETHOD runningMethod = FM_DEFAULT;
    int passCount = 0;
    int passesRun = 0;
    tagPROCESSID lastProcess = TAV_PROCESS_LOAD;
    int lastPercent = 0;
    bool abortRequested = false;  ///< Any thread sets it, so it is reached through std::atomic_ref.
    bool kumboReloadRequested = false;
    int workerRuns = 0;  ///< since Kumbo was last restarted

    /// What OcrWriteAtm wrote last without a name; empty when there is none.
    std::string tempTextModelFile;
};

/// Never destroyed, since an abandoned worker may outlast the static objects.
inline OCRGLOBALDATA& OcrData() {
    static OCRGLOBALDATA& data = *new OCRGLOBALDATA;
    return data;
}

/// Whether the module of a TAV_MODULE_ row has started. One that is not resident counts while it is unloaded, too.
inline bool IsModuleStarted(int row) { return OcrData().modules[row].version > 0; }

inline bool InAsianMode() { return OcrData().engineMode == TAV_ENGINE_ASIAN; }

/// The filter of zones that have none: the enabled characters, which the passes change meanwhile.
tagCHR_FILTER DefaultFilter();

/// Deletes the temporary text-model file, if there is one, and forgets its name.
void RemoveTempTextModel();

/// Records a result as the last error, without an extra value or a text, and returns it.
inline tagTAVERR Recorded(tagTAVERR result) { return TavSetError(result, 0, ""); }

}  // namespace tav

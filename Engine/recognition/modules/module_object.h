// OModule: the object through which the manager reaches one engine module, or one of the library's own families. It
// loads, binds and starts the module (Use), quits and unloads it (Unuse), has it read a page, keeps its settings and
// writes its row of the module table. A derived class names its entries and fills in the protected steps.
#pragma once

#include <tav/engine_module.h>
#include <tav/recognition.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/scope_exit.h"
#include "platform/stop.h"
#include "recognition/modules/entry_table.h"
#include "recognition/settings/items.h"

class CImage;

namespace tav {

/// What stands around a module's items in the settings text.
enum class SectionFrame { HeaderAndTrailer, HeaderOnly, TrailerOnly };

struct ModuleDescription {
    static constexpr int kNoRow = -1;

    const char* fileName;
    int row = kNoRow;                       ///< in the module table
    std::vector<tagFILLINGMETHOD> methods;  ///< that it serves, the foremost first
    SettingKey parametersKey;
    SectionFrame frame = SectionFrame::HeaderAndTrailer;
    bool resident = false;
    bool failsWithoutEntry = false;  ///< Otherwise a module that lacks an entry counts as absent.
    bool boundToThread = false;      ///< Unuse works only on the thread that has loaded the module.
};

class OModule {
public:
    virtual ~OModule() = default;

    // ---- Loading ----

    /// Loads the module unless it is loaded.
    virtual tagTAVERR Use();
    /// Releases it unless it is resident.
    tagTAVERR Unuse();
    /// Quits and unloads it, also when it is resident, and on any thread.
    virtual void Release();
    /// Tries the module and enters it in the module table.
    tagTAVERR Init();
    /// Gives a module that has started a fresh start.
    void Reload();

    bool IsLoaded() const { return handle_ != 0; }
    /// The file that the module is loaded from, in the home folder.
    const char* FileName() const { return description_.fileName; }
    /// Loaded, with all its entries, and started.
    bool IsReady() const { return ready_; }
    /// Whether the module table has a version for it.
    bool HasStarted() const;
    /// Whether its last load or start failed for want of memory.
    bool LackedMemory() const { return !IsLoaded() && lastError_ == TAV_ERR_MEMORY; }

    // ---- Recognition ----

    /// Has the module read its zones, and adds its counts and time to the statistics. A fault gives
    /// TAV_ERR_EXCEPTION, a failed allocation TAV_ERR_MEMORY, and either reloads the module.
    virtual tagTAVERR Recognize(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver);

    /// Runs `call`, which enters the module and may stay there beyond the time-out. While it does, the module's code is
    /// kept; when it comes back too late, the work unwinds without touching anything.
    template <class Call>
    auto Enter(const Call& call) {
        ++callsInside_;
        const ScopeExit leave([this] { --callsInside_; });
        const auto result = call();
        ThrowIfStopped();
        return result;
    }

    tagFILLINGMETHOD GetFirstFM();
    /// FM_COUNT after the last.
    tagFILLINGMETHOD GetNextFM();

    // ---- Settings ----

    void WriteSettings(SettingsWriter& writer);
    /// Applies the item being read; kForeignKey when it is not the module's.
    virtual tagTAVERR ChangeSetting(SettingKey key);
    virtual void DefaultSettings() {}

    BOOL resident;
    /// What the engine reports to. Set it after Use.
    LPCALLBACKFN progress = nullptr;
    /// The engine's own parameter string.
    std::string parameters;

protected:
    /// `entries` is a member of the derived class; null for a family of the library itself.
    OModule(ModuleDescription description, EntryTable* entries);

    /// The two entries behind the common form of Recognize.
    struct RecognitionEntries {
        tagTAVERR (*setCallback)(LPCALLBACKFN progress);
        tagTAVERR (*recognize)(HIMG image, int32_t counters[3], TAV_LETTER_CALLBACK deliver);
    };

    virtual tagTAVERR LoadFile(HDYNMODULE& handle);
    /// Initialises the bound module.
    virtual tagTAVERR Start() { return TAV_OK; }
    virtual int Version() { return TAV_VERSION; }
    /// After the first successful start of the process.
    virtual void ReadEngineDefaults() {}
    virtual void Quit() {}
    virtual RecognitionEntries Engine() const { return {}; }

    virtual void VisitSettings(SettingsVisitor&) {}
    virtual void WriteItems(SettingsWriter& writer) { VisitSettings(writer); }

    /// What a recognition answers while the module is not ready.
    tagTAVERR NotReady() const { return IsLoaded() ? TAV_ERR_NOT_AVAILABLE : lastError_; }
    /// Enters the outcome of a start in the module table, and returns its result.
    tagTAVERR Report(int version, tagTAVERR result);

private:
    tagTAVERR Load();
    void Unload();
    void SetVersion(int version);
    void SetError(tagTAVERR code);

    const ModuleDescription description_;
    EntryTable* const entries_;
    HDYNMODULE handle_ = 0;
    bool ready_ = false;
    bool firstUse_ = true;
    tagTAVERR lastError_ = TAV_OK;
    size_t methodPosition_ = 0;
    std::thread::id loadingThread_;
    std::atomic<int> callsInside_ = 0;
};

/// Adds an engine's three counters to the statistics.
void AddCounters(STATISTIC& statistics, const int32_t counters[3]);

}  // namespace tav

/*
 * Carries a module through its life: load the file, bind the entries, start the engine, read
 * pages, quit and unload. Use does the first three and enters version and status in the module's
 * row; Release undoes them. Derived classes supply Start, Version, Quit and Engine. A fault during
 * a reading releases the module, and callsInside_ tells whether a call is still stuck in it, in
 * which case the file must stay loaded for the moment.
 */
#include "recognition/modules/module_object.h"

#include <tav/image.hpp>
#include <utility>

#include "platform/fault_guard.h"
#include "platform/module.h"
#include "platform/trace.h"
#include "platform/worker.h"
#include "recognition/manager/ocr_data.h"
#include "recognition/run/stopwatch.h"

namespace tav {
namespace {

/// The handle of a family of the library itself, for which nothing is loaded.
constexpr HDYNMODULE kBuiltIn = 1;

}  // namespace

OModule::OModule(ModuleDescription description, EntryTable* entries)
    : resident(description.resident), description_(std::move(description)), entries_(entries) {}

tagTAVERR OModule::Use() {
    if (IsLoaded()) return TAV_OK;
    // A file that cannot be loaded is entered with version 0, while a failed start gets
    // kModuleFailed.
    if (const tagTAVERR result = Load()) return Report(0, result);

    tagTAVERR result = entries_ ? entries_->Bind(handle_) : TAV_OK;
    // Here a missing entry is no error: the module stays loaded but not ready, and its row shows
    // version 0 and TAV_OK.
    if (result != TAV_OK && !description_.failsWithoutEntry) return Report(0, TAV_OK);

    int version = kModuleFailed;
    const auto start = [&] {
        if (const tagTAVERR refusal = Start()) return refusal;
        version = Version();
        // Only at the first start, so that a reload does not overwrite settings the client has
        // changed since.
        if (std::exchange(firstUse_, false)) ReadEngineDefaults();
        return TAV_OK;
    };
    if (result == TAV_OK) result = Enter([&] { return Guarded(start, FaultResult); });
    ready_ = result == TAV_OK;
    // Must come before Report, because Unload sets lastError_ back to TAV_OK. There is no quit,
    // since the start did not succeed.
    if (!ready_) Unload();
    return Report(ready_ ? version : kModuleFailed, result);
}

tagTAVERR OModule::Unuse() {
    // Such a module can be let go only by the thread that loaded it; others get TAV_ERR_QUIT and
    // it stays loaded.
    if (description_.boundToThread && loadingThread_ != std::this_thread::get_id()) return TAV_ERR_QUIT;
    if (!resident) Release();
    return TAV_OK;
}

void OModule::Release() {
    if (!IsLoaded()) return;
    // A quit would pull the engine's state from under the call that is stuck in it.
    if (ready_ && callsInside_ == 0) Enter([this] { return RunsWithoutFault([this] { Quit(); }); });
    Unload();
}

tagTAVERR OModule::Init() {
    TraceDetail("OModule::Init %s", description_.fileName);
    Release();  // one that a client has loaded beforehand would not enter its version
    const tagTAVERR result = Use();
    // Lets a module that is not resident go again; its version stays in the row and marks it as
    // started.
    Unuse();
    return result;
}

void OModule::Reload() {
    if (!HasStarted()) return;
    Release();
    Use();
    Unuse();
}

bool OModule::HasStarted() const {
    return description_.row != ModuleDescription::kNoRow && IsModuleStarted(description_.row);
}

tagTAVERR OModule::LoadFile(HDYNMODULE& handle) { return TavLoadInternalModule(description_.fileName, &handle); }

tagTAVERR OModule::Load() {
    TraceDetail("OModule::Load %s", description_.fileName);
    loadingThread_ = std::this_thread::get_id();
    // A family of the library has no file, and this nonzero handle makes it count as loaded.
    HDYNMODULE handle = kBuiltIn;
    const tagTAVERR result = entries_ ? LoadFile(handle) : TAV_OK;
    if (result == TAV_OK) handle_ = handle;
    return result != TAV_OK && LoadLackedMemory() ? TAV_ERR_MEMORY : result;
}

void OModule::Unload() {
    TraceDetail("OModule::Unload %s", description_.fileName);
    ready_ = false;
    progress = nullptr;
    lastError_ = TAV_OK;
    const HDYNMODULE handle = std::exchange(handle_, 0);
    if (!entries_) return;
    // Cleared before the file is freed, so that no entry points into code that is gone.
    entries_->Clear();
    if (callsInside_ == 0) {
        TavFreeModule(handle);
    } else {
        // Freeing the file now would remove the code under the stuck call, so it is left until
        // that work has ended.
        ReleaseAfterAbandonedWork(nullptr, [handle] { TavFreeModule(handle); });
    }
}

tagTAVERR OModule::Report(int version, tagTAVERR result) {
    if (description_.row != ModuleDescription::kNoRow) {
        SetVersion(version);
        SetError(result);
    }
    return lastError_ = result;
}

void OModule::SetVersion(int version) {
    Trace("Ok. Version: %d\n", version);
    OcrData().modules[description_.row].version = version;
}

void OModule::SetError(tagTAVERR code) {
    if (!HasStarted()) Trace("Not loaded. %x\n", Recorded(code));
    OcrData().modules[description_.row].status = code;
}

tagTAVERR OModule::Recognize(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver) {
    const RecognitionEntries engine = Engine();
    if (!ready_ || !engine.recognize) return TAV_ERR_NOT_AVAILABLE;
    engine.setCallback(progress);
    // Needs at least one method in the description.
    OcrData().runningMethod = description_.methods.front();
    ++OcrData().passesRun;

    int32_t counters[3] = {};
    const auto recognize = [&] {
        const Stopwatch stopwatch;
        const tagTAVERR result = Enter([&] { return engine.recognize(image.Handle(), counters, deliver); });
        statistics.engineTime += stopwatch.Milliseconds();
        return result;
    };
    const tagTAVERR result = Guarded(recognize, [this] {
        const tagTAVERR answer = FaultResult();  // before the new start, which is guarded too
        ThrowIfStopped();
        Release();
        // A resident module is started again at once; any other waits for the next Use.
        if (resident) Use();
        return answer;
    });
    // A failed reading adds no counts, though its time is counted if the engine returned.
    if (result == TAV_OK) AddCounters(statistics, counters);
    return result;
}

tagFILLINGMETHOD OModule::GetFirstFM() {
    methodPosition_ = 0;
    return GetNextFM();
}

tagFILLINGMETHOD OModule::GetNextFM() {
    // FM_COUNT marks the end: with five methods, the sixth call returns it, and so do later ones
    // until GetFirstFM starts over.
    return methodPosition_ < description_.methods.size() ? description_.methods[methodPosition_++] : FM_COUNT;
}

void OModule::WriteSettings(SettingsWriter& writer) {
    if (description_.frame != SectionFrame::TrailerOnly) {
        writer.Line("");
        writer.Line(std::string("; ") + description_.fileName);
        writer.Parameters(description_.parametersKey, parameters.c_str());
    }
    WriteItems(writer);
    if (description_.frame != SectionFrame::HeaderOnly) {
        writer.Line("");
        writer.Line(";");
    }
}

tagTAVERR OModule::ChangeSetting(SettingKey key) {
    if (key == description_.parametersKey) {
        // An empty text leaves the old parameters in place and still gives TAV_OK.
        if (std::string text = settext_get_rest(); !text.empty()) parameters = std::move(text);
        return TAV_OK;
    }
    SettingReader reader(key);
    VisitSettings(reader);
    return reader.Result();
}

// The order is fixed: {120, 20, 3} adds 120 characters, 20 words and 3 rejected.
void AddCounters(STATISTIC& statistics, const int32_t counters[3]) {
    statistics.characters += counters[0];
    statistics.words += counters[1];
    statistics.rejected += counters[2];
}

}  // namespace tav

// TavProcessPagesEx: loading, zoning, recognising and writing as four threads that work on different pages at once.
#include <tav/documents.h>
#include <tav/files.h>
#include <tav/image_settings.h>
#include <tav/preprocess.h>
#include <tav/recognition.h>
#include <tav/zones.h>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include "API/drivers/loaded_page.h"
#include "API/files/private_folder.h"
#include "platform/fault_guard.h"
#include "platform/paths.h"
#include "platform/scope_exit.h"
#include "platform/trace.h"
#include "platform/worker.h"

using namespace tav;

namespace {

constexpr size_t kMostPages = 300;

/// The full paths of the image files that the pattern matches, as many as there is room for.
std::vector<std::string> MatchingFiles(const char* pattern) {
    std::vector<std::string> files;
    char name[TAV_MAX_PATH];
    int search = 0;
    if (TavFindFirst(pattern, &search, name) != TAV_OK) return files;
    do {
        files.push_back(std::string(FolderOf(pattern)) + name);
    } while (files.size() < kMostPages && TavFindNext(search, name) == TAV_OK);
    TavFindClose(search);
    return files;
}

class PagePipeline {
public:
    explicit PagePipeline(const std::vector<std::string>& files) : slots_(files.size()) {
        for (size_t i = 0; i < files.size(); ++i) slots_[i].file = files[i];
    }

    /// Returns when all stages have ended. They work with the calling thread's settings.
    void Run() {
        if (folder_.Create() != TAV_OK) return;
        constexpr std::array kSteps = {&PagePipeline::Load, &PagePipeline::Zone, &PagePipeline::Recognise,
                                       &PagePipeline::Write};
        const std::function<void()> adoptSettings = CaptureThreadSettings();
        std::array<std::jthread, kSteps.size()> threads;
        for (int stage = 0; stage < std::ssize(kSteps); ++stage) {
            threads[stage] = std::jthread([&, stage, step = kSteps[stage]] {
                adoptSettings();
                RunStage(stage, step);
            });
        }
    }

private:
    /// It belongs to the stage that `stagesDone` names.
    struct Slot {
        std::string file;
        LoadedPage page;
        tagTAVERR result = TAV_OK;
        std::atomic<int> stagesDone = 0;
    };

    using Step = tagTAVERR (PagePipeline::*)(Slot& slot);

    void RunStage(int stage, Step step) {
        for (Slot& slot : slots_) {
            for (int done = slot.stagesDone; done < stage; done = slot.stagesDone) slot.stagesDone.wait(done);
            if (slot.result == TAV_OK) {
                slot.result = Guarded([&] { return (this->*step)(slot); }, FaultResult);
            }
            if (slot.result != TAV_OK) slot.page.Free();
            ++slot.stagesDone;
            slot.stagesDone.notify_all();
        }
    }

    tagTAVERR Load(Slot& slot) {
        TavSetImgFileName(slot.file.c_str());
        return slot.page.Load();
    }

    tagTAVERR Zone(Slot& slot) {
        if (const tagTAVERR error = TavPreprocessImg(slot.page.Handle())) return error;
        if (const tagTAVERR error = TavLocateZones(slot.page.Handle(), nullptr)) return error;
        // Recognition would zone such a page again, beside this stage, and zoning is not re-entrant.
        int count = 0;
        TavGetZoneCount(slot.page.Handle(), &count);
        return count > 0 ? TAV_OK : TAV_WARN_NO_ZONES;
    }

    tagTAVERR Recognise(Slot& slot) {
        const tagTAVERR result = TavRecognize(slot.page.Handle(), ".");
        return IsRecognised(result) ? TAV_OK : result;
    }

    tagTAVERR Write(Slot& slot) {
        const ScopeExit free([&] { slot.page.Free(); });
        char name[kFileNameSize];
        if (const tagTAVERR error = TavGetTmpFileName(folder_.Path().c_str(), "UTX", nullptr, name, sizeof name)) {
            return error;
        }
        return TavWriteRDFile(slot.page.Handle(), name);
    }

    std::vector<Slot> slots_;
    PrivateFolder folder_;  ///< of the written pages
};

}  // namespace

tagTAVERR TavProcessPagesEx(const char* unusedName, PROC_CALLBACKFN*, const char*) {
    Trace("TavProcessPagesEx(LPCSTR = %s)\n", api_trace_str(unusedName));
    LPCALLBACKFN progress = nullptr;
    TavGetCallback(&progress);
    TavSetCBProgMon(nullptr);

    char pattern[kFileNameSize] = "";
    IMG_SOURCE source = IMG_SOURCE_FILE;
    TavGetImgFileName(pattern, sizeof pattern - 1);
    TavGetImgSource(&source);
    TavSetImgRotation(IMG_ROTATE_NO);
    if (source == IMG_SOURCE_FILE) RunsWithoutFault([&] { PagePipeline(MatchingFiles(pattern)).Run(); });

    TavSetCBProgMon(progress);
    return api_trace_return(TAV_OK);
}

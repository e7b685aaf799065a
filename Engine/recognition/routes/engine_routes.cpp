// The votes of the engines for machine print. Core runs last, with the others' letters as hints, and its letters are
// the ones that the vote edits.
#include <tav/diagnostics.h>
#include <tav/image_ops.h>
#include <tav/text_model.h>
#include <tav/vote_routes.h>

#include <algorithm>

#include "platform/fault_guard.h"
#include "platform/trace.h"
#include "recognition/manager/engine_choice.h"
#include "recognition/manager/ocr_data.h"
#include "recognition/modules/module_objects.h"
#include "recognition/routes/readings.h"
#include "recognition/routes/routes.h"
#include "recognition/routes/side_by_side.h"
#include "recognition/run/stopwatch.h"

namespace tav {
namespace {

constexpr int kImageFaultFlag = 34009;
constexpr int kThreeEngineVoteFaultFlag = 35;
constexpr int kTwoEngineVoteFaultFlag = 34050;

struct EngineRole {
    const char* name;
    tagRECOGNITIONMODULE module;
    int faultFlag;
    tagDUMPSTAGE dumpStage;
};

constexpr EngineRole kKumbo = {"Kumbo", RM_KUMBO, 34010, DUMP_KUMBO};
constexpr EngineRole kKelvex = {"Kelvex", RM_KELVEX, 34020, DUMP_KELVEX};
constexpr EngineRole kCore = {"Core", RM_CORE, 34030, DUMP_CORE};

/// Reports each engine as a process of its own. Core's two processes become the halves of one.
tagTAVERR OcrProgressVote(tagPROGRESSMONITOR* progress) {
    // Leaves the shared voter unread once a stop is requested, because its state may already
    // belong to another page.
    if (IsStopRequested()) return TAV_ERR_CANCELLED;
    if (progress) {
        const OVoter& voter = Modules().voter;
        if (voter.runningEngine == RM_CORE) {
            // Worked out before the next line overwrites the process it depends on. Core's 40
            // percent in its first process becomes 20, and 40 percent in its second becomes 70.
            progress->percent = progress->percent / 2 + (progress->process == TAV_PROCESS_RECOGNIZE_1 ? 0 : 50);
            // With three engines, Kumbo, Kelvex and Core report as processes 1, 2 and 3. With two,
            // Core follows Kumbo directly and is process 2.
            progress->process = voter.route == RM_VOTE_3 ? TAV_PROCESS_RECOGNIZE_3 : TAV_PROCESS_RECOGNIZE_2;
        } else {
            progress->process = voter.runningEngine == RM_KUMBO ? TAV_PROCESS_RECOGNIZE_1 : TAV_PROCESS_RECOGNIZE_2;
        }
    }
    return OcrProgress(progress);
}

/// The image that the engines read, in whose pixels their letters are.
CImage& RecognitionImageOf(CImage& page) {
    CImage* image = nullptr;
    // The pointer starts as null, so a fault before it is set falls back to the page itself.
    if (!RunsWithoutFault([&] { ImgGetOCRImg(page.Handle(), &image); })) Tav2SetGPFFlag(kImageFaultFlag);
    return image ? *image : page;
}

void Dump(tagDUMPSTAGE stage, CImage& page, const LetterBuffer& letters) {
    DumpCucc(stage, page.Handle(), letters.Letters().data(), letters.Count());
}

/// One run of either route over one page.
class Route {
public:
    Route(tagRECOGNITIONMODULE route, CImage& page, STATISTIC& statistics)
        : route_(route), page_(page), statistics_(statistics) {}

    // Runs the engines, decides on one set of letters and delivers it. A reading that carries an
    // error has no letters, so `deliver` is not called for it and the error is returned. The
    // answer of `deliver` counts only when the reading itself succeeded.
    tagTAVERR Run(TAV_LETTER_CALLBACK deliver) {
        const Stopwatch stopwatch;
        Trace(HasThreeEngines() ? "3WRoute...\n" : "2WRoute...\n");
        all_.kumbo.mode = KUMBO_MODE_PLAIN;
        // OcrProgressVote is a free function and learns the route only from here.
        all_.voter.route = route_;
        // Returns before the letter buffers and the statistics are touched.
        if (!HasOnlyMachinePrint()) return TAV_OK;

        // A cancelled run returns before TakeLetters and can leave letters behind, which would
        // otherwise be counted as this page's.
        all_.voter.collected = {};
        all_.voter.collectedBeside = {};
        // An early end reports zero. The time is set after the delivery, so it includes the calls
        // of `deliver`.
        statistics_.engineTime = 0;
        DumpCucc(DUMP_PAGE, RecognitionImageOf(page_).Handle(), nullptr, 0);
        if (const tagTAVERR end = RunEngines()) return Recorded(end);

        const Reading voted = Decide();
        TraceDetail("r: %d; ", voted.result);
        TraceDetail("nChars: %d\n", voted.letters.Count());
        if (voted.HasLetters()) Dump(DUMP_VOTED, page_, voted.letters);
        const tagTAVERR refusal = Deliver(voted.letters, deliver);
        statistics_.engineTime = stopwatch.Milliseconds();
        return voted.result != TAV_OK ? voted.result : refusal;
    }

private:
    bool HasThreeEngines() const { return route_ == RM_VOTE_3; }

    // Zones of other routes do not matter here. A handprint zone of this route makes the answer
    // false, while one that belongs to another route does not, and a page without any zone of this
    // route also gives false.
    bool HasOnlyMachinePrint() const {
        const auto isOurs = [this](const CZone& zone) { return zone.rm == route_; };
        const auto isOtherPrint = [&](const CZone& zone) { return isOurs(zone) && zone.fm != FM_MACHINE_PRINT; };
        return std::ranges::any_of(page_.Zones(), isOurs) && std::ranges::none_of(page_.Zones(), isOtherPrint);
    }

    // ---- The engines. A result other than TAV_OK ends the route: a cancel, or an engine that cannot be loaded. ----

    tagTAVERR RunEngines() {
        // Whichever branch runs, Core comes afterwards, because kumbo_ and kelvex_ must be filled
        // before they can be lent to it as hints.
        if (RunsSideBySide()) {
            if (const tagTAVERR end = RunKumboBesideKelvex()) return end;
        } else {
            if (const tagTAVERR end = RunKumbo()) return end;
            if (const tagTAVERR end = HasThreeEngines() ? RunKelvex() : TAV_OK) return end;
        }
        // Fills prefersKelvex_, by which Decide later puts Kelvex ahead of Kumbo.
        if (HasThreeEngines()) ChooseMultiFontEngine(&page_, &prefersKelvex_);
        return RunCore();
    }

    /// Between its calls Kumbo retypes the zones, which Kelvex must not see.
    bool RunsSideBySide() const {
        if (!HasThreeEngines() || !ProcessData().parallelRecognition) return false;
        // RunKumboBesideKelvex has no such check of its own, whereas RunAlone skips an engine that
        // has not started.
        if (!all_.kumbo.HasStarted() || !all_.kelvex.HasStarted()) return false;
        // Kumbo is asked about the zones as it would find them. The isolation lasts only for this
        // question, and the zones are put back on return.
        const ZoneIsolation isolation(page_, route_, RM_KUMBO);
        return !OKumbo::TakesSeveralCalls(page_);
    }

    tagTAVERR RunKumbo() {
        const auto read = [this] {
            Trace("Kumbo runs...");
            return ReadWithKumbo(nullptr);
        };
        return RunAlone(kKumbo, kumbo_, read, [this] {
            // Runs while the letters are still in `collected`, before RunAlone moves them into
            // kumbo_.
            if (HasThreeEngines() && all_.kumbo.grouped) PutInReadingOrder(all_.voter.collected);
        });
    }

    tagTAVERR RunKelvex() {
        // Uses the same buffer as Kumbo, whose letters TakeLetters has moved out by then. Only the
        // side-by-side run needs the second buffer.
        return RunAlone(kKelvex, kelvex_, [this] { return ReadWithKelvex(GCollectLettersVote, KELVEX_MODE_ALONE); });
    }

    tagTAVERR RunCore() {
        return RunAlone(kCore, core_, [this] {
            OCore& core = all_.core;
            if (core.IsReady()) LendHintsToCore();
            Trace(HasThreeEngines() ? "Core runs..." : "Zorrel runs...");
            const tagTAVERR result =
                Read(kCore, [&] { return core.Recognize(page_, statistics_, GCollectLettersVote); });
            // Withdraws this page's hints whatever result Core gave, because the readings that
            // hold them last no longer than this Route.
            if (core.IsReady()) core.api.CorePutLetters(nullptr, nullptr, 0);  // a fault may have unloaded it
            // The answer to the final report becomes Core's result, so a client can still cancel
            // here.
            return result == TAV_OK ? ReportCoreDone() : result;
        });
    }

    /// An engine that reads in one process shows only the first half of Core's two; its end is the end of both.
    static tagTAVERR ReportCoreDone() {
        // With Core as the running engine, OcrProgressVote turns this into 100 / 2 + 50 = 100
        // percent, and into process 3 on the three-engine route.
        tagPROGRESSMONITOR done{.process = TAV_PROCESS_RECOGNIZE_2, .percent = 100, .reserved = {}};
        return OcrProgressVote(&done);
    }

    /// `finish` sees the engine's letters after a success, once the zones are back.
    template <class Recognition, class Finish = void (*)()>
    tagTAVERR RunAlone(
        const EngineRole& role, Reading& reading, const Recognition& recognize, const Finish& finish = [] {}) {
        OModule& engine = *ModuleObjectOf(role.module);
        // An engine that has not started is passed over. Its reading stays empty and OK, and the
        // route goes on with the others.
        if (!engine.HasStarted()) return TAV_OK;
        if (const tagTAVERR failure = engine.Use()) return failure;
        {
            // The inner scope puts the zones back before `finish` and before any of the returns
            // below.
            const ZoneIsolation isolation(page_, route_, role.module);
            // Must be set before the engine runs, since OcrProgressVote tells the engines apart by
            // it.
            all_.voter.runningEngine = role.module;
            engine.progress = OcrProgressVote;
            reading.result = recognize();
            engine.Unuse();
        }
        // Only a cancel ends the route here. After any other failure the reading stays without
        // letters, and TAV_OK below lets the next engine run.
        if (reading.result == TAV_ERR_CANCELLED) return TAV_ERR_CANCELLED;
        if (reading.result == TAV_OK) finish();
        TakeLetters(role, reading, all_.voter.collected);
        Dump(role.dumpStage, page_, reading.letters);
        return TAV_OK;
    }

    tagTAVERR RunKumboBesideKelvex() {
        all_.kumbo.Use();
        all_.kelvex.Use();
        // Only Kelvex reports. The voter names one running engine at a time, so reports from Kumbo
        // would be shown as Kelvex's.
        all_.kumbo.progress = nullptr;
        all_.kelvex.progress = OcrProgressVote;
        all_.voter.runningEngine = RM_KELVEX;
        ReadSideBySide();
        all_.kumbo.Unuse();
        all_.kelvex.Unuse();
        // Looked at only after both engines have ended and been given back. A cancel in either one
        // discards the letters of both.
        if (kumbo_.result == TAV_ERR_CANCELLED || kelvex_.result == TAV_ERR_CANCELLED) return TAV_ERR_CANCELLED;

        TakeLetters(kKumbo, kumbo_, all_.voter.collected);
        if (kumbo_.result == TAV_OK) Dump(DUMP_KUMBO, page_, kumbo_.letters);
        // Kelvex has filled a buffer of its own, so the two threads never append to the same one.
        TakeLetters(kKelvex, kelvex_, all_.voter.collectedBeside);
        if (kelvex_.result == TAV_OK) Dump(DUMP_KELVEX, page_, kelvex_.letters);
        return TAV_OK;
    }

    void ReadSideBySide() {
        // One isolation serves both threads, and Kelvex too reads the zones while they are marked
        // RM_KUMBO. Isolating them again for Kelvex would change them under the running Kumbo.
        const ZoneIsolation isolation(page_, route_, RM_KUMBO);
        // Hidden beforehand, so that Kumbo's thread has no zone to write to.
        for (CZone& zone : page_.Zones()) {
            if (zone.rm == RM_NONE) zone.type = ZONE_TYPE_IGNORED;
        }
        RunSideBySide(
            [this](TAV_SEMAPHORE* start) {
                Trace("Kumbo MP runs...");
                // Written on the second thread. It is read on the calling thread only after
                // RunSideBySide has joined the two.
                kumbo_.result = ReadWithKumbo(start);
                if (kumbo_.result != TAV_OK) Trace("Kumbo MP returns: %d\n", kumbo_.result);
            },
            [this] { kelvex_.result = ReadWithKelvex(GCollectLettersVote2, KELVEX_MODE_BESIDE_KUMBO); });
    }

    tagTAVERR ReadWithKumbo(TAV_SEMAPHORE* start) {
        // Cleared before each reading, so that a value from an earlier page cannot set off the
        // sorting in RunKumbo.
        all_.kumbo.grouped = false;
        return Read(kKumbo, [&] { return all_.kumbo.RecognizeZones(page_, kumboCounts_, GCollectLettersVote, start); });
    }

    tagTAVERR ReadWithKelvex(TAV_LETTER_CALLBACK collect, int mode) {
        Trace("Kelvex runs...");
        return Read(kKelvex, [&] { return all_.kelvex.RecognizeZones(page_, kelvexCounts_, collect, mode); });
    }

    /// With three engines, a fault is one engine's failure.
    template <class Recognition>
    tagTAVERR Read(const EngineRole& role, const Recognition& recognize) const {
        // With two engines a fault passes through to the caller of the route. With three it
        // becomes this engine's result, and the others still run.
        if (!HasThreeEngines()) return recognize();
        return Guarded(recognize, [&] {
            // Comes first, so that a stop is passed on as a stop and not recorded as a fault of
            // the engine.
            ThrowIfStopped();
            Tav2SetGPFFlag(role.faultFlag);
            return FaultResult();
        });
    }

    /// On the image that Kumbo has read, whose zones and tables are the page's in the pixels of the letters. On a page
    /// that is enlarged for reading, the page's own would give the letters of a table the wrong cells.
    void PutInReadingOrder(LetterBuffer& letters) {
        CImage& image = RecognitionImageOf(page_);
        // AtmSort works on the letters of an image, so they are attached for the sort and detached
        // again afterwards.
        letters.AttachTo(image);
        AtmSort(image.Handle());  // after a failure they are as they were
        letters = LetterBuffer::DetachFrom(image);
        all_.kumbo.grouped = false;
    }

    void LendHintsToCore() {
        const CoreEntries& core = all_.core.api;
        const auto lend = [&](const Reading& reading) {
            return core.CorePutLetters(page_.Handle(), reading.letters.Letters().data(), reading.letters.Count());
        };
        // When Core refuses Kumbo's letters, what it holds is cleared and they are offered once
        // more. The second answer is not looked at, and Core reads in either case.
        if (lend(kumbo_) != TAV_OK) {
            core.CorePutLetters(nullptr, nullptr, 0);
            lend(kumbo_);
        }
        if (HasThreeEngines()) lend(kelvex_);
        core.CoreSetHCHK(OcrData().checkHandle);
    }

    /// An engine that has failed has read nothing.
    void TakeLetters(const EngineRole& role, Reading& reading, LetterBuffer& collected) const {
        // Taken out before the result is checked, so that the letters of a failed engine are
        // dropped and do not stay for the next one.
        LetterBuffer letters = std::move(collected);
        if (reading.result != TAV_OK) return Trace("%s recognition error: %x\n", role.name, reading.result);
        if (role.module == RM_KELVEX) {
            Trace("Kelvex Ok, letters: %c\n", letters.Count());
        } else if (HasThreeEngines()) {
            Trace("%s Ok, letters: %d\n", role.name, letters.Count());
        } else {
            Trace("Ok, letters: %d\n", letters.Count());
        }
        reading.letters = std::move(letters);
    }

    // ---- The vote ----

    Reading Decide() {
        // Core stands first because the vote edits the first reading. If Core has 900 letters,
        // Kumbo none and Kelvex 870, the list shrinks to Core and Kelvex, and the vote is one of
        // two readings.
        std::vector<const Reading*> readings = {&core_, &kumbo_, &kelvex_};
        if (prefersKelvex_) std::swap(readings[1], readings[2]);
        std::erase_if(readings, [](const Reading* reading) { return !reading->HasLetters(); });
        // Without letters from Core there is no vote, even when both other engines have some.
        if (!core_.HasLetters() || !CanVote(readings)) return BestSingleReading();

        Reading voted = HasThreeEngines() ? VoteOnThreeEngineRoute(readings) : VoteOnTwoEngineRoute(readings);
        MarkZonesAsVoted(page_);
        if (voted.result == TAV_OK) return voted;
        Trace("Vote error: %x\n", voted.result);
        // After a failed vote the page still gets Core's letters, unvoted and with Core's own
        // result.
        return std::move(core_);
    }

    Reading VoteOnThreeEngineRoute(std::span<const Reading* const> readings) {
        readings.size() == 3 ? Trace("_VotePlusB...\n") : TraceDetail("_VotePlusA... ");
        // The vote needs the image in whose pixels the letters are, which need not be the page
        // itself.
        Reading voted = Vote(RecognitionImageOf(page_), readings);
        // The vote can change the number of letters, so Core's count is replaced. The word count
        // stays as Core left it.
        if (voted.result == TAV_OK) statistics_.characters = voted.letters.Count();
        if (voted.result == TAV_ERR_EXCEPTION || voted.result == TAV_ERR_POINTER) {
            Tav2SetGPFFlag(kThreeEngineVoteFaultFlag);
            // The voter is let go and taken again after a fault, so that the next vote does not
            // build on the state that the fault left.
            all_.voter.Release();
            all_.voter.Use();
        }
        return voted;
    }

    Reading VoteOnTwoEngineRoute(std::span<const Reading* const> readings) {
        RmMemCheckHeap(0);
        TraceDetail("External Voting... ");
        Reading voted = Vote(RecognitionImageOf(page_), readings);
        RmMemCheckHeap(0);
        if (voted.result == TAV_ERR_EXCEPTION) Tav2SetGPFFlag(kTwoEngineVoteFaultFlag);
        return voted;
    }

    // Takes the first reading with letters in the order Core, Kumbo, Kelvex, whatever
    // prefersKelvex_ says. If none has letters, the first failure in the order Kumbo, Kelvex, Core
    // is the result, and if none failed, an empty reading with TAV_OK. It moves the letters out,
    // so it can be asked only once.
    Reading BestSingleReading() {
        if (core_.HasLetters()) return std::move(core_);
        if (kumbo_.HasLetters()) return WithItsCounts(kumbo_, kumboCounts_);
        if (kelvex_.HasLetters()) return WithItsCounts(kelvex_, kelvexCounts_);
        for (const Reading* reading : {&kumbo_, &kelvex_, &core_}) {
            if (reading->result != TAV_OK) return {.result = reading->result};
        }
        return {};
    }

    // The caller's statistics were handed only to Core. When another engine's letters win on the
    // three-engine route, that engine's counts must replace them.
    Reading WithItsCounts(Reading& reading, const STATISTIC& counts) {
        if (HasThreeEngines()) {
            statistics_.characters = counts.characters;
            statistics_.words = counts.words;
        }
        return std::move(reading);
    }

    ModuleObjects& all_ = Modules();
    const tagRECOGNITIONMODULE route_;
    CImage& page_;
    STATISTIC& statistics_;
    // These start empty and Run does not reset them, so a Route serves for one run only.
    Reading kumbo_, kelvex_, core_;
    // Kumbo and Kelvex count apart from the caller's statistics and from each other, also when
    // they run at the same time.
    STATISTIC kumboCounts_{}, kelvexCounts_{};
    // Stays 0 on the two-engine route, where nothing sets it.
    BYTE prefersKelvex_ = 0;
};

}  // namespace

tagTAVERR ThreeEngineRoute(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver) {
    return Route(RM_VOTE_3, image, statistics).Run(deliver);
}

tagTAVERR TwoEngineRoute(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver) {
    return Route(RM_VOTE_2, image, statistics).Run(deliver);
}

}  // namespace tav

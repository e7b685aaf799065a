// The print of 9-pin printers, read by its own engine and, as far as the trade-off allows, by Kumbo and Core.
#include <tav/charset.h>
#include <tav/vote_routes.h>

#include <set>

#include "platform/trace.h"
#include "recognition/manager/ocr_data.h"
#include "recognition/modules/module_objects.h"
#include "recognition/routes/readings.h"
#include "recognition/routes/routes.h"
#include "recognition/run/single_engines.h"

namespace tav {
namespace {

constexpr BYTE kGoodQuality = 1;

// Serves for one run over one page. Each engine's letters pass through the shared store in
// `all_.dotMatrix`, and the readings kept here are what later steps choose from or vote on.
class DotMatrixRoute {
public:
    DotMatrixRoute(CImage& page, STATISTIC& statistics) : page_(page), statistics_(statistics) {}

    Reading Run() {
        // Cleared first because the own engine may not run at all, and a quality or letters left
        // from an earlier page would then be taken for this one's.
        all_.dotMatrix.quality = 0;
        all_.dotMatrix.collected = {};
        if (WantsOwnEngine()) dot_ = Collected(ReadWithOwnEngine());
        if (dot_.result == TAV_ERR_CANCELLED) return {.result = TAV_ERR_CANCELLED};
        if (TrustsOwnEngine()) return std::move(dot_);

        kumbo_ = ReadWithKumbo();
        if (kumbo_.result == TAV_ERR_CANCELLED) return {.result = TAV_ERR_CANCELLED};
        // Here the own engine has either read with less than good quality (balanced) or has not
        // run because Kumbo has started (fast). There is no vote in either case.
        if (tradeOff_ == TRADEOFF_BALANCED || tradeOff_ == TRADEOFF_FAST) return KumboOrOwnEngine();
        // Good quality lets the own engine vote with Kumbo. Otherwise Core takes its place, if it
        // has started.
        if (IsQualityGood()) {
            TraceDetail("_VotePlusA with Dot9 and Kumbo... ");
            return VoteOrTakeOne(dot_, kumbo_);
        }
        if (!all_.core.HasStarted()) return KumboOrOwnEngine();

        Reading core = ReadWithCore();
        if (core.result == TAV_ERR_CANCELLED) return {.result = TAV_ERR_CANCELLED};
        TraceDetail("_VotePlusA with Kumbo and Zorrel... ");
        return VoteOrTakeOne(kumbo_, core);
    }

private:
    bool IsQualityGood() const { return all_.dotMatrix.quality == kGoodQuality; }

    // In the fast trade-off the own engine only stands in for a Kumbo that has not started.
    bool WantsOwnEngine() const {
        if (tradeOff_ == TRADEOFF_FAST) return !all_.kumbo.HasStarted();
        return tradeOff_ == TRADEOFF_ACCURATE || tradeOff_ == TRADEOFF_BALANCED;
    }

    // Fast takes whatever the own engine gave if it ran, balanced asks for good quality, and
    // accurate goes on to the other engines regardless.
    bool TrustsOwnEngine() const {
        return tradeOff_ == TRADEOFF_FAST ? WantsOwnEngine() : tradeOff_ == TRADEOFF_BALANCED && IsQualityGood();
    }

    // The argument is evaluated first, so the engine has run by the time its letters are moved
    // out. All the engines here deliver through GCollectLettersDot, so each reading must be taken
    // before the next engine starts.
    Reading Collected(tagTAVERR result) { return {std::move(all_.dotMatrix.collected), result}; }

    /// The engine knows only the enabled characters, so it reads the zones of one filter at a time.
    tagTAVERR ReadWithOwnEngine() {
        // A set, so that zones with the same filter share one pass.
        std::set<tagCHR_FILTER> filters;
        for (const CZone& zone : page_.Zones()) {
            const bool hasFilter = zone.filter > FILTER_DEFAULT && zone.filter < FILTER_LIMIT;
            if (zone.fm == FM_DOT_MATRIX_9 && zone.rm == RM_DOT_MATRIX && hasFilter) filters.insert(zone.filter);
        }
        for (const tagCHR_FILTER filter : filters) {
            // Each pass sets the zones of other filters to FM_NONE, and later passes need those
            // zones again, hence a snapshot per pass.
            const ZoneSnapshot snapshot(page_, ZoneKeeps::Nothing);
            for (CZone& zone : page_.Zones()) {
                if (zone.filter != filter || zone.rm != RM_DOT_MATRIX) zone.fm = FM_NONE;
            }
            ChrSetEnachrs(filter);
            // An error ends the passes, but the caller still takes what the earlier ones
            // collected, together with the error.
            if (const tagTAVERR result = all_.dotMatrix.RecognizeAlone(page_, statistics_, GCollectLettersDot)) {
                Trace("Dot recognition error: %x\n", result);
                return result;
            }
        }
        return TAV_OK;
    }

    Reading ReadWithKumbo() {
        OKumbo& kumbo = all_.kumbo;
        const ScopeExit release([&] {
            if (!IsStopRequested()) kumbo.Unuse();
        });
        // Not reported as a failure: the empty reading leaves the choice to what the own engine
        // has read.
        if (kumbo.Use() != TAV_OK) return {};
        const ZoneIsolation isolation(page_, RM_DOT_MATRIX, RM_KUMBO, ZoneIsolation::Restores::Modules);
        kumbo.progress = OcrProgress;
        kumbo.mode = KUMBO_MODE_DOT_MATRIX;
        Reading reading = Collected(kumbo.RecognizeZones(page_, statistics_, GCollectLettersDot));
        // An engine that asks to be reloaded has read nothing worth keeping; after another failure what it has read
        // goes on, with its result.
        OcrData().kumboReloadRequested = reading.result == TAV_ERR_GENERAL;
        if (reading.result == TAV_ERR_GENERAL) reading.letters = {};
        return reading;
    }

    Reading ReadWithCore() {
        OCore& core = all_.core;
        core.Use();
        const ZoneIsolation isolation(page_, RM_DOT_MATRIX, RM_CORE, ZoneIsolation::Restores::Modules);
        if (core.IsReady()) core.api.CorePutLetters(nullptr, nullptr, 0);
        return Collected(core.Recognize(page_, statistics_, GCollectLettersDot));
    }

    // The order of the arguments is the order of preference when there is no vote or it fails: the
    // own engine before Kumbo, and Kumbo before Core.
    Reading VoteOrTakeOne(Reading& first, Reading& second) {
        MarkZonesAsVoted(page_);
        const Reading* const both[] = {&first, &second};
        if (first.HasLetters() && second.HasLetters() && CanVote(both)) {
            if (Reading voted = Vote(page_, both); voted.result == TAV_OK) return voted;
        }
        if (first.HasLetters()) return {std::move(first.letters)};
        // With Kumbo and Core both empty, the own engine may still have letters that were not good
        // enough for the vote.
        return second.HasLetters() ? Reading{std::move(second.letters)} : KumboOrOwnEngine();
    }

    /// A failure counts only when nothing at all was read.
    Reading KumboOrOwnEngine() {
        // Kumbo's letters keep their result, whereas those of the own engine go on without its
        // failure.
        if (kumbo_.HasLetters()) return std::move(kumbo_);
        if (dot_.HasLetters()) return {std::move(dot_.letters)};
        return {.result = kumbo_.result != TAV_OK ? kumbo_.result : dot_.result};
    }

    ModuleObjects& all_ = Modules();
    // Read once, so that the decisions of one run agree with each other.
    const RMTRADEOFF tradeOff_ = OcrData().tradeOff;
    CImage& page_;
    STATISTIC& statistics_;
    Reading dot_, kumbo_;
};

}  // namespace

// The letters are delivered even when the reading failed, and that failure outranks a refusal by
// the callback.
tagTAVERR DotMatrixVote(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver) {
    const Reading reading = DotMatrixRoute(image, statistics).Run();
    const tagTAVERR refusal = Deliver(reading.letters, deliver);
    return reading.result != TAV_OK ? reading.result : refusal;
}

}  // namespace tav

using namespace tav;

tagTAVERR Dot9Rec(HIMG handle, int) {
    ODot& engine = Modules().dotMatrix;
    // An engine that has not started is no failure, and the handle is then not looked at.
    if (!engine.HasStarted()) return TAV_OK;
    CImage* image = CImage::CheckHandle(handle);
    if (!image) return TAV_ERR_IMG_HANDLE;
    if (const tagTAVERR failure = engine.Use()) return Recorded(failure);
    // The filter is fetched here, before recognition, and set again on leaving, whether or not
    // recognition succeeds.
    const ScopeExit restoreFilter([filter = DefaultFilter()] { ChrSetEnachrs(filter); });
    return RecognizeWith(engine, *image);
}

// DotMatrixVote sets the quality back to 0 when it begins, so it has to be fetched before the next
// vote.
tagTAVERR OcrGetDot9Qty(int* quality) {
    if (!quality) return TAV_ERR_POINTER;
    *quality = Modules().dotMatrix.quality;
    return TAV_OK;
}

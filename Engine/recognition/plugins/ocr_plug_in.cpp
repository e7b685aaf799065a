/*
 * Has the registered recognition plug-ins read the zones that are assigned to them. RunPlugInPass
 * takes the plug-ins in turn, gathers the zones that carry each one's number, and loads a plug-in
 * only if it has some. The plug-in is then fed the page, told its zones and run, while its letters
 * arrive through CollectLettersU and its counters and time go into the statistics. A plug-in that
 * fails costs only its own zones, whereas a cancellation or a stop ends the whole pass.
 */
#include "recognition/plugins/ocr_plug_in.h"

#include <tav/image.hpp>

#include "recognition/letters/collection.h"
#include "recognition/modules/module_object.h"
#include "recognition/plugins/plug_in.h"
#include "recognition/run/stopwatch.h"

using namespace tav;

namespace {

/// One use of a recognition plug-in, which is unloaded with the object.
class OOcrPlugIn {
public:
    tagTAVERR Use(int identifier) {
        if (const tagTAVERR result = LoadPlugIn(OcrData().ocrPlugIns, identifier, module_, api_)) return result;
        // Whatever code the plug-in gives for a failed start, the caller sees TAV_ERR_INIT.
        return api_.modInit(0) == TAV_OK ? TAV_OK : TAV_ERR_INIT;
    }

    tagTAVERR Recognize(CImage& image, const std::vector<int>& zones, STATISTIC& statistics, LPCALLBACKFN progress) {
        const PageFeed feed = {api_.modStartWriteImg, api_.modWriteImg, api_.modStopWriteImg};
        if (const tagTAVERR result = FeedPage(image.Handle(), feed)) return result;
        ThrowIfStopped();
        int position = 0;
        // The plug-in sees its zones numbered from 0 without gaps: zones 2 and 5 of the page
        // become 0 and 1.
        for (const int zone : zones) api_.modAddZone(image.Zone(zone), position++);
        ThrowIfStopped();

        // Built from the same list in the same order as the zones were added, and kept in scope
        // while modProcess delivers letters.
        const PlugInNumbering numbering(zones);
        const Stopwatch stopwatch;
        int32_t counters[3] = {};
        const tagTAVERR result = api_.modProcess(counters, CollectLettersU, progress);
        // Time and counters are added before the result is looked at, so a failed run counts too.
        statistics.engineTime += stopwatch.Milliseconds();
        AddCounters(statistics, counters);
        return result;
    }

private:
    struct Entries : EntryTable {
        TAV_ENTRY(modRegister);
        TAV_ENTRY(modInit);
        TAV_ENTRY(modGetVer);
        TAV_ENTRY(modQuit);
        TAV_ENTRY(modStartWriteImg);
        TAV_ENTRY(modWriteImg);
        TAV_ENTRY(modStopWriteImg);
        TAV_ENTRY(modProcess);
        TAV_ENTRY(modAddZone);
    };

    Module module_;
    Entries api_;
};

std::vector<int> ZonesOf(const CImage& image, int identifier) {
    std::vector<int> zones;
    // An identifier below RM_FIRST_PLUG_IN gets no zones, so a plug-in cannot take over those of a
    // built-in module.
    for (int index = 0; index < image.ZoneCount() && identifier >= RM_FIRST_PLUG_IN; ++index) {
        if (image.Zone(index).rm == identifier) zones.push_back(index);
    }
    return zones;
}

}  // namespace

tagTAVERR tav::RunPlugInPass(CImage& image, STATISTIC& statistics, LPCALLBACKFN progress) {
    tagTAVERR passResult = TAV_OK;
    for (const PlugInInfo& registered : OcrData().ocrPlugIns) {
        const std::vector<int> zones = ZonesOf(image, registered.identifier);
        if (zones.empty()) continue;
        OOcrPlugIn plugIn;
        tagTAVERR result = plugIn.Use(registered.identifier);
        if (result == TAV_OK) result = plugIn.Recognize(image, zones, statistics, progress);
        // Comes before the result is judged, so a stopped run unwinds and is not reported as
        // skipped zones.
        ThrowIfStopped();
        if (result == TAV_ERR_CANCELLED) return result;
        // The error itself is reduced to a warning, and the remaining plug-ins still get their
        // turn.
        if (result != TAV_OK) passResult = TAV_WARN_ZONE_SKIPPED;
    }
    return passResult;
}

tagTAVERR OcrSetPlugInSTS(int identifier, int) {
    // The temporary object loads and initialises the plug-in, and is gone again at the end of this
    // statement.
    OOcrPlugIn().Use(identifier);
    return TAV_OK;
}

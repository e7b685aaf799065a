// Choosing the zoning engine, falling back, progress and the time-out.
#include <gtest/gtest.h>
#include <tav/recognition.h>
#include <tav/recognition_settings.h>
#include <tav/zone_list.h>
#include <tav/zone_location.h>

#include <algorithm>
#include <thread>

#include "doubles/zoning/zoning.h"
#include "platform/rect.h"
#include "support/page_image.h"
#include "support/rect_printing.h"
#include "support/started_library.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

// The two columns are what tells the engines apart: both find two zones here, but of different
// types.
ImagePtr TwoColumns() {
    TestPage page;
    page.Columns({200, 200, 2280, 1500}, 2, Prose(600));
    return ToImage(page);
}

// Joins the zone types in list order, so that one comparison checks both their number and their
// kind: two zones of type 'h' give "hh".
std::string Types(const CImage& image) {
    std::string types;
    for (const CZone& zone : image.Zones()) types += zone.type;
    return types;
}

/// The decomposition types columns as such; the zoning module makes plain text of them.
constexpr char kByDecomposition[] = "hh";
constexpr char kByModule[] = "11";

TEST(ZoneLocation, TheMethodChoosesTheEngine) {
    const StartedLibrary library;
    const ImagePtr image = TwoColumns();
    const std::pair<IMG_DECOMP, const char*> cases[] = {{DECOMP_AUTO, kByModule},
                                                        {DECOMP_LEGACY, kByDecomposition},
                                                        {DECOMP_STANDARD, kByModule},
                                                        {DECOMP_FAST, kByDecomposition}};
    for (const auto& [method, types] : cases) {
        SCOPED_TRACE(method);
        // The same image is zoned again and again, so a call must replace the zones of the call
        // before. If they piled up, the single-column call would count three zones instead of one.
        OcrSetDecompMethod(method);
        // The setting outlasts a call, and the turn before left it at 1.
        OcrSetForceSingleColumn(0);
        ASSERT_EQ(ZoneLocate(image->Handle(), nullptr), TAV_OK);
        EXPECT_EQ(Types(*image), types);
        OcrSetForceSingleColumn(1);
        ASSERT_EQ(ZoneLocate(image->Handle(), nullptr), TAV_OK);
        EXPECT_EQ(image->ZoneCount(), 1);
    }
}

TEST(ZoneLocation, RefusesWhatItCannotZone) {
    const StartedLibrary library;
    EXPECT_EQ(ZoneLocate(nullptr, nullptr), TAV_ERR_NO_IMAGE);
    // The accepted range includes both its ends: 75 and 2400 pass the check and find nothing on
    // blank paper, while one dpi beyond either end is refused.
    const std::pair<int, tagTAVERR> cases[] = {{74, TAV_ERR_IMG_RESOLUTION},
                                               {75, TAV_WARN_NO_ZONES},
                                               {2400, TAV_WARN_NO_ZONES},
                                               {2401, TAV_ERR_IMG_RESOLUTION}};
    for (const auto& [dpi, result] : cases) {
        const ImagePtr image = BlankImage({800, 800}, dpi);
        // This zone shows whether the list was touched. A refused resolution leaves it there,
        // while an accepted page drops it although no new zone takes its place.
        AppendZone(*image, {0, 0, 50, 50});
        EXPECT_EQ(ZoneLocate(image->Handle(), nullptr), result);
        EXPECT_EQ(image->ZoneCount(), result == TAV_WARN_NO_ZONES ? 0 : 1);
    }
}

TEST(ZoneLocation, GraphicsAreNumberedOnFromTheText) {
    const StartedLibrary library;
    TestPage page;
    page.Paragraph({200, 200, 2280, 1200}, Prose(300));
    page.Fill({200, 1600, 1100, 2500}, 0);
    const ImagePtr image = ToImage(page);
    OcrSetDecompMethod(DECOMP_LEGACY);
    ASSERT_EQ(ZoneLocate(image->Handle(), nullptr), TAV_OK);
    ASSERT_EQ(image->ZoneCount(), 2);
    // Numbers start at 0 and run through both kinds, so the graphics zone after one text zone gets
    // 1. A count of its own would give it 0.
    EXPECT_EQ(image->Zone(1).seq, 1);
}

TEST(ZoneLocation, ProgressArrivesOnTheCallingThreadAndCancelsOnlyTheModule) {
    const StartedLibrary library;
    // The callback captures nothing, so whatever it shares with the test has to be static.
    static std::vector<int> percents;
    static tagTAVERR answer;
    static const std::thread::id caller = std::this_thread::get_id();
    OcrSetCallback([](tagPROGRESSMONITOR* report) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        percents.push_back(report->percent);
        return answer;
    });
    const ImagePtr image = TwoColumns();
    for (const int timeOut : {60'000, -1}) {
        OcrSetRMTimeOut(timeOut);
        // Set anew in each turn, because the turn ends with the legacy method, which pays no heed
        // to the callback's answer.
        OcrSetDecompMethod(DECOMP_AUTO);
        percents.clear();
        answer = TAV_OK;
        ASSERT_EQ(ZoneLocate(image->Handle(), nullptr), TAV_OK);
        // Percentages may repeat but not fall, and the end is reported exactly once.
        EXPECT_TRUE(std::ranges::is_sorted(percents));
        EXPECT_EQ(std::ranges::count(percents, 100), 1);

        answer = TAV_ERR_CANCELLED;
        EXPECT_EQ(ZoneLocate(image->Handle(), nullptr), TAV_ERR_CANCELLED);
        EXPECT_EQ(image->ZoneCount(), 0) << "there is no fallback after a cancellation";
        // The callback still answers with a cancel here, yet the decomposition runs to its end.
        OcrSetDecompMethod(DECOMP_LEGACY);
        EXPECT_EQ(ZoneLocate(image->Handle(), nullptr), TAV_OK);
    }
    OcrSetCallback(nullptr);
}

TEST(ZoneLocation, FallsBackWithoutAUsableModule) {
    if (!EnterTempHome()) return;
    RemoveFromHome("xocr.dll");
    // The first turn has no module file at all. The second has a file of the right name, made from
    // a double without the entry that zoning needs.
    for (const bool moduleLacksEntry : {false, true}) {
        if (moduleLacksEntry) InstallDouble("sample.dll", "xocr.dll");
        // Started inside the loop, after the file is in place, so that the library meets this
        // turn's module. The start also has to bring back the default method, since the turn
        // before ended with DECOMP_STANDARD, which would fail the next check.
        const StartedLibrary library;
        const ImagePtr image = TwoColumns();
        EXPECT_EQ(ZoneLocate(image->Handle(), nullptr), TAV_OK);
        EXPECT_EQ(Types(*image), kByDecomposition);
        // Asking for the module by name rules out the fallback: the call fails and leaves no
        // zones.
        OcrSetDecompMethod(DECOMP_STANDARD);
        EXPECT_EQ(ZoneLocate(image->Handle(), nullptr), TAV_ERR_MODULE_NOT_LOADED);
        EXPECT_EQ(image->ZoneCount(), 0);
    }
}

TEST(ZoneLocation, SurvivesAModuleThatFailsThrowsOrStalls) {
    if (!EnterTempHome()) return;
    RemoveFromHome("xocr.dll");
    InstallDouble("zoning_double.dll", "xocr.dll");
    const StartedLibrary library;
    const ImagePtr image = TwoColumns();
    // The left edge of the rectangle carries the wanted behaviour to the double, so one installed
    // module can play each part in turn.
    const auto locate = [&](ZoningBehaviour behaviour) {
        const RECT rect{behaviour, 0, image->Width(), image->Height()};
        return ZoneLocate(image->Handle(), &rect);
    };
    for (const ZoningBehaviour behaviour : {kZoningFails, kZoningThrows}) {
        EXPECT_EQ(locate(behaviour), TAV_OK);
        EXPECT_EQ(Types(*image), kByDecomposition);
    }

    OcrSetCallback([](tagPROGRESSMONITOR*) { return TAV_OK; });
    OcrSetRMTimeOut(50);
    // Unlike a failure or an exception, a time-out is answered as such and not covered up by the
    // decomposition.
    EXPECT_EQ(locate(kZoningStalls), TAV_ERR_TIMEOUT);
    // The long time-out keeps the next call from being cut short. Its one zone, with the double's
    // own rectangle, proves that the module is in use again after the stall and that no fallback
    // stepped in.
    OcrSetRMTimeOut(60'000);
    ASSERT_EQ(locate(kZoningWorks), TAV_OK);
    ASSERT_EQ(image->ZoneCount(), 1);
    EXPECT_EQ(image->Zone(0).rect, kZoneOfDouble);
}

}  // namespace
}  // namespace tav::test

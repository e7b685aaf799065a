// What each module object hands to its engine, and how the results of the passes combine.
#include <gtest/gtest.h>
#include <tav/core_engine.h>
#include <tav/recognition.h>
#include <tav/recognition_settings.h>

#include <fstream>
#include <tav/letter.hpp>

#include "support/rect_printing.h"
#include "support/scripted_engines.h"
#include "support/started_library.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

using Calls = std::vector<std::string>;

tagTAVERR Recognize(const ImagePtr& page) { return TavRecognize(page->Handle(), "."); }

// The zones are listed in another order than the passes run: MICR comes first on the page, yet its
// engine is called last.
TEST(Passes, RunInTheirOrderWithTheirSettings) {
    if (!EnterTempHome()) return;
    EngineScript& script = InstallEngines(AllEngineFiles());
    const StartedLibrary library;
    OcrOmrSetParams(1, OMR_FRAME_YES, OMR_SENSE_LOWEST);
    OcrSetICR2KBParam(9);
    const ImagePtr page = PageWithZones({{FM_MICR},
                                         {FM_BRAILLE},
                                         {FM_OMR},
                                         {FM_BARCODE},
                                         {FM_HANDPRINT},
                                         {FM_HANDPRINT, RM_HANDPRINT},
                                         {FM_DOT_MATRIX_24, RM_KELVEX}});
    // Discards the calls made at start-up, so that the list below begins with the recognition.
    script.TakeCalls();
    ASSERT_EQ(Recognize(page), TAV_OK);
    EXPECT_EQ(LetterText(*page).size(), 7u);
    Calls calls = script.TakeCalls();
    // Core's calls are left out here; its own test further down checks them.
    std::erase_if(calls, [](const std::string& call) { return call.starts_with("Core"); });
    // clang-format off
    EXPECT_EQ(calls, (Calls{
        "KelvxRec 1111111 1 0",
        "ICRInit", "ICRDefaultSettings", "ICRSetMethod 1", "ICRSetParam 60 40 5", "ICRSetSpaceValid 1",
        "ICRSetDatabase 1", "ICRSetHCHK", "ICRRecognize 1111111", "ICRQuit",
        "ICRSetParams2 2 0 1 80", "SetLoadICR2KnwlgBsParam 9", "SetICR2SR 1", "SetICR2HCHK", "ICRRecognize2 1111111",
        "BarInit", "Bar2dInit", "BarSetEnabled 1 0", "BarRecognize 1111111", "Bar2dRecognize", "BarQuit", "Bar2dQuit",
        "OmrInit", "OmrSetCorrection 1", "OmrSetFrame 2", "OmrSetSensit 3", "OmrRecognize 1111111", "OmrQuit",
        "BrailInit", "BrailRecognize 1111111", "BrailQuit",
        "MatrInit", "MatrSetHCHK", "MatrRecognize 1111111", "MatrQuit"}));
    // clang-format on
}

// Outside the test because the progress callback is a plain function without captures.
std::vector<int> percents;

TEST(Passes, WarningsKeepTheLettersAndErrorsDoNot) {
    if (!EnterTempHome()) return;
    EngineScript& script = InstallEngines({"ZAN.DLL", "BAR.DLL", "OMR.DLL", "DOT.DLL"});
    const StartedLibrary library;
    // A warning about a barcode is returned and the letters stay, while TAV_WARN_PASS_ENDED is
    // turned into TAV_OK. An error, from opening the module or from reading, leaves the page
    // without any letters, those of the first zone included.
    const struct {
        const char* entry;
        int answer;
        tagFILLINGMETHOD method;
        int expected;
        const char* text;
    } cases[] = {{"BarRecognize", TAV_WARN_BAD_BARCODE, FM_BARCODE, TAV_WARN_BAD_BARCODE, "BD"},
                 {"CoreRecognize", TAV_WARN_PASS_ENDED, FM_BARCODE, TAV_OK, "B"},
                 {"OmrRecognize", 77, FM_OMR, 77, ""},
                 {"DotGetRecQuality", DOT_QUALITY_GOOD, FM_DOT_MATRIX_9, TAV_OK, "BC"},
                 {"OmrInit", 78, FM_OMR, 78, ""}};
    for (const auto& each : cases) {
        // Assigning the whole map also removes the answer of the case before.
        script.answers = {{each.entry, each.answer}};
        const ImagePtr page = PageWithZones({{}, {each.method}});
        EXPECT_EQ(Recognize(page), each.expected) << each.entry;
        EXPECT_EQ(LetterText(*page), each.text) << each.entry;
    }
}

TEST(Passes, EnginesWithoutAMeasureReportAlmostDone) {
    if (!EnterTempHome()) return;
    InstallEngines({"OMR.DLL"});
    const StartedLibrary library;
    // The comma operator lets one expression record the value and still return TAV_OK, which lets
    // the recognition go on.
    OcrSetCallback([](tagPROGRESSMONITOR* progress) { return percents.push_back(progress->percent), TAV_OK; });
    STATISTIC statistics{};
    ASSERT_EQ(OcrRecognize(PageWithZones({{FM_OMR}})->Handle(), ".", &statistics, 0), TAV_OK);
    // This engine gives no progress of its own, so the report jumps to 99 and reaches 100 at the
    // end.
    EXPECT_EQ(percents, (std::vector{99, 100}));
    EXPECT_EQ(statistics.words, 1);
}

TEST(Core, ReadsDotMatrixZonesInAPassOfTheirOwn) {
    if (!EnterTempHome()) return;
    EngineScript& script = InstallEngines({"ZAN.DLL"});
    const StartedLibrary library;
    OcrSetMethod(TRADEOFF_FAST);
    // In the masks below '1' stands for a zone to read in that pass and 'G' for one to leave. The
    // OCR-A zone is read first, as "G1G", then the dot-matrix zone, as "1GG"; the FM_NONE zone is
    // left out of both.
    const ImagePtr page = PageWithZones({{FM_DOT_MATRIX_24, RM_CORE}, {FM_OCRA, RM_CORE}, {FM_NONE}});
    script.TakeCalls();
    ASSERT_EQ(Recognize(page), TAV_OK);
    Calls calls = script.TakeCalls();
    // This call is removed wherever it occurs, since its place in the order is not under test.
    std::erase(calls, "CoreSetTextTopWindow 0");
    // The dot-matrix switch is on for the second pass alone and is turned off again afterwards, so
    // that it does not carry over to the next page.
    EXPECT_EQ(calls, (Calls{"CoreIsEnabled 2", "CoreSetFaxed 0", "CoreSetSureText 0", "CoreSetTextSizes 30 20",
                            "CoreSetProportional -1", "CoreSetMethode 1 0 -2", "CoreSetDot24 0", "CoreSetHCHK",
                            "CoreRecognize G1G", "CoreSetDot24 1", "CoreRecognize 1GG", "CoreSetDot24 0"}));
}

TEST(Kumbo, ReadsGroupByGroupAndReportsTheFirstFailure) {
    if (!EnterTempHome()) return;
    EngineScript& script = InstallEngines({"KMB.DLL"});
    const StartedLibrary library;
    // The filters 5 and 3 differ, so the zones cannot share a call. The last number of each call
    // is its filter, and the '1' in the mask is the zone read: "i1 0 3" reads the second zone.
    const ImagePtr page = PageWithZones({{FM_DOT_MATRIX_9, RM_KUMBO, 5}, {FM_MACHINE_PRINT, RM_KUMBO, 3}});
    ASSERT_EQ(Recognize(page), TAV_OK);
    EXPECT_EQ(script.TakeCalls("Rec"),
              (Calls{"mKumboRec i1 0 3", "mKumboRec ii 0 5", "mKumboRec ii 0 3", "mKumboRec 1i 0 5"}));

    // An ordinary failure such as 77 lets all four calls run and is returned at the end. A cancel
    // or TAV_ERR_GENERAL stops at once, and a cancel on the second call replaces the 77 of the
    // first.
    const struct {
        int first, second, result, calls;
    } cases[] = {
        {77, 0, 77, 4},
        {TAV_ERR_CANCELLED, 0, TAV_ERR_CANCELLED, 1},
        {TAV_ERR_GENERAL, 0, TAV_ERR_GENERAL, 1},
        {77, TAV_ERR_CANCELLED, TAV_ERR_CANCELLED, 2},  // a cancel is never hidden behind a failure
    };
    for (const auto& each : cases) {
        int calls = 0;
        // The reader refers to variables of this turn of the loop, so it is replaced on every turn
        // and cleared after the last.
        script.readers["mKumboRec"] = [&](EngineCall& call) {
            ++calls;
            // Reads even when it is about to fail, which leaves letters behind in the engine for
            // the check after the loop.
            return call.Read(), tagTAVERR(calls == 1 ? each.first : calls == 2 ? each.second : 0);
        };
        EXPECT_EQ(Recognize(page), each.result) << &each - cases;
        EXPECT_EQ(calls, each.calls) << &each - cases;
        // After TAV_ERR_GENERAL the engine is opened anew; after the other results it is not.
        EXPECT_EQ(script.TakeCalls("mKumboInit").size(), each.first == TAV_ERR_GENERAL ? 1u : 0u) << &each - cases;
    }

    // The letters that the failed run has left behind are not this page's.
    script.readers.clear();
    const ImagePtr next = PageWithZones({{FM_MACHINE_PRINT, RM_KUMBO, 31}});
    EXPECT_EQ(KumboRec(next->Handle(), 0, nullptr), TAV_OK);
    EXPECT_EQ(LetterText(*next), "A");
}

TEST(BarcodeKit, MakesLettersOfWhatItReads) {
    if (!EnterTempHome()) return;
    EngineScript& script = InstallEngines({"SEAFCS32.DLL"});
    const StartedLibrary library;
    OcrSetAtmSort(0);
    BAR_ENA enabled[BAR_TYPE_COUNT] = {};
    // The one type enabled here becomes the selection 1. A zone of FM_BARCODE_2D asks for 4096
    // whatever is enabled, as the second run shows.
    enabled[BAR_CODE39_CHECKED] = 1;
    OcrBarSetEnabled(enabled);
    script.barcodes = {
        {"QR", {.length = 0, .type = FCS_2D, .quality = 90, .x = 8, .y = 4, .width = 395, .height = 90}}};
    script.partialReads = 1;
    const ImagePtr page = PageWithZones({{FM_BARCODE}});
    script.TakeCalls();
    ASSERT_EQ(Recognize(page), TAV_OK);
    EXPECT_EQ(script.TakeCalls("Fcs"),
              (Calls{"FcsApiOpen", "FcsCreateWorkImage", "FcsLoadImage II", "FcsSelectBarCodeTypes 1",
                     "FcsSetBarCodeMetrics 0 0 5 1 C", "FcsReadBarCodes 10 4 0 1", "FcsFreeImage", "FcsApiClose"}));
    // The text of the barcode becomes one letter per character, followed by a closing 0x7F.
    ASSERT_EQ(LetterText(*page), "QR\x7F");
    // The last letter of the text itself, before the closing one.
    const tagLETTER last = page->Letters()[1];
    EXPECT_EQ(Box(last), (RECT{105, 100, 500, 180}));
    EXPECT_EQ(last.alternatives[0], BAR_2D);
    // Quality and uncertainty add up to 100, so 90 becomes 10.
    EXPECT_EQ(Uncertainty(last), 10);
    BAR_TYPE type = BAR_EAN;
    OcrBarGetLastType(&type);
    EXPECT_EQ(type, BAR_2D);

    const std::string ini = HomePath("kit.ini");
    // The values can be followed into the calls below: the width 1.5, the search order, Filtering
    // as "CF=3", two barcodes at most, and the fixed length as the third number of the read.
    std::ofstream(ini) << "[Parameters]\nQuality=0\nOrientation=9\nSpecSizeWidth=1.5\nFiltering=3\nSearchOrder=2,1,0\n"
                          "MaxBarsToRead=2\nFixSymbolLength=1\n";
    OcrSetEngineSpecParams(RM_BARCODE_2D, ini.c_str(), static_cast<int>(ini.size()));
    // A failure code of the kit itself is reported as TAV_ERR_GENERAL.
    script.answers["FcsReadBarCodes"] = 1;
    EXPECT_EQ(Recognize(PageWithZones({{FM_BARCODE_2D}})), TAV_ERR_GENERAL);
    EXPECT_EQ(script.TakeCalls("BarCode"), (Calls{"FcsSelectBarCodeTypes 4096", "FcsSetBarCodeSearchOrder 2 1 0",
                                                  "FcsSetBarCodeMetrics 1.5 0 5 7 CF=3", "FcsReadBarCodes 2 4 1 1"}));
}

TEST(AsianMode, HandsThePageAndTheFileNameToTheModule) {
    if (!EnterTempHome()) return;
    EngineScript& script = InstallEngines({"Asian.DLL", "xocr.dll"});
    const int32_t values[] = {1, 2};
    // Both engines are installed but the library is not yet started, so neither function is
    // available.
    EXPECT_EQ(OcrAsnProcessPages(1, 2, 3), TAV_ERR_NOT_AVAILABLE);
    EXPECT_EQ(PlinxRecognize2(nullptr, nullptr, values, nullptr, 3, 4, nullptr), TAV_ERR_NOT_AVAILABLE);
    OcrSetAnyFontEngineMode(TAV_ENGINE_ASIAN);
    const StartedLibrary library;
    EXPECT_EQ(OcrAsnSetLanguages(4, 0), TAV_ERR_ARGUMENT);
    OcrAsnSetLanguages(ASN_KOREAN, 1);
    OcrAsnSetSettings(ASN_FORMAT_RTF, 0, 0, 5);
    // Clears the record, so that the settings call below is known to come from the recognition
    // itself.
    script.TakeCalls();
    EXPECT_EQ(TavRecognize(PageWithZones({{}})->Handle(), "page.rtf"), TAV_OK);
    // The file name goes to the module as given.
    EXPECT_EQ(script.TakeCalls(), (Calls{"AsianSetSettings 77 3 0 2", "AsianRec 1 page.rtf"}));
    // A page whose one zone is ignored has nothing to read and ends in a warning.
    EXPECT_EQ(Recognize(PageWithZones({{.type = ZONE_TYPE_IGNORED}})), TAV_WARN_NO_TEXT);

    EXPECT_EQ(PlinxRecognize2(nullptr, nullptr, values, nullptr, 3, 4, nullptr), TAV_OK);
    // The engine is opened and closed around this single call, and the two values of the array are
    // passed on ahead of 3 and 4.
    EXPECT_EQ(script.TakeCalls(), (Calls{"InitRecognition", "RecognizePage 1 2 3 4", "ShutdownRecognition"}));
}

}  // namespace
}  // namespace tav::test

// The recognition of a page: its checks, its letters, its callbacks, and engines that fail.
#include <gtest/gtest.h>
#include <tav/core_engine.h>
#include <tav/documents.h>
#include <tav/files.h>
#include <tav/image_ops.h>
#include <tav/recognition.h>
#include <tav/recognition_settings.h>
#include <tav/spell_settings.h>
#include <tav/text_model.h>
#include <tav/zones.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <future>
#include <tav/charcode.hpp>
#include <tav/letter.hpp>
#include <thread>

#include "API/last_error.h"
#include "imagefile/pdf/pdf_info.h"
#include "platform/scope_exit.h"
#include "support/real_fault.h"
#include "support/scripted_engines.h"
#include "support/started_library.h"
#include "support/temp_folder.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

using Calls = std::vector<std::string>;

// The caller's ImagePtr keeps the page alive through the call, even when it is a temporary made in
// the argument, so a test that holds the pointer can inspect zones and letters afterwards.
tagTAVERR Recognize(const ImagePtr& page) { return TavRecognize(page->Handle(), "."); }

TEST(Recognition, RefusesBadPages) {
    if (!EnterTempHome()) return;
    InstallEngines({"ZAN.DLL"});
    // The same null handle is tried before and after the library starts. TAV_ERR_INIT comes first,
    // which shows that the check for a started library precedes the check of the page.
    EXPECT_EQ(TavRecognize(nullptr, "."), TAV_ERR_INIT);
    const StartedLibrary library;
    EXPECT_EQ(TavRecognize(nullptr, "."), TAV_ERR_NO_IMAGE);
    // The lower limit of the resolution is inclusive: 74 is refused and 75 is read.
    EXPECT_EQ(Recognize(PageWithZones({{}}, 74)), TAV_ERR_IMG_RESOLUTION);
    EXPECT_EQ(Recognize(PageWithZones({{}}, 75)), TAV_OK);
    // These two widths sit on either side of the upper limit at the resolution that BlankImage
    // gives, so a shift of one pixel in the limit fails here.
    for (const int width : {6826, 6827}) {
        const ImagePtr page = BlankImage({width, 200});
        AppendZone(*page, {10, 10, 100, 100});
        EXPECT_EQ(Recognize(page), width == 6826 ? TAV_OK : TAV_ERR_IMG_TOO_LARGE);
    }
    // The refusal names the page's size at the resolution that it states, and the limit.
    const ImagePtr tall = BlankImage({850, 1800});
    // The two directions differ on purpose. The length is 1800 / 75 = 24 inches, over the limit of
    // 22.75, while the horizontal 300 would make it 6 inches and let the page pass.
    tall->SetResolution({300, 75});
    AppendZone(*tall, {10, 10, 100, 100});
    EXPECT_EQ(Recognize(tall), TAV_ERR_IMG_TOO_LARGE);
    char text[200] = {};
    // The array starts zeroed and the call is told of one byte less than it has, so the text ends
    // in a zero even if the message fills the whole space offered.
    EXPECT_EQ(TavGetLastError(nullptr, text, sizeof text - 1), TAV_ERR_IMG_TOO_LARGE);
    EXPECT_STREQ(
        text, "the page is 24.00 inches long at the 75 dpi that it states, and a page of at most 22.75 inches is read");
    EXPECT_EQ(Recognize(PageWithZones({{.filter = 64}})), TAV_ERR_ARGUMENT);
    EXPECT_EQ(Recognize(PageWithZones({{.rm = tagRECOGNITIONMODULE(-1)}})), TAV_ERR_ARGUMENT);
    // A page without a zone to read ends in a warning, not an error.
    EXPECT_EQ(Recognize(PageWithZones({{.type = ZONE_TYPE_GRAPHICS}})), TAV_WARN_NO_TEXT);
    // Just ZAN.DLL is installed, so the OMR zone has no engine. The run skips it and reports a
    // warning instead of failing the page.
    EXPECT_EQ(Recognize(PageWithZones({{.fm = FM_OMR}, {}})), TAV_WARN_ZONE_SKIPPED);
}

TEST(Recognition, APageWhoseLettersAllTurnOutToBeAPictureHasNoText) {
    if (!EnterTempHome()) return;
    EngineScript& script = InstallEngines({"ZAN.DLL", "xocr.dll"});
    const StartedLibrary library;
    // Four doubtful letters in the corner of a square zone: the consolidation after the reading takes the zone for a
    // picture and drops them, as it does with the print that an engine reads into a photograph.
    const RECT square{1000, 1000, 1200, 1200};
    script.readers["CoreRecognize"] = [&](EngineCall& call) {
        // The first letter serves as a pattern for the four new ones, so they keep its zone and
        // other fields. It has to be copied before clear() destroys it.
        tagLETTER letter = call.letters[0];
        call.letters.clear();
        for (const char character : std::string_view("wxyz")) {
            // All four letters get the same box of 20 by 30 pixels in a zone of 200 by 200, so
            // they cover 600 of its 40000 square pixels.
            SetBox(letter, {square.left, square.top, square.left + 20, square.top + 30});
            SetUncertainty(letter, 90);
            letter.code = character;
            letter.pointSize = 6;
            call.letters.push_back(letter);
        }
        return call.Read();
    };
    IMG_DECOMP method = DECOMP_AUTO;
    ASSERT_EQ(OcrGetDecompMethod(&method), TAV_OK);
    // The method is put back even when an ASSERT leaves the test early. Being declared after the
    // library, this guard runs before the library shuts down.
    const ScopeExit restoreMethod([&] { OcrSetDecompMethod(method); });
    ASSERT_EQ(OcrSetDecompMethod(DECOMP_STANDARD), TAV_OK);
    const ImagePtr page = BlankImage({2400, 3000});
    TavLocateZones(page->Handle(), nullptr);  // the zoning module finds nothing, and its zones are the page's
    AppendZone(*page, square);

    const std::string model = HomePath("page.atm");
    EXPECT_EQ(TavRecognize(page->Handle(), model.c_str()), TAV_WARN_NO_TEXT);
    // The zone itself stays on the page. Its type changes to graphics and its letters go.
    ASSERT_EQ(page->ZoneCount(), 1);
    EXPECT_EQ(page->Zone(0).type, ZONE_TYPE_GRAPHICS);
    EXPECT_TRUE(page->Letters().empty());
    // The model is read back because the page was written to it as well: the letters dropped from
    // the page must not survive in the file.
    EXPECT_EQ(OcrReadAtm(page->Handle(), model.c_str(), 0), TAV_WARN_NO_TEXT) << "the text model has the page";
}

TEST(Recognition, AZoneWhoseEngineIsMissingNamesItsModuleAlsoOnAPageLeftBlank) {
    if (!EnterTempHome()) return;
    InstallEngines({"KMB.DLL"});
    // A file that exists but holds plain text separates the two messages: DOT.DLL is found and
    // fails to load, while the other modules are absent.
    WriteFileText(HomePath("DOT.DLL"), "no shared object");
    const StartedLibrary library;
    // Each case pairs the zones of a page with the start of the message expected. In the second
    // one a zone that Kumbo can read stands before the OMR zone, and the message must still name
    // the missing module.
    const struct {
        std::vector<ZoneRequest> zones;
        std::string lacked;
    } kCases[] = {
        {{{.fm = FM_OMR}}, "OMR.DLL is not installed in "},
        {{{.rm = RM_KUMBO}, {.fm = FM_OMR}}, "OMR.DLL is not installed in "},
        {{{.rm = RM_CORE}}, "ZAN.DLL is not installed in "},
        {{{.rm = RM_VOTE_3}}, "ZAN.DLL or kelvx.dll is not installed in "},
        {{{.fm = FM_BARCODE}}, "BAR.DLL or SEAFCS32.DLL is not installed in "},
        {{{.rm = RM_DOT_MATRIX}}, "DOT.DLL cannot be loaded from "},
    };
    for (const auto& [zones, lacked] : kCases) {
        EXPECT_EQ(Recognize(PageWithZones(zones)), TAV_WARN_ZONE_SKIPPED) << lacked;
        EXPECT_EQ(LastErrorText(), lacked + HomePath());
    }
    // With this mode a zone that names no module needs the core engine, so the page is skipped
    // although KMB.DLL is installed.
    ASSERT_EQ(OcrSetAnyFontEngineMode(TAV_ENGINE_CORE), TAV_OK);
    EXPECT_EQ(Recognize(PageWithZones({{}})), TAV_WARN_ZONE_SKIPPED);
    EXPECT_EQ(LastErrorText(), "ZAN.DLL is not installed in " + HomePath());
}

TEST(Recognition, TakesTheTextLayerOfAPdfPage) {
    if (!EnterTempHome()) return;
    InstallEngines({"ZAN.DLL", "KMB.DLL"});  // the voting starts only with both
    const StartedLibrary library;
    // Two identical pages are needed: the first is read by the engine alone and supplies both a
    // letter for the text layer and the text to compare with.
    const ImagePtr scan = PageWithZones({{.rm = RM_CORE}, {.rm = RM_CORE}}),
                   page = PageWithZones({{.rm = RM_CORE}, {.rm = RM_CORE}});
    ASSERT_EQ(Recognize(scan), TAV_OK);
    PDFINFO* info = new PDFINFO;
    // The layer is filled through the same pointer after the page has received it, so the test
    // counts on the page keeping this object and not a copy.
    page->SetPdfInfo(info);
    // One letter goes into the layer, so the second zone still depends on the engine.
    ASSERT_TRUE(info->letters.Assign(scan->Letters().data(), 1));
    // The engine's own reading starts with another character, so a Z in the result can come from
    // nowhere but the layer. With "BB" on the scan, the page has to read "ZB".
    info->letters.records[0].code = 'Z'_chr;
    info->letters.records[0].doubt = 0;
    ASSERT_EQ(Recognize(page), TAV_OK);
    EXPECT_EQ(LetterText(*page), "Z" + LetterText(*scan).substr(1));
}

TEST(Recognition, StampsLettersAndGivesTheZonesBack) {
    if (!EnterTempHome()) return;
    EngineScript& script = InstallEngines({"ZAN.DLL"});
    const StartedLibrary library;
    script.readers["CoreRecognize"] = [](EngineCall& call) {
        call.letters[0].alternatives[1] = CHR_SOFT_HYPHEN;
        tagLETTER atEdge = call.letters[1];
        // The extra letter ends exactly at 600. The text expected below is "BB", without a third
        // B, so the run has to drop this one.
        atEdge.left = 600 - atEdge.width;
        call.letters.push_back(atEdge);
        return call.Read();
    };
    // The zones differ so that both paths are seen: the default filling method is resolved to
    // machine print in the letter, while FM_OCRB is passed on as it is.
    const ImagePtr page = PageWithZones({{.fm = FM_DEFAULT}, {.fm = FM_OCRB, .filter = FILTER_DIGITS}});
    ASSERT_EQ(Recognize(page), TAV_OK);
    ASSERT_EQ(LetterText(*page), "BB");
    const tagLETTER first = page->Letters()[0], second = page->Letters()[1];
    EXPECT_EQ(Engine(first), RM_CORE);
    EXPECT_EQ(FillingMethod(first), FM_MACHINE_PRINT);
    EXPECT_EQ(FillingMethod(second), FM_OCRB);
    // The engine delivered a soft hyphen here, and the page must hold a plain one.
    EXPECT_EQ(first.alternatives[1], '-'_chr);
    EXPECT_FALSE(IsOutsideFilter(first));
    // A B read in a zone for digits is kept and marked, not removed.
    EXPECT_TRUE(IsOutsideFilter(second));

    const CZone& zone = page->Zone(0);
    // The run works with resolved values, such as RM_CORE in the letters, but the zone must come
    // back with the defaults that the client gave it.
    EXPECT_TRUE(zone.fm == FM_DEFAULT && zone.rm == RM_AUTO && zone.filter == FILTER_DEFAULT);
    EXPECT_EQ(zone.reserved, ZONE_SPELL_CHECK | ZONE_SPELL_CORRECT);
    EXPECT_EQ(zone.charSetMask, 2u);
    EXPECT_EQ(page->Zone(1).charSetMask, 1u);

    // The reader script is unchanged, so the turn from "BB" to "ZZ" comes from the tree that was
    // loaded.
    OcrLoadTree("tree");
    ASSERT_EQ(Recognize(page), TAV_OK);
    EXPECT_EQ(LetterText(*page), "ZZ");

    script.readers["CoreRecognize"] = [](EngineCall& call) {
        // The page has zones 0 and 1, so 2 is the first index out of range. One such letter fails
        // the whole run, and the "ZZ" of the run before must not remain on the page.
        call.letters[1].zone = 2;
        return call.Read();
    };
    EXPECT_EQ(Recognize(page), TAV_ERR_ZONE);
    EXPECT_EQ(LetterText(*page), "");
}

TEST(Recognition, StampsTheSpellingLanguageWhereTheEngineLeftNoneAndItFits) {
    if (!EnterTempHome()) return;
    EngineScript& script = InstallEngines({"ZAN.DLL"});
    const StartedLibrary library;
    script.readers["CoreRecognize"] = [](EngineCall& call) {
        // The first letter arrives with a language and the second without, so each run shows both
        // that French is left alone and what an empty stamp becomes.
        StampLanguage(call.letters[0], LANG_FRENCH);
        return call.Read();
    };
    const ImagePtr page = PageWithZones({{}, {}});
    const auto stamped = [&](const tagLETTER& letter) { return StampedLanguage(letter); };
    for (const auto& [spelling, expected] : {std::pair{LANG_GERMAN, LANG_GERMAN},
                                             {LANG_INDONESIAN, LANG_INDONESIAN},
                                             {LANG_INTERLINGUA, LANG_NONE},
                                             {LANG_KABARDIAN, LANG_NONE}}) {
        ASSERT_EQ(TavSetSpellLanguage(spelling), TAV_OK);
        ASSERT_EQ(Recognize(page), TAV_OK);
        // The size is asserted because the second letter is accessed by index below.
        ASSERT_EQ(page->Letters().size(), 2u);
        std::vector<int> languages;
        std::ranges::transform(page->Letters(), std::back_inserter(languages), stamped);
        EXPECT_EQ(languages, (std::vector<int>{LANG_FRENCH, expected})) << spelling;
        // Stamping a language must leave the engine's stamp in the same letter intact.
        EXPECT_EQ(Engine(page->Letters()[1]), RM_CORE);
    }
    TavSetSpellLanguage(LANG_ANY);
}

TEST(Recognition, BoxesOfAnEnlargedPageAreInItsOwnPixels) {
    if (!EnterTempHome()) return;
    InstallEngines({"ZAN.DLL"});
    const StartedLibrary library;
    CImage page;
    ASSERT_TRUE(page.Create({400, 300}, {150, 150}, 8) && page.SetRect(nullptr));
    AppendZone(page, {250, 200, 390, 280});
    ASSERT_EQ(TavRecognize(page.Handle(), "."), TAV_OK);
    // At a factor of 2 the engine sees the zone's corner (250, 200) at (500, 400). The letter is
    // expected at (250, 200) again, so position and size have to be divided back.
    ASSERT_EQ(page.GetEnhancementFactor(), 2);
    const tagLETTER letter = page.Letters()[0];
    EXPECT_EQ(std::tuple(letter.left, letter.top, letter.width, letter.baseline), std::tuple(250, 200, 10, 10));
}

TEST(Recognition, AppendsEveryPageToTheTextModel) {
    if (!EnterTempHome()) return;
    InstallEngines({"ZAN.DLL"});
    char folder[512] = "";
    // The folder is asked for before the inner block, because it is looked at once more after the
    // library has shut down.
    TavGetTmpPath(folder, sizeof folder);
    {
        const StartedLibrary library;
        const std::string model = HomePath("pages.atm");
        const ImagePtr blank = PageWithZones({{.type = ZONE_TYPE_IGNORED}}), page = PageWithZones({{}, {}});
        // The blank page yields a warning and still takes place 0 in the model, which puts the
        // page with text at index 1. Skipping empty pages would shift every later index.
        EXPECT_EQ(TavRecognize(blank->Handle(), model.c_str()), TAV_WARN_NO_TEXT);
        EXPECT_EQ(TavRecognize(page->Handle(), model.c_str()), TAV_OK);
        EXPECT_EQ(OcrReadAtm(blank->Handle(), model.c_str(), 0), TAV_WARN_NO_TEXT);
        // Page 1 is read into the blank image, so the "BB" found there comes from the file and not
        // from an earlier recognition.
        EXPECT_EQ(AtmReadAtm(model.c_str(), 1, blank->Handle()), TAV_OK);
        EXPECT_EQ(LetterText(*blank), "BB");

        // Without a name, one temporary file holds the last page.
        for (int run = 0; run < 2; ++run) EXPECT_EQ(TavRecognize(page->Handle(), nullptr), TAV_OK);
        EXPECT_EQ(FolderNames(folder).size(), 1u);
    }
    // The end of the block stops the library, and the temporary model has to go with it.
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{});
}

// What the client's callbacks have seen.
std::vector<std::thread::id> callbackThreads;
std::u16string shownText;
tagTAVERR nestedResult = TAV_OK;

tagTAVERR NoteProgress(tagPROGRESSMONITOR* progress) {
    callbackThreads.push_back(std::this_thread::get_id());
    // The client's structure is seen as its variant with a text pointer, which bit_cast allows
    // just for equal sizes. Reports without text leave the last text in place.
    if (const auto report = std::bit_cast<TAV_PROGRESS_WITH_TEXT>(*progress); report.text) shownText = report.text;
    // A null page gives TAV_ERR_NO_IMAGE when the library is idle. Here the busy check must come
    // first.
    nestedResult = TavRecognize(nullptr, ".");
    return TAV_OK;
}

DWORD CheckWithData(int zone, const WCHAR*, tagCHECKWORDRETURNCODE*, DWORD data) {
    callbackThreads.push_back(std::this_thread::get_id());
    return data + zone;
}

TEST(Recognition, CallbacksRunOnTheClientsThread) {
    if (!EnterTempHome()) return;
    EngineScript& script = InstallEngines({"ZAN.DLL"});
    const StartedLibrary library;
    TavSetCBProgMon(NoteProgress);
    const ImagePtr page = PageWithZones({{}, {}});
    // The function takes a fourth parameter that CHECKFN lacks. The cast stores it under the
    // shorter type, and the library supplies callbackData as the last argument.
    page->Zone(1).chk_fn = std::bit_cast<CHECKFN>(&CheckWithData);
    page->Zone(1).callbackData = 40;
    std::thread::id engineThread;
    script.readers["CoreRecognize"] = [&](EngineCall& call) {
        engineThread = std::this_thread::get_id();
        tagCHECKWORDRETURNCODE verdict;
        EXPECT_EQ(page->Zone(1).chk_fn(1, u"word", &verdict), 41u);
        // Zone 0 has no check function, so the answer is 0.
        EXPECT_EQ(OcrmgrCheck(0, u"word", &verdict, 0), 0u);
        // The engine's text ends in 0xFFFF and has no zero. The client reads up to a zero and must
        // see "Hi", so the end mark has to be converted on the way.
        WCHAR text[] = {'H'_chr, 'i'_chr, 0xFFFF};
        auto report = std::bit_cast<tagPROGRESSMONITOR>(TAV_PROGRESS_WITH_TEXT{TAV_PROCESS_RECOGNIZE_1, 1, text, 4, 0});
        call.progress(&report);
        return call.Read();
    };
    // With a time limit the engine runs on a thread of its own, and with -1 on the client's. The
    // callbacks must arrive on the client's thread in both cases.
    for (const int timeOut : {60000, -1}) {
        OcrSetRMTimeOut(timeOut);
        callbackThreads.clear();
        ASSERT_EQ(Recognize(page), TAV_OK);
        EXPECT_EQ(engineThread == std::this_thread::get_id(), timeOut == -1);
        // One pass of the script causes two callbacks, a word check and a progress report, so at
        // least one more has to come from the library itself.
        EXPECT_GE(callbackThreads.size(), 3u);
        EXPECT_EQ(std::ranges::count(callbackThreads, std::this_thread::get_id()), std::ssize(callbackThreads));
    }
    EXPECT_EQ(shownText, u"Hi");
    EXPECT_EQ(nestedResult, TAV_ERR_BUSY);
    EXPECT_EQ(page->Zone(1).chk_fn, std::bit_cast<CHECKFN>(&CheckWithData));
    // After the run the same zone answers 0, without a call to the client's function.
    EXPECT_EQ(OcrmgrCheck(1, u"late", nullptr, 0), 0u);
}

TEST(Recognition, TimeInCallbacksIsNotCountedAndQuittingFromOneIsRefused) {
    if (!EnterTempHome()) return;
    EngineScript& script = InstallEngines({"ZAN.DLL"});
    const StartedLibrary library;
    constexpr int kPauseMs = 300;
    constexpr int kMarkedPercent = 37;
    script.readers["CoreRecognize"] = [](EngineCall& call) {
        tagPROGRESSMONITOR report{TAV_PROCESS_RECOGNIZE_1, kMarkedPercent, {}};
        call.progress(&report);
        return call.Read();
    };
    TavSetCBProgMon([](tagPROGRESSMONITOR* progress) {
        // The callback sleeps on the percentage that the script sends and lets other reports pass,
        // so the pause is tied to a moment inside the engine's call.
        if (progress->percent != kMarkedPercent) return TAV_OK;
        // The plus sign makes a temporary of the constant. Without it the constructor would bind a
        // reference to kPauseMs, which a lambda without captures may not do, and a capture would
        // prevent the conversion to a function pointer.
        std::this_thread::sleep_for(std::chrono::milliseconds(+kPauseMs));
        nestedResult = TavQuit();
        return TAV_OK;
    });
    // The variable is shared with the test before, which leaves TAV_ERR_BUSY in it. Without this
    // reset the check below could pass though the callback never ran.
    nestedResult = TAV_OK;
    ASSERT_EQ(Recognize(PageWithZones({{.rm = RM_CORE}})), TAV_OK);
    EXPECT_EQ(nestedResult, TAV_ERR_BUSY);
    STATISTIC statistics;
    TavGetStatistics(&statistics);
    // The run lasts at least the 300 ms of the sleep, so times below that show that the pause was
    // taken out of both counts.
    EXPECT_LT(statistics.engineTime, kPauseMs);
    EXPECT_LT(statistics.totalTime, kPauseMs);
}

TEST(Recognition, TheNextPageSucceedsAfterAFaultOrAnAbort) {
    if (!kCanTranslateFaults) GTEST_SKIP();
    if (!EnterTempHome()) return;
    EngineScript& script = InstallEngines({"ZAN.DLL", "KMB.DLL", "kelvx.dll"});
    const StartedLibrary library;
    // The write through a null pointer faults, so TAV_OK is never returned. It stands there to
    // give the lambda its result type.
    const auto fault = [](EngineCall&) { return WriteTo(nullptr), TAV_OK; };
    // The engine still delivers its letters after the abort, and the run must report the
    // cancellation all the same.
    const auto abort = [](EngineCall& call) { return OcrAbort(), call.Read(); };
    // The last member lists the Init calls expected after a fault: the core and Kelvex engines are
    // started again, while Kumbo shows none.
    const std::tuple<tagRECOGNITIONMODULE, const char*, Calls> engines[] = {
        {RM_CORE, "CoreRecognize", {"CoreInit"}}, {RM_KUMBO, "mKumboRec", {}}, {RM_KELVEX, "KelvxRec", {"KelvxInit"}}};
    for (const auto& [module, entry, restarts] : engines) {
        SCOPED_TRACE(entry);
        const ImagePtr page = PageWithZones({{.rm = module}, {.fm = FM_NONE}});
        // Calls made up to here are taken away, so the list checked after the fault holds nothing
        // from the start of the library or an earlier engine.
        script.TakeCalls();
        script.readers[entry] = fault;
        EXPECT_EQ(Recognize(page), TAV_ERR_EXCEPTION);
        EXPECT_EQ(script.TakeCalls("Init"), restarts);
        script.readers[entry] = abort;
        EXPECT_EQ(Recognize(page), TAV_ERR_CANCELLED);
        script.readers.clear();
        EXPECT_EQ(Recognize(page), TAV_OK);
        EXPECT_EQ(page->Letters().size(), 1u);
        // The second zone is not read, and its type must be unchanged after the failed runs too.
        EXPECT_EQ(page->Zone(1).type, ZONE_TYPE_TEXT);
    }
}

TEST(Recognition, AnEngineThatHangsIsLeftBehindAndTouchesNothing) {
    if (!EnterTempHome()) return;
    EngineScript& script = InstallEngines({"ZAN.DLL", "KMB.DLL"});
    const StartedLibrary library;
    // The thread left behind may still run when the test's frame is gone, so what it uses is
    // static and its lambda captures nothing.
    static std::promise<void> wake;
    static std::promise<tagTAVERR> lateDelivery;
    static std::atomic<int> calls = 0;
    script.readers["CoreRecognize"] = [](EngineCall& call) {
        // The first call hangs and later ones read normally. The counter is atomic because the
        // calls come from different threads.
        if (++calls > 1) return call.Read();
        wake.get_future().wait();
        lateDelivery.set_value(call.deliver(call.letters.data()));
        return TAV_OK;
    };
    // The page is released from its smart pointer and freed by hand at the end, after the late
    // engine has had its answer.
    CImage* page = PageWithZones({{.rm = RM_CORE}, {.rm = RM_KUMBO}}).release();
    OcrSetRMTimeOut(300);
    script.TakeCalls();
    EXPECT_EQ(TavRecognize(page->Handle(), "."), TAV_ERR_TIMEOUT);
    // Kumbo is shut down after the timeout, but no Quit call goes to the core engine, whose thread
    // is still inside it.
    EXPECT_EQ(script.TakeCalls("Quit"), Calls{"mKumboQuit"});
    EXPECT_EQ(page->Zone(1).type, ZONE_TYPE_TEXT);

    OcrSetRMTimeOut(60000);
    EXPECT_EQ(TavRecognize(page->Handle(), "."), TAV_OK);
    // The engine wakes after the second run is complete, the moment at which late letters could
    // spoil a finished page. Its delivery must be refused, and get() waits until that has
    // happened.
    wake.set_value();
    EXPECT_EQ(lateDelivery.get_future().get(), TAV_ERR_CANCELLED);
    // B is from the core engine and A from Kumbo, both from the second run.
    EXPECT_EQ(LetterText(*page), "BA");
    ImgFree(page->Handle());
}

}  // namespace
}  // namespace tav::test

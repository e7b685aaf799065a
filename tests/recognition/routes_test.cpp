// The voting routes, with scripted engines. Unscripted, Kumbo reads an A in each zone, Core a B, the dot-matrix engine
// a C, and Kelvex an L, or an A beside Kumbo.
#include <gtest/gtest.h>
#include <tav/engine_settings.h>
#include <tav/image_ops.h>
#include <tav/images.h>
#include <tav/recognition.h>
#include <tav/recognition_settings.h>
#include <tav/vote.h>
#include <tav/vote_routes.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <tav/charcode.hpp>
#include <tav/letter.hpp>
#include <tav/table.hpp>

#include "support/scripted_engines.h"
#include "support/started_library.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

using Calls = std::vector<std::string>;

// The keys under which the script holds an engine's reader and answer, and also the first word of
// the calls it records for that engine.
constexpr const char* kKumbo = "mKumboRec";
constexpr const char* kKelvex = "KelvxRec";
constexpr const char* kCore = "CoreRecognize";
constexpr const char* kDot = "DotRecognize";

EngineScript& InstallThreeEngines() { return InstallEngines({"ZAN.DLL", "KMB.DLL", "kelvx.dll", "DOT.DLL"}); }

tagTAVERR Recognize(const ImagePtr& page) { return TavRecognize(page->Handle(), "."); }

/// The text of a page with one zone, or the result when that is not TAV_OK.
std::string Read(ZoneRequest zone) {
    const ImagePtr page = PageWithZones({zone});
    const tagTAVERR result = Recognize(page);
    return result == TAV_OK ? LetterText(*page) : std::to_string(result);
}

/// An engine that reads this word in each of its zones.
auto Reads(std::string word) {
    // Each letter that comes with the call gives the zone and the place where the word begins. The
    // word is captured by value, as the reader is kept in the script after Reads has returned.
    return [word](EngineCall& call) {
        // Empties the call's list while the loop runs over the letters taken out of it, so the
        // letters pushed below do not disturb the iteration.
        for (tagLETTER letter : std::exchange(call.letters, {})) {
            for (const char c : word) {
                letter.code = AsciiCode(c);
                letter.layout = 0;
                call.letters.push_back(letter);
                letter.left += letter.width + 1;
            }
            // Only the word's last letter ends the line. The word must not be empty, or there
            // might be no last letter here.
            call.letters.back().layout = TAV_LETTER_LINE_END;
        }
        return call.Read();
    };
}

// Keeps the calls that have "Rec" in their name and the hints given to Core, in their order.
// Taking the calls empties the record, so each comparison covers only what ran since the one
// before.
Calls RecognitionCalls(EngineScript& script) {
    Calls calls = script.TakeCalls();
    std::erase_if(calls, [](const std::string& call) {
        return call.find("Rec") == call.npos && !call.starts_with("CorePutLetters");
    });
    return calls;
}

// Read in binary, so that zeros and line ends are kept. A file that cannot be opened gives an
// empty string.
std::string Content(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

TEST(Routes, CoreRunsLastWithTheOthersLettersAsHints) {
    if (!EnterTempHome()) return;
    EngineScript& script = InstallThreeEngines();
    const StartedLibrary library;
    // The words differ in length so that the number in CorePutLetters tells whose letters were
    // put: 1 for Kumbo's, 2 for Kelvex's, and 0 when the hints are taken away after the reading.
    script.readers = {{kKumbo, Reads("a")}, {kKelvex, Reads("ab")}, {kCore, Reads("abc")}};
    script.TakeCalls();
    TavSetParalelRecognition(0);
    Read({.rm = RM_VOTE_3});
    EXPECT_EQ(RecognitionCalls(script), (Calls{"mKumboRec 1 0 31", "KelvxRec 1 0 0", "CorePutLetters 1",
                                               "CorePutLetters 2", "CoreRecognize 1", "CorePutLetters 0"}));
    // Hints refused for lack of memory are cleared and put once more. When that fails too, Core
    // reads all the same.
    script.answers["CorePutLetters"] = TAV_ERR_MEMORY;
    Read({.rm = RM_VOTE_2});
    EXPECT_EQ(RecognitionCalls(script), (Calls{"mKumboRec 1 0 31", "CorePutLetters 1", "CorePutLetters 0",
                                               "CorePutLetters 1", "CoreRecognize 1", "CorePutLetters 0"}));

    // The second zone's filling method keeps the whole page from being read: no engine is called,
    // not even for the first zone.
    EXPECT_EQ(Recognize(PageWithZones({{.rm = RM_VOTE_3}, {.fm = FM_OCRA, .rm = RM_VOTE_3}})), TAV_WARN_NO_TEXT);
    EXPECT_EQ(RecognitionCalls(script), Calls{});
}

TEST(Routes, SideBySideGivesTheSameLetters) {
    if (!EnterTempHome()) return;
    EngineScript& script = InstallThreeEngines();
    const StartedLibrary library;
    script.readers = {{kKumbo, Reads("12")}, {kKelvex, Reads("12")}, {kCore, Reads("12")}};
    for (const int secondFilter : {int{FILTER_DEFAULT}, int{FILTER_DIGITS}}) {
        const ImagePtr page =
            PageWithZones({{.rm = RM_VOTE_3}, {.fm = FM_NONE}, {.rm = RM_VOTE_3, .filter = secondFilter}});
        std::string bytes[2];
        for (const BOOL parallel : {0, 1}) {
            TavSetParalelRecognition(parallel);
            script.TakeCalls();
            ASSERT_EQ(Recognize(page), TAV_OK);
            // Running side by side takes both the setting and a page whose zones share the default
            // filter. With FILTER_DIGITS in the third zone, Kelvex is called as in the serial run
            // even when the setting is on.
            const bool sideBySide = parallel && secondFilter == FILTER_DEFAULT;
            EXPECT_EQ(script.TakeCalls(kKelvex), Calls{sideBySide ? "KelvxRec 1i1 0 1" : "KelvxRec 111 0 0"});
            // Compares the letters byte by byte, so a difference in any field would show, not only
            // one in the text.
            bytes[parallel].assign(reinterpret_cast<char*>(page->Letters().data()), page->Letters().size_bytes());
        }
        EXPECT_EQ(bytes[0], bytes[1]);
        ASSERT_EQ(LetterText(*page), "1212");
        EXPECT_EQ(Engine(page->Letters()[0]), RM_VOTE_3);
        EXPECT_EQ(Uncertainty(page->Letters()[0]), 0);
        EXPECT_TRUE(page->Zone(0).reserved & ZONE_SPELL_SUSPECTS_ONLY);
        EXPECT_EQ(page->Zone(1).type, ZONE_TYPE_TEXT);
    }
}

// Each case gives the results of Kumbo, Kelvex and Core, then what is expected of the three
// engines and of Kumbo and Core alone. A cancelled engine ends the page; after any other failure
// the letters of an engine that succeeded are delivered, Core's before the others'. When all fail,
// Kumbo's error is returned: with Kumbo out of memory and Core failing on the zone, the vote of
// two gives TAV_ERR_MEMORY, while that of three still has Kelvex's x.
TEST(Routes, WhatHasBeenReadIsDeliveredWhateverFails) {
    if (!EnterTempHome()) return;
    EngineScript& script = InstallThreeEngines();
    const StartedLibrary library;
    script.readers = {{kKumbo, Reads("k")}, {kKelvex, Reads("x")}, {kCore, Reads("c")}};
    const std::string cancelled = std::to_string(TAV_ERR_CANCELLED), memory = std::to_string(TAV_ERR_MEMORY);
    const struct {
        int kumbo, kelvex, core;
        std::string ofThree, ofTwo;
    } cases[] = {
        {TAV_ERR_MEMORY, 0, 0, "c", "c"},
        {0, 0, TAV_ERR_MEMORY, "k", "k"},
        {TAV_ERR_MEMORY, 0, TAV_ERR_ZONE, "x", memory},
        {TAV_ERR_MEMORY, TAV_ERR_ZONE, TAV_ERR_ZONE, memory, memory},
        {TAV_ERR_CANCELLED, 0, 0, cancelled, cancelled},
        {0, TAV_ERR_CANCELLED, TAV_ERR_ZONE, cancelled, "k"},
        {0, 0, TAV_ERR_CANCELLED, cancelled, cancelled},
        {0, TAV_ERR_ZONE, TAV_ERR_ZONE, "k", "k"},  // and nothing is left over from the cancelled pages
    };
    for (const BOOL parallel : {0, 1}) {
        TavSetParalelRecognition(parallel);
        for (const auto& each : cases) {
            script.answers = {{kKumbo, each.kumbo}, {kKelvex, each.kelvex}, {kCore, each.core}};
            EXPECT_EQ(Read({.rm = RM_VOTE_3}), each.ofThree) << &each - cases;
            EXPECT_EQ(Read({.rm = RM_VOTE_2}), each.ofTwo) << &each - cases;
        }
    }

    script.answers = {};
    _VoteQuit();
    EXPECT_EQ(Read({.rm = RM_VOTE_3}), "c");
    // This error is the answer of a vote that is already running, although _VoteQuit ended it
    // before the reading.
    EXPECT_EQ(_VoteInit(), TAV_ERR_POINTER) << "the route starts the voting again";
}

TEST(Routes, EachEngineFindsTheZonesLanguagesAsTheyWere) {
    if (!EnterTempHome()) return;
    EngineScript& script = InstallThreeEngines();
    const StartedLibrary library;
    static std::vector<tagLANGUAGES> seen;
    // Notes the language that the engine finds and then overwrites it, so that the next engine
    // would note French if the route did not restore it.
    const auto changesLanguage = [](EngineCall& call) {
        CImage& image = *CImage::CheckHandle(call.image);
        seen.push_back(image.Zone(0).language);
        image.SetZoneLang(0, LANG_FRENCH, LANG_FRENCH);
        return call.Read();
    };
    script.readers = {{kKumbo, changesLanguage}, {kKelvex, changesLanguage}, {kCore, changesLanguage}};
    // One engine after another, as the readers add to the same list without a lock.
    TavSetParalelRecognition(0);
    const ImagePtr page = PageWithZones({{.rm = RM_VOTE_3}});
    ASSERT_EQ(Recognize(page), TAV_OK);
    ASSERT_EQ(seen.size(), 3u);
    // If the zone had been French from the start, the comparison below would prove nothing.
    EXPECT_NE(seen[0], LANG_FRENCH);
    EXPECT_EQ(seen, std::vector(3, seen[0]));
    EXPECT_EQ(page->Zone(0).language, seen[0]);
}

/// Kumbo reads a table zone from its last cell to its first, one letter in each, and a 1 in any other zone: all in
/// the pixels of the image that it reads.
tagTAVERR ReadsCellsBackwards(EngineCall& call) {
    CImage* read = nullptr;
    if (const tagTAVERR result = ImgGetOCRImg(call.image, &read)) return result;
    std::vector<tagLETTER> letters;
    for (tagLETTER letter : std::exchange(call.letters, {})) {
        // Zones and cells are taken from the image that is read, which may be larger than the
        // page, and not from the page itself.
        const CZone& zone = read->Zone(letter.zone);
        if (!zone.Table()) {
            letter.code = AsciiCode('1');
            letters.push_back(letter);
            continue;
        }
        const std::span<const tagCELL_INFO> cells = zone.Table()->Cells();
        // The test and the decrement are one step, so the unsigned index runs 3, 2, 1, 0 for four
        // cells and stops without passing below zero.
        for (size_t cell = cells.size(); cell-- > 0;) {
            // A cell's rectangle counts from the corner of its zone. For a zone at 100,140 and a
            // cell at 200,80 the letter stands at 310,230, ten pixels inside the cell.
            letter.left = static_cast<WORD>(zone.rect.left + cells[cell].rect.left + 10);
            letter.top = static_cast<WORD>(zone.rect.top + cells[cell].rect.top + 10);
            letter.code = AsciiCode(static_cast<char>('A' + cell));
            letters.push_back(letter);
        }
    }
    call.letters = std::move(letters);
    return call.Read();
}

TEST(Routes, KumboLettersReadGroupByGroupFindTheirCellsAlsoOnAnEnlargedPage) {
    if (!EnterTempHome()) return;
    EngineScript& script = InstallThreeEngines();
    const StartedLibrary library;
    script.readers[kKumbo] = ReadsCellsBackwards;
    script.answers[kCore] = TAV_ERR_MEMORY;  // so that Kumbo's letters are the page's
    OcrSetAtmSort(0);
    for (const int dpi : {300, 150}) {  // gray at 150 dpi, the page is read twice as large
        const ImagePtr page = ToImage(TestPage({600, 400}, dpi), 8);
        CZone& digits = page->Zone(AppendZone(*page, {100, 40, 500, 100}));
        digits.rm = RM_VOTE_3;
        digits.filter = FILTER_DIGITS;
        const int tableZone = AppendZone(*page, {100, 140, 500, 300}, ZONE_TYPE_TABLE);
        CTable* const table = ImgNewTable({400, 160}, {dpi, dpi}, 1);
        // One vertical and one horizontal cut make four cells, lettered A to D.
        table->SplitCells(TAV_SPLIT_VERTICAL, 200, 1, 1);
        table->SplitCells(TAV_SPLIT_HORIZONTAL, 80, 1, 1);
        page->Attach(tableZone, table);
        page->Zone(tableZone).rm = RM_VOTE_3;
        page->Zone(tableZone).filter = FILTER_ALL;
        ASSERT_EQ(Recognize(page), TAV_OK) << dpi;
        // Kumbo delivers the cells as DCBA. ABCD shows that each letter has been matched to its
        // cell by its place, which on the enlarged page works only if letters and cells are in the
        // same scale.
        EXPECT_EQ(LetterText(*page), "1ABCD") << dpi;
    }
}

TEST(Routes, APageTooLongForTheVoteKeepsAllOfCoresLetters) {
    if (!EnterTempHome()) return;
    EngineScript& script = InstallThreeEngines();
    const StartedLibrary library;
    script.readers[kCore] = [](EngineCall& call) {
        // Repeats the first letter until there are two more than the vote can hold. If the route
        // cut the page to the vote's limit, the size below would be two short.
        call.letters.resize(TAV_VOTE_MAX_LETTERS + 2, call.letters[0]);
        return call.Read();
    };
    OcrSetAtmSort(0);
    EXPECT_EQ(Read({.rm = RM_VOTE_3}).size(), TAV_VOTE_MAX_LETTERS + 2u);
}

TEST(Routes, EachEngineReportsAsAProcessOfItsOwn) {
    if (!EnterTempHome()) return;
    InstallThreeEngines();
    const StartedLibrary library;
    using Reports = std::vector<std::pair<int, int>>;
    // Static because the callback is a plain function pointer, whose lambda cannot capture
    // anything.
    static Reports reports;
    OcrSetCallback([](tagPROGRESSMONITOR* report) {
        // Leaves out the reports of 0 and 100 percent, so that one report from the middle of each
        // engine's work remains.
        if (report->percent % 100 != 0) reports.emplace_back(report->process, report->percent);
        return TAV_OK;
    });
    TavSetParalelRecognition(0);
    Read({.rm = RM_VOTE_3});
    // The exchange empties the list for the second reading. Process 5 reports 50 here and 75
    // there, so the process number goes with the route and not with one engine.
    EXPECT_EQ(std::exchange(reports, {}), (Reports{{4, 50}, {5, 50}, {10, 75}}));
    Read({.rm = RM_VOTE_2});
    EXPECT_EQ(reports, (Reports{{4, 50}, {5, 75}}));
}

TEST(Routes, KumboThatHangsBesideKelvexIsLeftBehindAndTouchesNothing) {
    if (!EnterTempHome()) return;
    EngineScript& script = InstallThreeEngines();
    const StartedLibrary library;
    // These are static because the engine left behind still uses them after TavRecognize has given
    // up on it.
    static std::promise<void> wake;
    static std::promise<tagTAVERR> lateDelivery;
    static std::atomic<int> calls = 0;
    script.readers[kKumbo] = [](EngineCall& call) {
        // Only the first call hangs. The counter is atomic, as the second call arrives while the
        // thread of the first is still waiting.
        if (++calls > 1) return call.Read();
        wake.get_future().wait();
        lateDelivery.set_value(call.deliver(call.letters.data()));
        return TAV_OK;
    };
    CImage* page = PageWithZones({{.rm = RM_VOTE_3}}).release();
    OcrSetRMTimeOut(300);
    EXPECT_EQ(TavRecognize(page->Handle(), "."), TAV_ERR_TIMEOUT);
    OcrSetRMTimeOut(60000);
    EXPECT_EQ(TavRecognize(page->Handle(), "."), TAV_OK);
    // Woken only after the second reading has succeeded, so the late delivery meets a page that
    // already holds newer letters.
    wake.set_value();
    // Waits until the late delivery has been answered, so the check of the letters cannot run
    // ahead of it.
    EXPECT_EQ(lateDelivery.get_future().get(), TAV_ERR_CANCELLED);
    EXPECT_EQ(page->Letters().size(), 1u);
    ImgFree(page->Handle());
}

TEST(Routes, TradeOffAndQualityChooseWhoReadsDotMatrixPrint) {
    if (!EnterTempHome()) return;
    EngineScript& script = InstallThreeEngines();
    const StartedLibrary library;
    const std::string cancelled = std::to_string(TAV_ERR_CANCELLED), memory = std::to_string(TAV_ERR_MEMORY);
    // Kumbo's letters count also when it fails, and its result with them.
    const struct {
        RMTRADEOFF tradeOff;
        int quality, dot, kumbo;
        std::string text;
        size_t engineCalls;
    } cases[] = {
        {TRADEOFF_FAST, 1, 0, 0, "A", 1},
        {TRADEOFF_BALANCED, 1, 0, 0, "C", 1},
        {TRADEOFF_BALANCED, 2, 0, 0, "A", 2},
        {TRADEOFF_BALANCED, 2, 0, TAV_ERR_MEMORY, memory, 2},
        {TRADEOFF_ACCURATE, 1, 0, 0, "C", 2},
        {TRADEOFF_ACCURATE, 2, 0, 0, "A", 2},
        {TRADEOFF_ACCURATE, 2, 0, TAV_ERR_MEMORY, "A", 2},
        {TRADEOFF_ACCURATE, 1, TAV_ERR_CANCELLED, 0, cancelled, 1},
        {TRADEOFF_ACCURATE, 1, 0, TAV_ERR_CANCELLED, cancelled, 2},
    };
    // Fast has Kumbo read alone. Balanced asks the dot-matrix engine first and adds Kumbo only at
    // quality 2, whose failure is then the result. Accurate runs both and takes Kumbo's letters at
    // quality 2, even after a failure, and the C at quality 1. Cancelling ends it at once: when
    // the dot-matrix engine is cancelled, Kumbo is not called.
    for (const auto& each : cases) {
        TavSetRMTradeoff(each.tradeOff);
        script.answers = {{"DotGetRecQuality", each.quality}, {kDot, each.dot}, {kKumbo, each.kumbo}};
        script.TakeCalls();
        EXPECT_EQ(Read({.fm = FM_DOT_MATRIX_9, .rm = RM_DOT_MATRIX}), each.text) << &each - cases;
        // "DotGetRecQuality" contains "Rec" as well, so one call is taken off the count, except
        // for the fast trade-off, where the quality is not asked for.
        EXPECT_EQ(script.TakeCalls("Rec").size() - (each.tradeOff != TRADEOFF_FAST), each.engineCalls) << &each - cases;
    }

    script.answers = {{"DotGetRecQuality", 1}};
    _VoteQuit();
    const ImagePtr page = PageWithZones({{.fm = FM_DOT_MATRIX_9, .rm = RM_DOT_MATRIX, .filter = 31}});
    // Called directly and after _VoteQuit, this reads without the voting having been started by
    // the test.
    EXPECT_EQ(Dot9Rec(page->Handle(), 0), TAV_OK);
    EXPECT_EQ(LetterText(*page), "C");
    int quality = 0;
    OcrGetDot9Qty(&quality);
    EXPECT_EQ(quality, 1);
}

TEST(VoteLists, AreKeptByNumber) {
    const StartedLibrary library;
    int32_t buffer[3] = {}, *values = buffer;
    int count = -1;
    ASSERT_EQ(TavGetVote(1, &values, &count), TAV_OK);
    EXPECT_EQ(std::vector(buffer, buffer + count), (std::vector<int32_t>{RM_KUMBO, RM_CORE}));
    // Passes the second value of the list just read. Read back, list 15 holds one entry, and
    // RM_CORE has moved from buffer[1] to buffer[0].
    EXPECT_EQ(TavSetVote(15, buffer + 1, 1), TAV_OK);
    TavGetVote(15, &values, &count);
    EXPECT_EQ(std::pair(count, buffer[0]), std::pair(1, int{RM_CORE}));
    TavGetVote(7, &values, &count);
    EXPECT_EQ(count, 0);
    // The numbers run from 0 to 15: the last was accepted above, 16 and -1 are refused, and so is
    // a negative length.
    EXPECT_EQ(TavSetVote(16, buffer, 1), TAV_ERR_ARGUMENT);
    EXPECT_EQ(TavSetVote(2, buffer, -1), TAV_ERR_ARGUMENT);
    EXPECT_EQ(TavGetVote(-1, &values, &count), TAV_ERR_ARGUMENT);
}

TEST(VoteDumps, WithAPrefixEveryStageHasItsFile) {
    if (!EnterTempHome()) return;
    EngineScript& script = InstallThreeEngines();
    const StartedLibrary library;
    const std::string folder = HomePath("dumps/");
    std::filesystem::create_directory(folder);
    // The stream is a temporary that closes at the end of this statement, so the settings are
    // complete on disk before the page is read.
    std::ofstream(HomePath("dumpvote.ini")) << "[VoteSave]\nprefix=p\ncode page=unicode\nteeoutpath=" << folder;
    script.readers = {{kKumbo, Reads("k")}, {kKelvex, Reads("x")}, {kCore, Reads("c")}};
    const std::string voted = Read({.rm = RM_VOTE_3});

    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().extension()] = entry.path();
    const ImagePtr page = PageWithZones({{}});
    // Each engine reads a different letter, so the text read back from a dump shows whose letters
    // it holds; the last one must match the result of the vote.
    for (const auto& [extension, text] :
         std::map<std::string, std::string>{{".lcsf", "k"}, {".lcss", "c"}, {".lcskvx", "x"}, {".lcsb", voted}}) {
        ASSERT_EQ(OcrReadLcs(page->Handle(), files[extension].c_str()), TAV_OK) << extension;
        EXPECT_EQ(LetterText(*page), text);
    }
    // Little-endian UTF-16: the byte order mark, then k, a blank, a carriage return and a line
    // feed, two bytes each. The length of 10 is given because the string would otherwise end at
    // its first zero.
    EXPECT_EQ(Content(files[".lcsf"] + ".txt"), std::string("\xFF\xFEk\0 \0\r\0\n\0", 10));
    EXPECT_TRUE(Content(files[".tiz"]).starts_with("; Tulvarine \n; Window ..\nWindow = (100,100)-(499,179) '1' "));
    EXPECT_NE(Content(files[".tiz"]).find("English = Yes\n"), std::string::npos);
    EXPECT_FALSE(Content(files[".tif"]).empty() || Content(files[".zon"]).empty());
}

TEST(VoteDumps, WithoutOneTheyAreNamedAfterThePageAndSpareIt) {
    if (!EnterTempHome()) return;
    const StartedLibrary library;
    const ImagePtr page = PageWithZones({{}});
    const std::string source = HomePath("p1.tif");
    ASSERT_EQ(TavSaveImg(source.c_str(), FF_TIFNO, page->Handle(), 0), TAV_OK);
    const std::string bytes = Content(source);
    // The second folder is the one that holds the page's own file, so a page dumped there under
    // its own name would overwrite it.
    for (const char* folder : {"out", "."}) {
        std::ofstream(HomePath("dumpvote.ini")) << "[VoteSave]\nmirk=core\nteeoutpath=" << folder;
        for (const tagDUMPSTAGE stage : {DUMP_PAGE, DUMP_KUMBO, DUMP_CORE}) DumpCucc(stage, page->Handle(), nullptr, 0);
    }
    for (const char* name : {"out/p1.tif", "out/p1.zon", "out/p1.tiz", "p1.zon", "core/p1.lcs"}) {
        EXPECT_TRUE(std::filesystem::exists(HomePath(name))) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(HomePath("out/p1.lcs")));
    // Neither the file nor the name by which the page knows it may change, although a copy has
    // been written to out/p1.tif.
    EXPECT_EQ(Content(source), bytes);
    EXPECT_EQ(page->GetPathName(), source);
}

}  // namespace
}  // namespace tav::test

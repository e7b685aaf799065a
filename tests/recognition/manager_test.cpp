// Start-up with modules missing or failing, and the choice of engines.
#include <gtest/gtest.h>
#include <tav/core_engine.h>
#include <tav/recognition.h>
#include <tav/recognition_settings.h>

#include <thread>

#include "support/scripted_engines.h"
#include "support/started_library.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

using Row = std::pair<int, int>;
using Calls = std::vector<std::string>;

// Gives version and status as a pair, so that one comparison checks both. The row is not checked
// against the count, so it has to be a valid TAV_MODULE_ index.
Row ModuleRow(int row) {
    TAV_MODULE_INFO* table = nullptr;
    int count = 0;
    OcrGetModInfo(&table, &count);
    return {table[row].version, table[row].status};
}

void EnableLanguages(std::initializer_list<tagLANGUAGES> languages) {
    // Languages not listed are switched off, so a call replaces the earlier selection and does not
    // add to it.
    int32_t flags[LANG_COUNT] = {};
    for (const tagLANGUAGES language : languages) flags[language] = 1;
    ASSERT_EQ(OcrSetLanguages(flags), TAV_OK);
}

/// The parameter has a bit each for Core, Kumbo and Kelvex.
using EngineSets = testing::TestWithParam<int>;
INSTANTIATE_TEST_SUITE_P(All, EngineSets, testing::Range(0, 8));

TEST_P(EngineSets, GiveTheirRowsAndTheirChoice) {
    if (!EnterTempHome()) return;
    // Indexed by the set of engines: Core counts 4, Kumbo 2 and Kelvex 1. Set 3 (Kumbo and Kelvex)
    // gives Kelvex, set 5 (Core and Kelvex) gives Core, set 6 the vote of two and set 7 the vote
    // of three.
    const tagRECOGNITIONMODULE choices[] = {RM_NONE, RM_KELVEX, RM_KUMBO,  RM_KELVEX,
                                            RM_CORE, RM_CORE,   RM_VOTE_2, RM_VOTE_3};
    const Row absent = {0, TAV_ERR_MODULE_LOAD}, builtIn = {TAV_VERSION, 0};
    const int set = GetParam();
    const bool core = set & 4, kumbo = set & 2, kelvex = set & 1;
    std::vector<std::string> files;
    if (core) files.push_back("ZAN.DLL");
    if (kumbo) files.push_back("KMB.DLL");
    if (kelvex) files.push_back("kelvx.dll");
    InstallEngines(files);

    // A missing Core or Kumbo turns the start into a warning; a missing Kelvex does not.
    EXPECT_EQ(TavInit(0), core && kumbo ? TAV_OK : API_INIT_WARN);
    EXPECT_EQ(ModuleRow(TAV_MODULE_CORE), core ? Row(100, 0) : absent);
    EXPECT_EQ(ModuleRow(TAV_MODULE_KUMBO), kumbo ? builtIn : absent);
    EXPECT_EQ(ModuleRow(TAV_MODULE_KELVEX), kelvex ? builtIn : absent);
    // Without its two engines the vote of two is marked as failed, whereas the vote of three just
    // keeps an empty row.
    EXPECT_EQ(ModuleRow(TAV_MODULE_VOTE_2), core && kumbo ? builtIn : Row(-1, TAV_ERR_INIT));
    EXPECT_EQ(ModuleRow(TAV_MODULE_VOTE_3), set == 7 ? builtIn : Row(0, 0));
    EXPECT_EQ(OcrGetZoneEngine(nullptr, 0, nullptr), choices[set]);
    // Holds for set 2 alone, where Kumbo is the one engine installed.
    EXPECT_EQ(OcrCanVote(nullptr), set == 2);
    EXPECT_EQ(TavQuit(), TAV_OK);
    // TavQuit has already closed everything, so a further quit is an error.
    EXPECT_EQ(OcrQuit(TAV_LEVEL_ALL), TAV_ERR_QUIT);
}

TEST(ManagerStart, FailingAndIncompleteModules) {
    if (!EnterTempHome()) return;
    EngineScript& script = InstallEngines(AllEngineFiles());
    // The two answers make modules that load well fail in their opening calls: OMR's own code 77
    // is passed on as its status, while the barcode kit's 1 becomes TAV_ERR_MODULE_START.
    script.answers = {{"OmrInit", 77}, {"FcsApiOpen", 1}};
    // A library that loads but lacks the expected functions stands under both names. For BAR.DLL
    // that is reported as an entry error; for Kelvex the row stays empty.
    InstallDouble("sample.dll", "BAR.DLL");
    InstallDouble("sample.dll", "kelvx.dll");
    ASSERT_EQ(TavInit(0), API_INIT_WARN);
    EXPECT_EQ(ModuleRow(TAV_MODULE_OMR), Row(-1, 77));
    EXPECT_EQ(ModuleRow(TAV_MODULE_BARCODE_2D), Row(-1, TAV_ERR_MODULE_START));
    EXPECT_EQ(ModuleRow(TAV_MODULE_BARCODE), Row(-1, TAV_ERR_MODULE_ENTRY));
    EXPECT_EQ(ModuleRow(TAV_MODULE_KELVEX), Row(0, 0));
    EXPECT_EQ(ModuleRow(TAV_MODULE_BRAILLE), Row(100, 0));
    // These modules are opened during start-up and closed again at once. OMR is not among them
    // because its opening failed.
    EXPECT_EQ(script.TakeCalls("Quit"), (Calls{"DotQuit", "Bar2dQuit", "ICRQuit", "BrailQuit", "MatrQuit"}));
    // Called directly for a zone of its own, the unusable Kelvex gives a warning and no crash.
    EXPECT_EQ(KelvexRec(PageWithZones({{.rm = RM_KELVEX}})->Handle(), 0, nullptr), TAV_WARN_NO_TEXT);
    EXPECT_EQ(TavQuit(), TAV_OK);
    // The engines that stay open are closed by TavQuit, with Core last.
    EXPECT_EQ(script.TakeCalls("Quit"), (Calls{"AsianQuit", "ICRQuit2", "mKumboQuit", "CoreQuit"}));
}

TEST(ManagerStart, PartLevelsAndAQuitOnAnotherThread) {
    if (!EnterTempHome()) return;
    EngineScript& script = InstallEngines({"ZAN.DLL", "KMB.DLL"});
    ASSERT_EQ(TavInitPart(TAV_LEVEL_DECOMPOSITION), TAV_OK);
    EXPECT_GT(ModuleRow(TAV_MODULE_ZONING).first, 0);
    EXPECT_EQ(ModuleRow(TAV_MODULE_SPELLING), Row(0, 0));
    EXPECT_EQ(OcrSaveTree("tree"), TAV_ERR_NOT_AVAILABLE);
    // Starting for decomposition alone calls no engine, although both are installed, which is also
    // why the tree cannot be saved.
    EXPECT_EQ(script.TakeCalls(), Calls{});
    TavQuitPart();

    ASSERT_EQ(TavInit(0), TAV_OK);
    // The quit has to reach the engine from a thread other than the one that started it, and must
    // leave the library fit for another start.
    std::thread(TavQuit).join();
    EXPECT_EQ(script.TakeCalls("mKumbo"), (Calls{"mKumboInit", "mKumboQuit"}));
    EXPECT_EQ(TavInit(0), TAV_OK);
    TavQuit();
}

TEST(EngineChoice, FollowsFillingMethodModeAndLanguages) {
    if (!EnterTempHome()) return;
    InstallEngines(AllEngineFiles());
    const StartedLibrary library;
    // Zone 0 is the one asked about, but its neighbours count too: a second zone of
    // FM_DOT_MATRIX_9 turns the vote of three into Core, while one of FM_NONE changes nothing. A
    // zone's own engine wins over the Kumbo mode but not over the Asian mode.
    const struct {
        int mode;
        std::vector<ZoneRequest> zones;
        tagRECOGNITIONMODULE expected;
    } cases[] = {
        {TAV_ENGINE_AUTO, {{.filter = 31}, {.fm = FM_NONE}}, RM_VOTE_3},
        {TAV_ENGINE_AUTO, {{.filter = 31}, {.fm = FM_DOT_MATRIX_9, .filter = 31}}, RM_CORE},
        {TAV_ENGINE_AUTO, {{.filter = FILTER_UPPERCASE}}, RM_CORE},
        {TAV_ENGINE_AUTO, {{.filter = FILTER_NUMBERS_PLUS}}, RM_CORE},
        {TAV_ENGINE_AUTO, {{.fm = FM_DOT_MATRIX_9}}, RM_DOT_MATRIX},
        {TAV_ENGINE_AUTO, {{.fm = FM_HANDPRINT, .filter = FILTER_NUMBERS_PLUS}}, RM_HANDPRINT},
        {TAV_ENGINE_AUTO, {{.fm = FM_HANDPRINT, .filter = 31}}, RM_HANDPRINT_2},
        {TAV_ENGINE_AUTO, {{.fm = FM_BARCODE_2D}}, RM_BARCODE_2D},
        {TAV_ENGINE_AUTO, {{.fm = FM_MICR}}, RM_MATRIX},
        {TAV_ENGINE_AUTO, {{.fm = FM_COUNT}}, RM_NONE},
        {TAV_ENGINE_KELVEX, {{}}, RM_KELVEX},
        {TAV_ENGINE_KELVEX, {{.fm = FM_DOT_MATRIX_24}}, RM_KUMBO},
        {TAV_ENGINE_TOP_WINDOW, {{}}, RM_NONE},
        {TAV_ENGINE_KUMBO, {{.rm = RM_OMR}}, RM_OMR},
        {TAV_ENGINE_ASIAN, {{.rm = RM_OMR}}, RM_ASIAN},
    };
    for (const auto& each : cases) {
        OcrSetAnyFontEngineMode(each.mode);
        // The difference of the pointers is the index of the failing case.
        EXPECT_EQ(OcrGetZoneEngine(PageWithZones(each.zones)->Handle(), 0, nullptr), each.expected) << &each - cases;
    }

    // The last case left the Asian mode set. Without a page the choice then depends on the mode
    // and the languages: Polish keeps the vote of three and prefers Kelvex, Greek leaves Core
    // alone.
    OcrSetAnyFontEngineMode(TAV_ENGINE_AUTO);
    BYTE preferKelvex = 0;
    EnableLanguages({LANG_ENGLISH, LANG_POLISH});
    EXPECT_EQ(OcrGetZoneEngine(nullptr, 0, &preferKelvex), RM_VOTE_3);
    EXPECT_EQ(preferKelvex, 1);
    EnableLanguages({LANG_ENGLISH, LANG_GREEK});
    EXPECT_EQ(OcrGetZoneEngine(nullptr, 0, &preferKelvex), RM_CORE);
    EXPECT_FALSE(OcrGetOcrCapability(FM_HANDPRINT, FILTER_DIGITS));
    EXPECT_TRUE(OcrGetOcrCapability(FM_HANDPRINT, FILTER_NUMBERS_PLUS));
}

TEST(EngineChoice, Enumerations) {
    // The two functions share a position kept by the library: the first call sets it and the next
    // ones move on from there. The closing value is collected too, so 15 here and 16 below are
    // RM_NONE and FM_COUNT.
    std::vector<int> seen = {OcrGetFirstEngine(FM_MACHINE_PRINT)};
    while (seen.back() != RM_NONE) seen.push_back(OcrGetNextEngine());
    EXPECT_EQ(seen, (std::vector{13, 11, 2, 12, 1, 15}));
    seen = {OcrGetFirstFM(RM_MATRIX)};
    while (seen.back() != FM_COUNT) seen.push_back(OcrGetNextFM());
    EXPECT_EQ(seen, (std::vector{8, 9, 10, 12, 13, 16}));
    // For these two methods the list is a single RM_AUTO.
    for (const tagFILLINGMETHOD unread : {FM_DEFAULT, FM_NONE}) {
        EXPECT_EQ(OcrGetFirstEngine(unread), RM_AUTO) << unread;
        EXPECT_EQ(OcrGetNextEngine(), RM_NONE) << unread;
    }
    for (const int outside : {-1, 16, 1000})
        EXPECT_EQ(OcrGetFirstEngine(static_cast<tagFILLINGMETHOD>(outside)), RM_NONE);
    for (const int outside : {-1, 0, 15, 1000})
        EXPECT_EQ(OcrGetFirstFM(static_cast<tagRECOGNITIONMODULE>(outside)), FM_COUNT);
}

TEST(CoreFunctions, PassValuesThrough) {
    if (!EnterTempHome()) return;
    EngineScript& script = InstallEngines({"ZAN.DLL"});
    // Before the library is started the call gives 0 and does not reach the engine.
    EXPECT_EQ(OcrGetARTChar(0, 0), 0);
    const StartedLibrary library;
    // Both answers are wider than 16 bits. The low half, 0xFFFF, is read as signed for the
    // character, giving -1, and as unsigned for the length, giving 65535.
    script.answers = {{"CoreGetARTChar", 0x1FFFF}, {"CoreInternalLength", 0x1FFFF}, {"CoreDoLearn", 5}};
    EXPECT_EQ(OcrGetARTChar(0, 0), -1);
    EXPECT_EQ(OcrInternalLength(0), 0xFFFF);
    // Two to the power of 40 does not fit in 32 bits, so the recorded call shows that the value
    // arrives whole.
    EXPECT_EQ(OcrDoLearn(1, 2, TAV_VALUE{1} << 40), 5);
    EXPECT_EQ(script.TakeCalls("Learn"), Calls{"CoreDoLearn 1 2 1099511627776"});

    char name[4] = "";
    EXPECT_EQ(OcrLoadTree2("trees/mine"), TAV_OK);
    // A name of exactly this length leaves no room for its terminator. It is refused before the
    // engine hears of it, so it is missing from the calls below.
    EXPECT_EQ(OcrLoadTree(std::string(TAV_TREE_NAME_SIZE, 'x').c_str()), TAV_ERR_ARGUMENT);
    EXPECT_EQ(OcrGetTree(name, 0), TAV_ERR_ARGUMENT);
    EXPECT_EQ(OcrGetTree(name, sizeof name), TAV_OK);
    // Four bytes hold three characters of "trees/mine" and the terminator.
    EXPECT_STREQ(name, "tre");
    EXPECT_EQ(OcrLoadTree(nullptr), TAV_OK);
    EXPECT_EQ(OcrLoadTree2(nullptr), TAV_OK);
    EXPECT_EQ(script.TakeCalls("Tree"),
              (Calls{"CoreLoadTree trees/mine", "CoreEmptyTree", "CoreEmptyTree", "CoreLoadTree (null)"}));
}

}  // namespace
}  // namespace tav::test

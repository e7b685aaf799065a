#include <dlfcn.h>
#include <tav/engine_module.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <tav/charcode.hpp>

#include "engines/reading.h"
#include "platform/rect.h"
#include "support/build_folders.h"

namespace tav::test {
namespace {

class LineReader : public testing::Test {
    StartedLibrary library_;
};

TestPage ProsePage(int words, const TextStyle& style = {}) {
    TestPage page({1500, 1200}, 300);
    page.Paragraph({100, 100, 1400, 1100}, Prose(words), style);
    return page;
}

TEST_F(LineReader, EveryEngineReadsPrintAndStampsItsLetters) {
    const TestPage page = ProsePage(30);
    for (const auto& [module, method] : {std::pair(RM_CORE, FM_MACHINE_PRINT), std::pair(RM_KUMBO, FM_MACHINE_PRINT),
                                         std::pair(RM_KELVEX, FM_MACHINE_PRINT), std::pair(RM_MATRIX, FM_OCRB)}) {
        SCOPED_TRACE(module);
        const ImagePtr image = ZonedImage(page, module == RM_KUMBO ? 8 : 1);
        ASSERT_EQ(Read(*image, module, method), page.Text());
        const tagLETTER& first = image->Letters().front();
        EXPECT_EQ(Engine(first), module);
        EXPECT_NEAR(first.pointSize, 11, 1);
        EXPECT_NEAR(BaselineY(first), page.Letters().front().baseline, 2);
        EXPECT_FALSE(IsSuspicious(first));
    }
}

TEST_F(LineReader, CoreTakesOverOnlyTheLinesThatTwoHintsAgreeOn) {
    const TestPage page = ProsePage(30);
    const ImagePtr image = ZonedImage(page);
    Read(*image, RM_KUMBO);
    const std::vector<tagLETTER> truth(image->Letters().begin(), image->Letters().end());
    std::vector<tagLETTER> forged = truth;
    forged[1].code = 'x'_chr;
    void* const core = dlopen((BuiltHomeFolder() + "/ZAN.DLL").c_str(), RTLD_NOW);
    ASSERT_TRUE(core);
    const auto lend = reinterpret_cast<decltype(&CorePutLetters)>(dlsym(core, "CorePutLetters"));
    const auto readWith = [&](const std::vector<std::vector<tagLETTER>>& hints) {
        for (const auto& hint : hints) EXPECT_EQ(lend(image->Handle(), hint.data(), hint.size()), TAV_OK);
        return Read(*image, RM_CORE);
    };
    EXPECT_EQ(readWith({forged, forged}), TextOf(forged));
    EXPECT_EQ(readWith({}), page.Text());
    EXPECT_EQ(readWith({forged}), page.Text());
    EXPECT_EQ(readWith({forged, truth}), page.Text());
    forged[1].doubt |= TAV_DOUBT_SUSPECT_WORD;
    EXPECT_EQ(readWith({forged, forged}), page.Text());
}

TEST_F(LineReader, BoxesLieOnTheInkOfTheirLetters) {
    for (const TextStyle& style :
         {TextStyle{}, TextStyle{.face = Typeface::Sans, .points = 9}, TextStyle{.italic = true},
          TextStyle{.face = Typeface::Mono}, TextStyle{.points = 14, .bold = true}}) {
        const TestPage page = ProsePage(150, style);
        const ImagePtr image = ZonedImage(page);
        Read(*image, RM_CORE);
        const auto isFound = [&](const TrueLetter& truth) {
            return std::ranges::any_of(image->Letters(), [&](const tagLETTER& letter) {
                return Contains(Inflated(truth.box, 2, 2), Box(letter)) &&
                       Contains(Inflated(Box(letter), 2, 2), truth.box);
            });
        };
        const double share = 1.0 * std::ranges::count_if(page.Letters(), isFound) / page.Letters().size();
        EXPECT_GE(share, 0.98) << style.points << " points, italic " << style.italic;
    }
}

/// Prose over a page of 2500 x 3500 pixels, some 25 words to the line.
TestPage LongPage(int words) {
    TestPage page({2500, 3500}, 300);
    page.Paragraph({100, 100, 2400, 3400}, Prose(words));
    return page;
}

bool HasProcessors(std::size_t wanted) {
    cpu_set_t allowed;
    EXPECT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    return static_cast<std::size_t>(CPU_COUNT(&allowed)) >= wanted;
}

/// The processor time that each thread of the process has taken, in clock ticks, by thread id.
std::map<std::string, long> ThreadTicks() {
    std::map<std::string, long> ticks;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream stat(task.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) continue;
        // After the name: the state is field 3, user and system time fields 14 and 15.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::vector<std::string> field{std::istream_iterator<std::string>(fields), {}};
        if (field.size() > 12) ticks[task.path().filename()] = std::stol(field[11]) + std::stol(field[12]);
    }
    return ticks;
}

/// Several recognisers on several threads read a long page; the letters are those of one on one processor.
TEST_F(LineReader, OneThreadGivesTheSameBytesAsMany) {
    const ImagePtr image = ZonedImage(LongPage(600));
    Read(*image, RM_CORE);
    const std::vector<tagLETTER> byMany(image->Letters().begin(), image->Letters().end());

    {
        const OnOneProcessor one;
        Read(*image, RM_CORE);
    }

    ASSERT_EQ(image->Letters().size(), byMany.size());
    EXPECT_EQ(std::memcmp(image->Letters().data(), byMany.data(), image->Letters().size_bytes()), 0);
}

/// Loading a recogniser takes as long as reading a few lines, so a reading starts another only for many lines.
TEST_F(LineReader, StartsAFurtherRecogniserOnlyForTheLinesThatPayForIt) {
    if (!HasProcessors(4)) GTEST_SKIP() << "fewer than 4 processors";
    const ImagePtr fewLines = ZonedImage(ProsePage(60));
    const ImagePtr manyLines = ZonedImage(LongPage(1200));

    const double before = HeapMegabytes();
    {
        const OnOneProcessor one;
        Read(*fewLines, RM_CORE);
    }
    const double oneRecogniser = HeapMegabytes() - before;
    if (oneRecogniser < 1) GTEST_SKIP() << "the allocator is not the C library's";
    Read(*fewLines, RM_CORE);
    EXPECT_LT(HeapMegabytes() - before, 1.5 * oneRecogniser) << "a further recogniser for a few lines";
    Read(*manyLines, RM_CORE);
    EXPECT_GT(HeapMegabytes() - before, 1.5 * oneRecogniser) << "one recogniser for many lines";
}

/// What the heap gains while a process that has read nothing yet reads a page of a short line, such as a page number,
/// above long ones, some 25 words to the line.
double HeapGrowthOfAFirstPage(int words) {
    const StartedLibrary library;
    TestPage page({2500, 1500}, 300);
    page.Line({1200, 100}, "12");
    page.Paragraph({100, 250, 2400, 1400}, Prose(words));
    const ImagePtr image = ZonedImage(page);
    const double before = HeapMegabytes();
    Read(*image, RM_CORE);
    return HeapMegabytes() - before;
}

/// A line takes as long as its width tells, so the short first line tells what the long ones below it take, and eight
/// of them pay for a second recogniser at once. By the mean time of the lines read so far they seemed to take half as
/// long after the second line, and those that were left never paid for it.
TEST(LineReaderOfAFreshProcess, AShortFirstLineDoesNotHideWhatTheLongOnesTake) {
    if (!HasProcessors(4)) GTEST_SKIP() << "fewer than 4 processors";
    HeapGrowthOfAFirstPage(50);  // beside what the first start of the library keeps for good
    const double oneRecogniser = HeapGrowthOfAFirstPage(50);
    if (oneRecogniser < 1) GTEST_SKIP() << "the allocator is not the C library's";
    EXPECT_GT(HeapGrowthOfAFirstPage(200), 1.5 * oneRecogniser);
}

/// The lines that one recogniser reads stay on one thread, and no other thread waits for it. Handed from thread to
/// thread, it would not be so on every page.
TEST_F(LineReader, TheLinesOfOneRecogniserStayOnOneThread) {
    if (!HasProcessors(2)) GTEST_SKIP() << "fewer than 2 processors";
    // Some five lines: enough for two reading threads, and as few as the page that never pays for a second
    // recogniser above, since a first line that comes back dear may make eight lines pay for one.
    const ImagePtr image = ZonedImage(ProsePage(60));
    for (int page = 0; page < 5; ++page) {
        const std::map<std::string, long> before = ThreadTicks();
        Read(*image, RM_CORE);
        std::vector<long> taken;
        for (const auto& [thread, ticks] : ThreadTicks()) {
            const auto earlier = before.find(thread);
            taken.push_back(ticks - (earlier == before.end() ? 0 : earlier->second));
        }
        std::ranges::sort(taken, std::greater());
        ASSERT_GE(taken.size(), 2u);
        EXPECT_GT(taken[0], 10) << "the lines take 0.1 s or more of a processor";
        EXPECT_LT(taken[1], taken[0] / 4) << "the second busiest thread, page " << page;
    }
}

TEST_F(LineReader, LinesAreFoundWhateverElseTheZoneHolds) {
    const std::u16string text =
        u"Morning light\nthe harbour lay quiet, and a jolly\nboat slipped past the lighthouse.\n";
    const auto typeset = [](int leading) {
        TestPage page({1000, 500}, 300);
        page.Line({100, 150}, "Morning light", {.points = 26, .bold = true});
        page.Line({100, 260}, "the harbour lay quiet, and a jolly");
        page.Line({100, 260 + leading}, "boat slipped past the lighthouse.");
        return page;
    };
    TestPage ruled = typeset(55), skewed = typeset(55), inverse = typeset(55);
    for (const RECT& rule : {RECT{40, 40, 960, 44}, RECT{40, 40, 44, 460}, RECT{100, 265, 700, 268}}) ruled.Rule(rule);
    skewed.Skew(1.5);
    inverse.Invert();

    EXPECT_EQ(Read(*SingleZoneImage(typeset(39)), RM_CORE), text) << "touching lines";
    EXPECT_EQ(Read(*SingleZoneImage(ruled), RM_CORE), text) << "frame and underline";
    EXPECT_EQ(Read(*SingleZoneImage(skewed), RM_CORE), text) << "skew";
    EXPECT_EQ(Read(*SingleZoneImage(inverse), RM_CORE), text) << "white on black";
}

TEST_F(LineReader, ADropCapitalBeginsTheFirstLine) {
    TestPage page({1000, 400}, 300);
    page.Line({100, 205}, "T", {.points = 32});
    page.Line({195, 150}, "here was a ship that sailed");
    page.Line({195, 205}, "beyond the northern sea");
    EXPECT_EQ(Read(*SingleZoneImage(page), RM_CORE), u"There was a ship that sailed\nbeyond the northern sea\n");
}

TEST_F(LineReader, TheRulesOfATableBecomeNoLetters) {
    TestPage page({1400, 500}, 300);
    page.Table({100, 100, 1300, 400}, {{"Goods", "Spring", "Summer"}, {"Timber", "229.79", "599.27"}});
    const ImagePtr image = ZonedImage(page);
    EXPECT_EQ(Read(*image, RM_CORE), u"Goods Spring Summer\nTimber 229.79 599.27\n");
}

TEST_F(LineReader, TheFilterOfAZoneDecidesBetweenLookAlikes) {
    TestPage page({800, 300}, 300);
    page.Line({100, 150}, "2O5O7", {.face = Typeface::Sans});
    const ImagePtr image = ZonedImage(page);
    image->Zone(0).filter = FILTER_DIGITS;
    for (const tagRECOGNITIONMODULE module : {RM_CORE, RM_KUMBO, RM_KELVEX}) {
        EXPECT_EQ(Read(*image, module), u"20507\n") << module;
    }
}

TEST_F(LineReader, DotsAreJoinedIntoLetters) {
    TestPage page({1200, 300}, 300);
    page.Line({100, 150}, "Printed with nine needles", {.face = Typeface::Mono, .points = 14, .bold = true});
    for (int x = 0; x < 1200; x += 4) page.Fill({x, 0, x + 1, 300}, 255);
    for (int y = 0; y < 300; y += 4) page.Fill({0, y, 1200, y + 1}, 255);
    EXPECT_EQ(Read(*ZonedImage(page), RM_DOT_MATRIX, FM_DOT_MATRIX_9), u"Printed with nine needles\n");
}

TEST_F(LineReader, TheLanguageChoosesTheModel) {
    TestPage page({1500, 300}, 300);
    page.Line({100, 150}, "Die Bäume blühen schön, und größere Äpfel fallen später.");
    const ImagePtr image = ZonedImage(page);
    LANG_ENA languages[LANG_COUNT] = {};
    languages[LANG_GERMAN] = 1;
    ASSERT_EQ(TavSetLanguages(languages), TAV_OK);
    EXPECT_EQ(Read(*image, RM_CORE), page.Text());
    EXPECT_EQ(image->Letters().front().language, LANG_GERMAN);

    languages[LANG_MAORI] = languages[LANG_WELSH] = 1;  // whose models are not among the project's packages
    ASSERT_EQ(TavSetLanguages(languages), TAV_OK);
    EXPECT_EQ(TavRecognize(image->Handle(), "."), TAV_ERR_SPELL_LANGUAGE);
    char text[512] = {};
    EXPECT_EQ(TavGetLastError(nullptr, text, sizeof text), TAV_ERR_SPELL_LANGUAGE);
    EXPECT_STREQ(text,
                 "the models of Maori and Welsh are not installed: install the packages tesseract-ocr-mri "
                 "tesseract-ocr-cym");
    TavSetDefaults();
}

TEST_F(LineReader, CoreTellsWhichLanguagesItsModelsRead) {
    HDYNMODULE core = 0;
    ASSERT_EQ(TavLoadModule("ZAN.DLL", &core), TAV_OK);
    void* entry = nullptr;
    ASSERT_EQ(TavGetModuleprocaddr(core, "CoreGetModelLanguages", &entry), TAV_OK);
    int32_t states[LANG_COUNT];
    std::ranges::fill(states, -1);
    ASSERT_EQ(reinterpret_cast<decltype(CoreGetModelLanguages)*>(entry)(states), TAV_OK);
    EXPECT_EQ(states[LANG_ENGLISH], CORE_MODEL_OWN);
    EXPECT_EQ(states[LANG_GERMAN], CORE_MODEL_OWN);
    EXPECT_EQ(states[LANG_MAORI], CORE_MODEL_MISSING);
    EXPECT_EQ(states[LANG_AYMARA], CORE_MODEL_ENGLISH);
    EXPECT_EQ(std::ranges::count(states, -1), 0);
    TavFreeModule(core);
}

/// English knows the fewest letters with marks: led by its model, the recogniser takes "fiir" for "für".
TEST_F(LineReader, APageReadsAsWellWithEnglishBesideItsLanguage) {
    const struct {
        tagLANGUAGES language;
        const char* text;
    } kPages[] = {
        {LANG_GERMAN,
         "Während die Männer im März die Mauern verstärken,\nbringen die Frauen Säcke für die zerstörte Brücke."},
        {LANG_FRENCH,
         "Le château reste fermé pendant l'hiver, et les élèves\nvont à la forêt près de l'église où sonnent les "
         "cloches."},
    };
    for (const auto& [language, text] : kPages) {
        SCOPED_TRACE(language);
        TestPage page({2200, 400}, 300);
        page.Paragraph({100, 100, 2100, 350}, text);
        const ImagePtr image = ZonedImage(page);
        AssignZones(*image, RM_CORE);
        LANG_ENA languages[LANG_COUNT] = {};
        languages[language] = 1;
        ASSERT_EQ(TavSetLanguages(languages), TAV_OK);
        const tagTAVERR alone = TavRecognize(image->Handle(), ".");
        if (alone == TAV_ERR_SPELL_LANGUAGE) continue;  // the model is not installed
        ASSERT_EQ(alone, TAV_OK);
        EXPECT_EQ(TextOf(image->Letters()), page.Text());

        languages[LANG_ENGLISH] = 1;
        ASSERT_EQ(TavSetLanguages(languages), TAV_OK);
        EXPECT_EQ(Read(*image, RM_CORE), page.Text());
    }
    TavSetDefaults();
}

TEST_F(LineReader, ACancelEndsTheReadingAndAnEmptyZoneIsNoFailure) {
    const ImagePtr image = ZonedImage(ProsePage(150));
    AssignZones(*image, RM_CORE);
    TavSetCBProgMon([](tagPROGRESSMONITOR* report) { return report->percent > 20 ? TAV_ERR_CANCELLED : TAV_OK; });
    EXPECT_EQ(TavRecognize(image->Handle(), "."), TAV_ERR_CANCELLED);
    TavSetCBProgMon(nullptr);

    const ImagePtr blank = SingleZoneImage(TestPage({400, 400}, 300));
    AssignZones(*blank, RM_CORE);
    EXPECT_EQ(TavRecognize(blank->Handle(), "."), TAV_WARN_NO_TEXT);
}

}  // namespace
}  // namespace tav::test

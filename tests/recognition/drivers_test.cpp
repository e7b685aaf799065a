// The page drivers and the client's functions around them, with a scripted engine.
#include <gtest/gtest.h>
#include <tav/tav.h>

#include <filesystem>
#include <optional>
#include <vector>
#include <tav/charcode.hpp>

#include "API/last_error.h"
#include "support/scripted_engines.h"
#include "support/started_library.h"
#include "support/temp_folder.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

// Pages are told apart by the order in which the engine gets them, so the letters in a document
// show which pages were read and in what sequence. Start has to come first in a test, because
// WritePages already saves its images through the library.
class Drivers : public testing::Test {
protected:
    /// The engine reads each page as one letter: 'a', then 'b', and so on; the page `textlessPage_` it reads as none.
    [[nodiscard]] bool Start() {
        // On false the tests return at once, before they touch the library.
        if (!EnterTempHome()) return false;
        EngineScript& script = InstallEngines({"ZAN.DLL"});
        script.readers["CoreRecognize"] = [this](EngineCall& call) {
            // The counter runs over the whole test, across several documents, and is raised before
            // the comparison. A failingPage_ or textlessPage_ left at 0 therefore matches no call.
            if (++pagesRead_ == failingPage_) return TAV_ERR_CANCELLED;
            if (pagesRead_ == textlessPage_) return TAV_OK;
            call.letters.resize(1);
            // Call 1 gives 'a', call 8 gives 'h' and call 9 gives 'a' again.
            call.letters[0].code = MakeCode('a' + (pagesRead_ - 1) % 8);
            return call.Read();
        };
        // The library is optional so that it can be started here, after the home folder and the
        // engine doubles are in place, and not when the fixture is constructed.
        library_.emplace();
        TavSetImgRotation(IMG_ROTATE_NO);
        EXPECT_EQ(TavSetTextFormat("Text - Standard"), TAV_OK);
        return true;
    }

    /// 't' is a page of text, and any other character a blank one.
    void WritePages(const std::string& name, std::string_view pages) const {
        for (const char kind : pages) {
            TestPage page({1200, 700}, 300);
            if (kind == 't') page.Paragraph({100, 100, 1100, 600}, Prose(60));
            // Saving again under the same name adds a page, so "tt t" becomes one file of four
            // pages, the third of them blank.
            ASSERT_EQ(TavSaveImg(folder_.Path(name).c_str(), FF_TIFG4, ToImage(page)->Handle(), true), TAV_OK);
        }
        TavSetImgFileName(folder_.Path(name).c_str());
    }

    std::string DocumentLetters() const {
        std::string text = ReadFileText(document_);
        // Drops whatever sorts below 'a', such as line ends, spaces, digits and capitals, so the
        // layout of the text output does not affect the comparison.
        std::erase_if(text, [](char byte) { return byte < 'a'; });
        return text;
    }

    // The order of these members matters: document_ is initialised from folder_, and library_,
    // being destroyed before both, is gone while the folder still exists.
    const TempFolder folder_;
    const std::string document_ = folder_.Path("out.txt");
    std::optional<StartedLibrary> library_;
    int pagesRead_ = 0, failingPage_ = 0, textlessPage_ = 0;
};

// Counts the entries directly in the TEMP folder, which must be set in the environment. Equal
// counts before and after a call show that it left no temporary file behind.
std::ptrdiff_t TempFileCount() {
    const std::filesystem::directory_iterator files(std::getenv("TEMP"));
    return std::distance(begin(files), end(files));
}

TEST_F(Drivers, AllPagesGoIntoOneDocumentInOrder) {
    if (!Start()) return;
    WritePages("in.tif", "tt t");
    const auto before = TempFileCount();
    EXPECT_EQ(TavProcessPages(document_.c_str(), nullptr, nullptr), TAV_OK);
    // The blank third page does not reach the engine, so the fourth is the third one read and
    // gives 'c'.
    EXPECT_EQ(DocumentLetters(), "abc");
    EXPECT_EQ(TempFileCount(), before);
    // The first run left the file position behind the last page, so there is no page to start from
    // until the position is set back to 0.
    EXPECT_EQ(TavProcessPages(document_.c_str(), nullptr, nullptr), TAV_ERR_IMF_PAGE);

    TavSetImgFilePage(0);
    // The page number counts from 0: after the first page it is 0 and the run goes on, after the
    // second it is 1 and the callback returns 0. The engine's counter stood at 3, so these two
    // pages give "de".
    const auto stopAfterSecond = [](int more) {
        int page = 0;
        TavGetLastError(&page, nullptr, 0);
        return int{more == 1 && page < 1};
    };
    EXPECT_EQ(TavProcessPages(document_.c_str(), stopAfterSecond, nullptr), TAV_OK);
    EXPECT_EQ(DocumentLetters(), "de");
}

// These live outside the test because the callback is passed as a plain function pointer, and a
// lambda with captures does not convert to one.
IMG_INFO memoryPage{};
int memoryCalls = 0;

TEST_F(Drivers, PagesFromMemoryEndWhereTheClientSaysAlsoAfterAMissingOne) {
    if (!Start()) return;
    TestPage page({1200, 700}, 300);
    page.Paragraph({100, 100, 1100, 600}, Prose(60));
    BYTE* bits = nullptr;
    ASSERT_EQ(TavGetImgArea(ToImage(page)->Handle(), nullptr, nullptr, &memoryPage, &bits), TAV_OK);
    TavSetImgMemory(bits, &memoryPage);
    TavSetImgSource(IMG_SOURCE_MEMORY);
    // The first call removes the page but returns 1, so the driver goes on to a page that is not
    // there. The second call returns 0 and ends the run, which still counts as successful.
    const auto takeAwayThePageThenStop = [](int) {
        TavSetImgMemory(nullptr, &memoryPage);
        return int{++memoryCalls == 1};
    };
    EXPECT_EQ(TavProcessPages(document_.c_str(), takeAwayThePageThenStop, nullptr), TAV_OK);
    EXPECT_EQ(memoryCalls, 2);
    EXPECT_EQ(DocumentLetters(), "a");
    // The source is turned back to files before the bits it was reading from are freed.
    TavSetImgSource(IMG_SOURCE_FILE);
    TavFreeImgArea(bits);
}

TEST_F(Drivers, AFailedPageGivesWhatCameBeforeAndABadTemplateNothing) {
    if (!Start()) return;
    WritePages("in.tif", "ttt");
    // The unknown template stops the run before the document is created and before the engine is
    // called.
    EXPECT_NE(TavProcessPages(document_.c_str(), nullptr, "no such zones"), TAV_OK);
    EXPECT_FALSE(std::filesystem::exists(document_));
    TavSetImgFilePage(0);
    // This is the third engine call since Start. The refused run made none, so the two pages
    // before the failure still give "ab", and they are written although the call returns the
    // error.
    failingPage_ = 3;
    EXPECT_EQ(TavProcessPages(document_.c_str(), nullptr, nullptr), TAV_ERR_CANCELLED);
    EXPECT_EQ(DocumentLetters(), "ab");
}

std::vector<int> pageResults;

TEST_F(Drivers, APageWithoutTextIsPassedOverAndTheOthersAreWritten) {
    if (!Start()) return;
    WritePages("in.tif", "ttt");
    textlessPage_ = 2;
    pageResults.clear();
    // Records the result of the page just finished and hands `more` back unchanged, so the run
    // goes on to its natural end.
    const auto notePage = [](int more) {
        pageResults.push_back(TavGetLastError(nullptr, nullptr, 0));
        return more;
    };
    EXPECT_EQ(TavProcessPages(document_.c_str(), notePage, nullptr), TAV_OK);
    EXPECT_EQ(pageResults, (std::vector<int>{TAV_OK, TAV_WARN_NO_TEXT, TAV_OK}));
    // The textless page used up the engine's second turn, so 'b' is missing and the third page is
    // still 'c'.
    EXPECT_EQ(DocumentLetters(), "ac");

    TavSetImgFilePage(0);
    // Picks the very next engine call, the fourth. With a single page the warning becomes the
    // result of the call, and the document of the run before stays as it was.
    textlessPage_ = pagesRead_ + 1;
    EXPECT_EQ(TavProcessPage(document_.c_str(), nullptr), TAV_WARN_NO_TEXT);
    EXPECT_EQ(DocumentLetters(), "ac") << "a page without text is no document";
}

TEST_F(Drivers, OnePageIsConvertedIntoMemory) {
    if (!Start()) return;
    WritePages("in.tif", "t ");
    const auto before = TempFileCount();
    BYTE* text;
    LONG length;
    // The name "." keeps the text in memory, where TavGetText fetches it.
    ASSERT_EQ(TavProcessPage(".", nullptr), TAV_OK);
    ASSERT_EQ(TavGetText(&text, &length), TAV_OK);
    EXPECT_EQ(std::count(text, text + length, 'a'), 1);
    EXPECT_EQ(TempFileCount(), before);
    // The second page is blank, so the call ends with a warning about zones and the engine is not
    // asked.
    EXPECT_EQ(TavProcessPage(".", nullptr), TAV_WARN_NO_ZONES);
    TavFreeText();
    // Once the text is freed, asking for it is still no error; the pointer simply comes back null.
    EXPECT_EQ(TavGetText(&text, &length), TAV_OK);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(TavConvert2Doc(nullptr, nullptr), TAV_ERR_ARGUMENT);
}

TEST_F(Drivers, AConversionWithoutATextModelSaysWhenNoPageWasRecognisedIntoOne) {
    if (!Start()) return;
    WritePages("in.tif", "t ");
    // Loads whichever page is next in the file, so the first call gets the page of text and the
    // second the blank one. The caller of TavLoadImg has to free the image, which is done here
    // before the result is returned.
    const auto recognizeNextPage = [] {
        HIMG image = nullptr;
        EXPECT_EQ(TavLoadImg(&image), TAV_OK);
        const tagTAVERR result = TavRecognize(image, nullptr);
        TavFreeImg(image);
        return result;
    };
    const std::string nothingRecognised =
        "no page has been recognised into the temporary text model since the last conversion without a text model";
    ASSERT_EQ(recognizeNextPage(), TAV_OK);
    ASSERT_EQ(TavConvert2Doc(nullptr, document_.c_str()), TAV_OK);
    EXPECT_EQ(DocumentLetters(), "a");
    // The conversion above used up the temporary model, so a second one is refused, to a file as
    // well as to memory.
    for (const char* document : {document_.c_str(), "."}) {
        EXPECT_EQ(TavConvert2Doc(nullptr, document), TAV_ERR_TXT_ARGUMENT);
        EXPECT_EQ(LastErrorText(), nothingRecognised);
    }
    // A page without zones does not count as recognised, so the conversion after it is refused
    // with the same message and the document keeps its 'a'.
    EXPECT_EQ(recognizeNextPage(), TAV_WARN_NO_ZONES);
    EXPECT_EQ(TavConvert2Doc(nullptr, document_.c_str()), TAV_ERR_TXT_ARGUMENT);
    EXPECT_EQ(LastErrorText(), nothingRecognised);
    EXPECT_EQ(DocumentLetters(), "a");
}

TEST_F(Drivers, ThePipelineReadsEveryGoodFileAndLeavesNothing) {
    if (!Start()) return;
    // Of the twenty files number 7 is blank, and 12a.tif is no image at all. That leaves 19 engine
    // calls, and neither odd file turns the result into an error.
    for (int file = 0; file < 20; ++file) WritePages(std::to_string(file) + ".tif", file == 7 ? " " : "t");
    folder_.Write("12a.tif", "no image");
    const auto before = TempFileCount();
    const std::filesystem::path workingFolder = std::filesystem::current_path();
    // The second pattern matches no file: the call succeeds and the count stays at 19.
    for (const char* pattern : {"*.tif", "*.none"}) {
        TavSetImgFileName(folder_.Path(pattern).c_str());
        EXPECT_EQ(TavProcessPagesEx("unused", nullptr, nullptr), TAV_OK);
        EXPECT_EQ(pagesRead_, 19);
    }
    EXPECT_EQ(TempFileCount(), before);
    EXPECT_EQ(std::filesystem::current_path(), workingFolder);
}

TEST_F(Drivers, TheTruePageLevelGoesToItsModule) {
    if (!Start()) return;
    const auto answer = [](int) { return int{TAV_ERR_CANCELLED}; };
    TavSetImgFileName("in.tif");
    TavSetOutputLevel(OL_TRUE_PAGE);
    EXPECT_EQ(TavProcessPages(document_.c_str(), answer, "zones"), TAV_ERR_NOT_AVAILABLE);
    // The module is put in place while the library is already running, and the next call finds it.
    // The same call before this line reports it as not available.
    InstallDouble("Kfm12.dll");
    // The callback's answer comes back as the result of the whole call.
    EXPECT_EQ(TavProcessPages(document_.c_str(), answer, "zones"), TAV_ERR_CANCELLED);
    EXPECT_EQ(ReadFileText(document_), "3 in.tif zones 1");

    OUTPUTLEVEL level;
    TavSetDefaults();
    TavGetOutputLevel(&level);
    EXPECT_EQ(level, OL_FULL_FORMAT);
}

// The file already exists and its format holds one page, so both functions refuse. The check on
// the source shows that a refused scan leaves the input set to files.
TEST_F(Drivers, ScanningRefusesAFileThatCannotTakeThePage) {
    if (!Start()) return;
    const std::string path = folder_.Write("there.bmp", "x");
    EXPECT_EQ(TavScanPage(path.c_str(), FF_BMP_NO), TAV_ERR_IMF_SINGLE_PAGE);
    EXPECT_EQ(TavScanPages(path.c_str(), FF_BMP_NO, nullptr), TAV_ERR_IMF_SINGLE_PAGE);
    IMG_SOURCE source;
    TavGetImgSource(&source);
    EXPECT_EQ(source, IMG_SOURCE_FILE);
}

TEST(Fronts, AZoneCanBeAddedLikeTheLast) {
    const StartedLibrary library;
    const ImagePtr page = BlankImage({500, 500});
    tagZONE zone = CZone();
    zone.rect = {10, 10, 100, 100};
    zone.fm = FM_OCRB;
    // With `true` the new zone takes its properties from the last one; on a page without zones
    // there is none to copy.
    EXPECT_EQ(TavAddZone(page->Handle(), &zone, true), TAV_ERR_ARGUMENT);
    ASSERT_EQ(TavAddZone(page->Handle(), &zone, false), TAV_OK);
    // Twenty characters are accepted but sixteen are kept, as the comparison at the end shows.
    EXPECT_EQ(TavSetEngineSpecZoneParams(page->Handle(), 0, "0123456789abcdefghij", 20), TAV_OK);
    EXPECT_EQ(TavSetEngineSpecZoneParams(page->Handle(), 1, "x", 1), TAV_ERR_ZONE);
    EXPECT_EQ(Tav2SetSpellUserCBData(nullptr, 0, 1), TAV_ERR_IMG_HANDLE);

    // Two fields are changed to tell them apart: the rectangle is taken from the caller, while the
    // filling method and the engine parameters come from zone 0, so FM_BARCODE has no effect.
    zone.rect.top = 50;
    zone.fm = FM_BARCODE;
    ASSERT_EQ(TavAddZone(page->Handle(), &zone, true), TAV_OK);
    char parameters[21] = "";
    TavGetZoneInfo(page->Handle(), &zone, 1);
    TavGetEngineSpecZoneParams(page->Handle(), 1, parameters, 20);
    EXPECT_EQ(zone.rect.top, 50);
    EXPECT_EQ(zone.fm, FM_OCRB);
    EXPECT_STREQ(parameters, "0123456789abcdef");
}

TEST(Fronts, CharactersAreExchangedInUnicode) {
    const StartedLibrary library;
    WCHAR text[64], symbol;
    EXPECT_EQ(TavSetLanguagesPlus(u"őЖ"), TAV_OK);
    EXPECT_EQ(TavGetLanguagesPlus(text, sizeof text), TAV_OK);
    EXPECT_EQ(std::u16string(text), u"őЖ");
    EXPECT_EQ(TavSetCodePage("Windows ANSI"), TAV_OK);
    TavCheckCodePage(text, sizeof text);
    EXPECT_NE(std::u16string(text).find(u'ő'), std::u16string::npos);

    EXPECT_EQ(TavSetRejectionSymbol(u'°'), TAV_OK);
    TavGetRejectionSymbol(&symbol);
    EXPECT_EQ(symbol, u'°');
    char byte, name[20];
    // The byte itself is not pinned; what counts is that converting it back gives the same
    // character.
    TavConvertUnicode2CodePage(u'€', &byte);
    TavConvertCodePage2Unicode(byte, &symbol);
    EXPECT_EQ(symbol, u'€');
    EXPECT_EQ(TavGetCodePage(name, sizeof name), TAV_OK);
    EXPECT_STRCASEEQ(name, "Windows ANSI");
}

TEST(Fronts, SpellingSettingsSurviveTheirFile) {
    const StartedLibrary library;
    const TempFolder folder;
    TavSetSpellLanguage(LANG_GERMAN);
    TavSetSuspectLevel(SUSPECT_NONE);
    TavSetUserDictionary("/my/words.ud", "names");
    ASSERT_EQ(TavSaveSettings(folder.Path("settings").c_str()), TAV_OK);
    SUSPECTLEVEL level;
    // Moves the settings away from the saved values, so that the checks after loading cannot pass
    // on leftovers.
    TavSetDefaults();
    TavSetUserDictionary(nullptr, nullptr);
    TavGetSuspectLevel(&level);
    EXPECT_EQ(level, SUSPECT_NORMAL);

    ASSERT_EQ(TavLoadSettings(folder.Path("settings").c_str()), TAV_OK);
    tagLANGUAGES language;
    char file[32], section[4];
    TavGetSpellLanguage(&language);
    TavGetSuspectLevel(&level);
    // The section buffer has four bytes, so "names" is cut to "nam" and its terminator.
    TavGetUserDictionary(file, sizeof file, section, sizeof section);
    EXPECT_EQ(language, LANG_GERMAN);
    EXPECT_EQ(level, SUSPECT_NONE);
    EXPECT_STREQ(file, "/my/words.ud");
    EXPECT_STREQ(section, "nam");
    EXPECT_EQ(TavGetUserDictionary(file, 0, nullptr, 0), TAV_ERR_ARGUMENT);
}

}  // namespace
}  // namespace tav::test

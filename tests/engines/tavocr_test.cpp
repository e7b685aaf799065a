// The whole road, from an image file to a document, through the example client.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "engines/reading.h"
#include "support/build_folders.h"
#include "support/named_pipe.h"
#include "support/no_files.h"
#include "support/temp_folder.h"

namespace tav::test {
namespace {

std::string Words(const std::string& text) {
    std::istringstream stream(text);
    std::string words;
    for (std::string word; stream >> word;) words += word + ' ';
    return words;
}

std::string WordsOf(const TestPage& page) {
    const std::u16string ascii = page.Text();
    return Words({ascii.begin(), ascii.end()});
}

TestPage Note(std::string_view text) {
    TestPage page({1600, 1000}, 300);
    page.Paragraph({200, 200, 1400, 800}, text);
    return page;
}

/// Appends to a little-endian TIFF file a page of 8 x 8 gray pixels in Deflate, which the library does not read.
void AppendDeflatePage(std::string& file) {
    const auto word = [&](size_t at) {
        uint32_t value;
        std::memcpy(&value, &file[at], sizeof value);
        return value;
    };
    size_t link = 4;
    for (uint32_t directory = word(4); directory != 0; directory = word(link)) {
        uint16_t entries;
        std::memcpy(&entries, &file[directory], sizeof entries);
        link = directory + 2 + 12 * size_t{entries};
    }
    const auto append = [&](uint32_t value, size_t size) { file.append(reinterpret_cast<const char*>(&value), size); };
    const uint32_t data = file.size();
    file.append(8, '\0');
    const uint32_t directory = file.size();
    std::memcpy(&file[link], &directory, sizeof directory);
    const uint32_t kEntries[][3] = {{256, 4, 8}, {257, 4, 8}, {258, 3, 8}, {259, 3, 8}, {262, 3, 1}, {273, 4, data}};
    append(std::size(kEntries), 2);
    for (const auto& [tag, type, value] : kEntries) {
        append(tag, 2);
        append(type, 2);
        append(1, 4);
        append(value, 4);
    }
    append(0, 4);
}

class Tavocr : public testing::Test {
protected:
    /// Appends the page to the image file.
    void Save(CImage& image) {
        ASSERT_EQ(TavSaveImg(folder_.Path("in.tif").c_str(), FF_TIFG4, image.Handle(), 1), TAV_OK);
    }

    /// Runs in the test's folder after the shell commands `before`, and gives the exit status.
    int Run(const std::string& arguments, const std::string& before = "") {
        const std::string program = BuiltProgramsFolder() + "/tavocr";
        return WEXITSTATUS(std::system(
            ("cd '" + folder_.Path() + "' && " + before + "'" + program + "' " + arguments + " 2>errors").c_str()));
    }
    std::string File(std::string_view name) const { return ReadFileText(folder_.Path(name)); }

    /// A command line that tavocr refuses, and the answer that it gives after "tavocr: ".
    struct Refusal {
        std::string arguments;
        std::string answer;
    };
    /// Runs each command line, which must end with `status` and the one line of its answer followed by `ending`.
    void ExpectRefusals(std::initializer_list<Refusal> refusals, int status, std::string_view ending = "") {
        for (const auto& [arguments, answer] : refusals) {
            EXPECT_EQ(Run(arguments), status) << arguments;
            EXPECT_EQ(File("errors"), "tavocr: " + answer + std::string(ending) + "\n") << arguments;
        }
    }

    StartedLibrary library_;
    TempFolder folder_;
};

TEST_F(Tavocr, ASkewedPageOfTwoColumnsAndATableBecomesTextInReadingOrder) {
    TestPage page;
    page.Line({700, 350}, "News from the Harbour", {.points = 22, .bold = true});
    page.Columns({300, 500, 2180, 1500}, 2, Prose(320), {.justified = true});
    page.Table({300, 1700, 2180, 2100}, {{"Goods", "Spring", "Summer"},
                                         {"Timber", "229.79", "599.27"},
                                         {"Cotton", "315.68", "518.15"},
                                         {"Pepper", "294.60", "549.34"}});
    page.Skew(1.2);
    Save(*ToImage(page));

    ASSERT_EQ(Run("in.tif out.txt"), 0) << File("errors");
    EXPECT_EQ(Words(File("out.txt")), WordsOf(page));
    EXPECT_NE(File("out.txt").find("Timber\t229.79\t599.27\n"), std::string::npos) << File("out.txt");
    EXPECT_EQ(File("errors"), "");

    ASSERT_EQ(Run("--engine 2 in.tif out.html"), 0);
    EXPECT_NE(File("out.html").find("<table"), std::string::npos);
}

TEST_F(Tavocr, LoneSpecksDoNotHideTheColumns) {
    TestPage page({2480, 1400}, 300);
    page.Columns({300, 200, 2180, 1200}, 2, Prose(320), {.justified = true});
    page.Speckle(7000);
    Save(*ToImage(page));
    ASSERT_EQ(Run("--engine 2 in.tif out.txt"), 0) << File("errors");
    EXPECT_EQ(Words(File("out.txt")).substr(0, 200), WordsOf(page).substr(0, 200));
}

TEST_F(Tavocr, TypewrittenLinesAreNotCut) {
    TestPage page;
    page.Paragraph({236, 240, 2240, 3270}, Prose(720), {.face = Typeface::Mono, .points = 10, .leading = 1.13});
    Save(*ToImage(page));
    ASSERT_EQ(Run("--engine 2 in.tif out.txt"), 0) << File("errors");
    EXPECT_EQ(Words(File("out.txt")), WordsOf(page));
}

TEST_F(Tavocr, AllPagesGoIntoOneDocumentWhicheverWayUpTheyLieAndEachBlankPageIsNamed) {
    const TestPage first = Note(Prose(40)), last = Note(Prose(40, 3));
    const ImagePtr blank = BlankImage({800, 800});
    Save(*blank);
    Save(*ToImage(first));
    Save(*blank);
    const ImagePtr upsideDown = ToImage(last);
    ASSERT_EQ(TavRotateImg(upsideDown->Handle(), IMG_ROTATE_DOWN), TAV_OK);
    Save(*upsideDown);

    ASSERT_EQ(Run("--engine 2 in.tif out.txt"), 0) << File("errors");
    EXPECT_EQ(Words(File("out.txt")), WordsOf(first) + WordsOf(last));
    EXPECT_EQ(File("errors"),
              "tavocr: in.tif, page 1: no text was found; the page is passed over\n"
              "tavocr: in.tif, page 3: no text was found; the page is passed over\n");

    // A file without text gets that one answer.
    for (int page = 0; page < 2; ++page) {
        ASSERT_EQ(TavSaveImg(folder_.Path("blank.tif").c_str(), FF_TIFG4, blank->Handle(), 1), TAV_OK);
    }
    EXPECT_EQ(Run("--engine 2 blank.tif out.txt"), 1);
    EXPECT_EQ(File("errors"),
              "tavocr: blank.tif: no text was found (error " + std::to_string(TAV_WARN_NO_TEXT) + ")\n");
}

TEST_F(Tavocr, AWrongResolutionIsRefusedOrReplaced) {
    const TestPage page = Note(Prose(40));
    const ImagePtr image = ToImage(page);
    image->SetResolution({20, 20});
    Save(*image);

    EXPECT_EQ(Run("--engine 2 in.tif out.txt"), 1);
    EXPECT_EQ(File("errors"),
              "tavocr: in.tif: the page states 20 x 20 dpi, and pages of 75 to 2400 dpi are read; if the file states a "
              "wrong resolution, give the right one with --dpi (error 771)\n");
    ASSERT_EQ(Run("--engine 2 --dpi 300 in.tif out.txt"), 0) << File("errors");
    EXPECT_EQ(Words(File("out.txt")), WordsOf(page));
}

TEST_F(Tavocr, AFailureIsOneLineAndLeavesTheDocumentAlone) {
    folder_.Write("out.txt", "earlier work");
    folder_.Write("notes.tif", "no image at all");
    for (const std::string name : {"missing.tif", "notes.tif"}) {
        EXPECT_EQ(Run(name + " out.txt"), 1);
        const std::string message = File("errors");
        EXPECT_TRUE(message.starts_with("tavocr: " + name + ": ") && message.find('\n') == message.size() - 1)
            << message;
        EXPECT_EQ(File("out.txt"), "earlier work");
    }
    EXPECT_EQ(Run("missing.tif out.txt"), 1);
    EXPECT_EQ(File("errors"), "tavocr: missing.tif: the file does not exist\n");
    // A mistake of the command line ends otherwise.
    EXPECT_EQ(Run("notes.tif out.xyz"), 2);
    EXPECT_EQ(Run("--language Klingon notes.tif out.txt"), 2);
}

// tavocr gives a locked PDF file the password of a file, not of its command line, and says so where it has none.
TEST_F(Tavocr, APdfFileLockedByAPasswordIsReadWithThePasswordOfAFile) {
    const TestPage page = Note("The letter under lock and key");
    ASSERT_EQ(TavSaveImg(folder_.Path("open.pdf").c_str(), FF_PDF, ToImage(page)->Handle(), false), TAV_OK);
    ASSERT_EQ(
        std::system(("cd '" + folder_.Path() + "' && qpdf --encrypt opensesame owner 256 -- open.pdf in.pdf").c_str()),
        0);
    folder_.Write("password", "opensesame\n");
    folder_.Write("wrong", "sesame\n");
    ExpectRefusals({{"in.pdf out.txt", "in.pdf: the PDF file is locked by a password; give it with --password-file"},
                    {"--password-file wrong in.pdf out.txt",
                     "in.pdf: the PDF file is locked by a password, which that of wrong does not open"}},
                   1, " (error 515)");
    // A password file that is no file is refused at once, as a settings file or a page is.
    const NamedPipe pipe(folder_.Path("pipe"));
    ASSERT_TRUE(pipe.IsMade());
    const auto started = std::chrono::steady_clock::now();
    ExpectRefusals({{"--password-file missing in.pdf out.txt", "missing: the file does not exist"},
                    {"--password-file pipe in.pdf out.txt", "pipe is no file but a named pipe"},
                    {"--password-file . in.pdf out.txt", ". is no file but a folder"},
                    {"--password-file /dev/null in.pdf out.txt", "/dev/null is no file but a device"}},
                   1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
    folder_.Write("long", std::string(600, 'x') + "\n");
    ExpectRefusals({{"--password-file long in.pdf out.txt",
                     "long: the first line is longer than the 511 characters of a password"}},
                   1);
    // The first line alone is the password, without its line end.
    for (const std::string lines : {"opensesame\n", "opensesame\r\n", "opensesame", "opensesame\nsecond line\n"}) {
        folder_.Write("password", lines);
        ASSERT_EQ(Run("--engine 2 --password-file password in.pdf out.txt"), 0) << File("errors");
        EXPECT_EQ(Words(File("out.txt")), WordsOf(page));
    }
}

TEST_F(Tavocr, LanguagesAreTakenByTheirUsualNamesAndAMissingModelNamesItsPackage) {
    Save(*ToImage(Note("Der Bäcker öffnet früh.")));
    for (const std::string name : {"German", "ger", "deu", "de", "Deutsch", "DEUTSCH"}) {
        ASSERT_EQ(Run("--engine 2 --language English --language " + name + " in.tif out.txt"), 0) << name;
        EXPECT_EQ(Words(File("out.txt")), "Der Bäcker öffnet früh. ") << name;
    }

    // Maori's model is not among the project's packages. The command line must change, as for an engine whose module
    // is not installed.
    EXPECT_EQ(Run("--engine 2 --language mri in.tif out.txt"), 2);
    EXPECT_EQ(File("errors"),
              "tavocr: the model of Maori is not installed: install the package tesseract-ocr-mri (error 2312)\n");

    // Case is folded beyond ASCII, by the library's table of characters: tavocr sets no locale.
    for (const std::string name : {"FRANÇAIS", "français", "ČEŠTINA", "ΕΛΛΗΝΙΚΆ", "РУССКИЙ", "MĀORI"}) {
        Run("--engine 2 --language " + name + " in.tif out.txt");
        EXPECT_EQ(File("errors").find("no such language"), std::string::npos) << name << ": " << File("errors");
    }

    // A wrong name gets the names that it nearly is, and the way to the list.
    const std::pair<std::string, std::string> wrongNames[] = {
        {"Klingon", "tavocr: Klingon: no such language; --help lists them all\n"},
        {"Germn", "tavocr: Germn: no such language; the closest name is German; --help lists them all\n"},
        {"DEUTCH",
         "tavocr: DEUTCH: no such language; the closest names are Deutsch and Dutch; --help lists them all\n"},
        {"Françias", "tavocr: Françias: no such language; the closest name is Français; --help lists them all\n"},
        {"xx", "tavocr: xx: no such language; --help lists them all\n"},
    };
    for (const auto& [name, answer] : wrongNames) {
        EXPECT_EQ(Run("--language " + name + " in.tif out.txt"), 2);
        EXPECT_EQ(File("errors"), answer);
    }

    EXPECT_EQ(Run("--help >help"), 0);
    const std::string help = File("help");
    const std::size_t installed = help.find("- installed:\n"), missing = help.find("- not installed");
    ASSERT_LT(installed, missing) << help;
    EXPECT_LT(help.find("German (ger deu de Deutsch)"), missing) << help;
    EXPECT_GT(help.find("Maori (mao mri mi"), missing) << help;
    EXPECT_LT(help.find("Aymara (aym ay)"), missing) << help;  // read with the English model
}

/// The locale that the RTF states for the text that starts with these words.
std::string LocaleOf(const std::string& rtf, const std::string& words) {
    const size_t place = rtf.find(words);
    const size_t mark = place == std::string::npos ? place : rtf.rfind("\\lang", place);
    if (mark == std::string::npos) return "none";
    return rtf.substr(mark + 5, rtf.find_first_not_of("0123456789", mark + 5) - mark - 5);
}

TEST_F(Tavocr, WithSeveralLanguagesEachParagraphOfTheRtfHasItsOwn) {
    TestPage page({2400, 1000}, 300);
    page.Paragraph({200, 150, 2200, 450},
                   "Die Bürger der Stadt wählen im März einen neuen Rat,\nund die Brücke über den "
                   "Fluss wird größer und schöner.");
    page.Paragraph({200, 600, 2200, 900},
                   "The harbour master keeps the old lighthouse in good order,\nand the ships "
                   "come home before the winter storms.");
    Save(*ToImage(page));
    for (const char* format : {"rtf", "'Rich Text Format for Windows'"}) {
        ASSERT_EQ(Run(std::string("--language English --language German --format ") + format + " in.tif out.rtf"), 0)
            << File("errors");
        EXPECT_EQ(LocaleOf(File("out.rtf"), "Die B"), "1031") << format;
        EXPECT_EQ(LocaleOf(File("out.rtf"), "The harbour"), "2057") << format;
    }
}

TEST_F(Tavocr, AnOutputThatCannotBeWrittenIsRefusedBeforeAnyPageIsRead) {
    // notes.tif is no image, so a complaint about the output shows that no page was read.
    folder_.Write("notes.tif", "no image at all");
    folder_.Write("kept.txt", "earlier work");
    ASSERT_EQ(chmod(folder_.Path("kept.txt").c_str(), 0444), 0);
    ASSERT_EQ(mkdir(folder_.Path("folder.txt").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(folder_.Path("folder").c_str(), 0755), 0);
    // A link stands for the file where it leads, which the library writes.
    ASSERT_EQ(symlink("no/such/folder/out.txt", folder_.Path("link.txt").c_str()), 0);
    const NamedPipe pipe(folder_.Path("pipe"));
    ASSERT_TRUE(pipe.IsMade());
    const BoundSocket bound(folder_.Path("socket"));
    ASSERT_TRUE(bound.IsBound());
    ExpectRefusals(
        {
            {"notes.tif no/such/folder/out.txt", "no/such/folder/out.txt: the folder does not exist"},
            {"notes.tif notes.tif/out.txt", "notes.tif/out.txt: the folder does not exist"},
            {"notes.tif kept.txt", "kept.txt: the file is read-only"},
            {"notes.tif folder.txt", "folder.txt: this is a folder"},
            // which has no extension to name a format by
            {"notes.tif folder", "folder: this is a folder"},
            {"notes.tif link.txt", "link.txt: the folder does not exist"},
            {"notes.tif pipe", "pipe: this is a named pipe that nobody reads"},
            {"notes.tif socket", "socket: this is a socket"},
        },
        1);
    EXPECT_EQ(File("kept.txt"), "earlier work");
}

TEST_F(Tavocr, AnOutputThatIsAnInputIsRefusedBeforeAnyWork) {
    Save(*BlankImage({800, 800}));
    const std::string scan = File("in.tif");
    folder_.Write("settings.ini", "");
    ASSERT_EQ(link(folder_.Path("in.tif").c_str(), folder_.Path("hard.tif").c_str()), 0);
    ASSERT_EQ(symlink("in.tif", folder_.Path("soft.tif").c_str()), 0);
    ExpectRefusals(
        {
            {"--format txt in.tif in.tif", "in.tif: this is the image file to be read"},
            {"--format txt in.tif ./in.tif", "./in.tif: this is the image file to be read, in.tif"},
            {"--format txt in.tif hard.tif", "hard.tif: this is the image file to be read, in.tif"},
            {"--format txt in.tif soft.tif", "soft.tif: this is the image file to be read, in.tif"},
            {"--format txt soft.tif in.tif", "in.tif: this is the image file to be read, soft.tif"},
            {"--format txt --settings settings.ini in.tif settings.ini", "settings.ini: this is the settings file"},
        },
        2, "; give the document another name");
    EXPECT_EQ(File("in.tif"), scan);
    EXPECT_EQ(File("settings.ini"), "");
}

TEST_F(Tavocr, AFailureToWriteNamesTheFullMediumOrTheTemporaryFolder) {
    Save(*ToImage(Note("Seven ships")));
    // A limit on the size of a file that no write reaches is not why the medium is full.
    for (const char* limit : {"", "ulimit -f 100000; "}) {
        EXPECT_EQ(Run("--engine 2 --format txt in.tif /dev/full", limit), 1) << limit;
        EXPECT_EQ(File("errors"), "tavocr: /dev/full: the medium is full (error 14)\n") << limit;
    }
    // A device is written as plain text without --format.
    EXPECT_EQ(Run("--engine 2 in.tif /dev/full"), 1);
    EXPECT_EQ(File("errors"), "tavocr: /dev/full: the medium is full (error 14)\n");
    // The standard output is "-", as the user named it.
    EXPECT_EQ(Run("--engine 2 in.tif - >/dev/full"), 1);
    EXPECT_EQ(File("errors"), "tavocr: -: the medium is full (error 14)\n");
    for (const std::string printing : {"--list-formats", "--help"}) {
        EXPECT_EQ(Run(printing + " >/dev/full"), 1) << printing;
        EXPECT_EQ(File("errors"), "tavocr: the standard output cannot be written: No space left on device\n")
            << printing;
    }

    // A system folder of the test's own, so that the run's temporary folder is known whoever holds the usual one.
    const std::string system = folder_.Path("system");
    std::filesystem::create_directory(system);
    const std::string temporary = system + "/tav-" + std::to_string(geteuid()) + "/";
    folder_.Write("out.txt", "earlier work");
    // No file may grow beyond 512 bytes: the process is told so by a signal, also where its parent ignored that signal,
    // and the write fails. The run names the limit, and leaves no text model behind.
    for (const char* signal : {"", "trap '' XFSZ; "}) {
        EXPECT_EQ(Run("--engine 2 in.tif out.txt", signal + ("ulimit -f 1; TEMP= TMP= TMPDIR='" + system + "' ")), 1)
            << signal;
        EXPECT_EQ(File("errors"),
                  "tavocr: " + temporary + "ocr1.atm: a file may hold no more than 512 bytes (ulimit -f) (error 14)\n")
            << signal;
        EXPECT_EQ(File("out.txt"), "earlier work") << signal;
        EXPECT_FALSE(std::filesystem::exists(temporary)) << signal;
    }
    // The usual folder goes with the last run that used it, and stays while another process holds a file there.
    EXPECT_EQ(Run("--engine 2 in.tif out.txt", "TEMP= TMP= TMPDIR='" + system + "' "), 0) << File("errors");
    EXPECT_TRUE(std::filesystem::is_empty(system));
    std::filesystem::create_directory(temporary);
    std::filesystem::permissions(temporary, std::filesystem::perms::owner_all);
    const std::string held = folder_.Write("system/tav-" + std::to_string(geteuid()) + "/held");
    EXPECT_EQ(Run("--engine 2 in.tif out.txt", "TEMP= TMP= TMPDIR='" + system + "' "), 0) << File("errors");
    EXPECT_EQ(std::filesystem::directory_iterator(temporary)->path(), held);
}

TEST_F(Tavocr, AModuleThatTheAddressSpaceCannotHoldIsAnsweredAsWantOfMemory) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
#endif
    Save(*ToImage(Note("Seven ships")));
    // Room for the library and the page, not for the recogniser's libraries that the Core engine maps.
    EXPECT_EQ(Run("--engine 2 in.tif out.txt", "ulimit -v 61440; "), 1);
    EXPECT_EQ(File("errors"), "tavocr: in.tif: there is not enough memory to load ZAN.DLL (error 64)\n");
}

TEST_F(Tavocr, TheStandardOutputIsWrittenWhereItStands) {
    Save(*ToImage(Note("Seven ships")));
    const std::string kWritten = "Seven ships\n";
    const struct {
        std::string command;
        std::string expected;
    } cases[] = {
        {"echo header > all.txt; tavocr in.tif /dev/stdout >> all.txt; echo footer >> all.txt",
         "header\n" + kWritten + "footer\n"},
        {"{ echo header; tavocr in.tif - ; echo footer; } > all.txt", "header\n" + kWritten + "footer\n"},
        {"exec 3> all.txt; echo header >&3; tavocr in.tif /proc/self/fd/3; echo footer >&3",
         "header\n" + kWritten + "footer\n"},
        {"tavocr in.tif /dev/stdout | cat > all.txt", kWritten},
    };
    // Without --format: a descriptor has no extension, and takes plain text.
    const std::string program = "'" + BuiltProgramsFolder() + "/tavocr' --engine 2";
    for (const auto& [command, expected] : cases) {
        std::filesystem::remove(folder_.Path("all.txt"));
        std::string line = command;
        line.replace(line.find("tavocr"), 6, program);
        EXPECT_EQ(WEXITSTATUS(std::system(("cd '" + folder_.Path() + "' && { " + line + "; } 2>errors").c_str())), 0)
            << command;
        EXPECT_EQ(File("all.txt"), expected) << command;
        EXPECT_EQ(File("errors"), "") << command;
    }
    EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"all.txt", "errors", "in.tif"}));
    ExpectRefusals({{"--engine 2 in.tif - >&-", "-: no such descriptor is open"}}, 1);

    // So are a device and a named pipe that someone reads, in plain text as well.
    EXPECT_EQ(Run("--engine 2 in.tif /dev/null"), 0) << File("errors");
    EXPECT_EQ(File("errors"), "");
    const NamedPipe pipe(folder_.Path("pipe"));
    ASSERT_TRUE(pipe.IsMade());
    const int reader = open(pipe.Path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(Run("--engine 2 in.tif pipe"), 0) << File("errors");
    std::string received(100, '\0');
    received.resize(std::max<ssize_t>(read(reader, received.data(), received.size()), 0));
    close(reader);
    EXPECT_EQ(received, kWritten);
    EXPECT_EQ(File("errors"), "");
}

/// Makes in `system` the usual temporary folder of this user, open to others, as one that someone else has made in its
/// place, so that a run makes a folder of its own beside it.
void HoldUsualTempFolder(const std::string& system) {
    namespace fs = std::filesystem;
    const std::string usual = system + "/tav-" + std::to_string(geteuid());
    fs::create_directories(usual);
    fs::permissions(usual, fs::perms(0755));
}

TEST_F(Tavocr, ARunStoppedByASignalLeavesNothingBehind) {
    namespace fs = std::filesystem;
    constexpr useconds_t kSecondSignalDelay = 10'000;
    const ImagePtr page = ToImage(Note(Prose(60)));
    for (int copy = 0; copy < 12; ++copy) Save(*page);
    const std::string temporary = folder_.Path("temp"), system = folder_.Path("system");
    fs::create_directory(temporary);
    HoldUsualTempFolder(system);
    const struct {
        int signal;
        int times;              // a second signal ends the run at once, as timeout's copy to the group does
        bool substituteFolder;  // the run's temporary folder is one beside a usual folder that someone else holds
    } cases[] = {
        {SIGINT, 1, false}, {SIGTERM, 1, false}, {SIGINT, 2, false}, {SIGTERM, 2, false},
        {SIGINT, 1, true},  {SIGTERM, 1, true},  {SIGINT, 2, true},
    };
    for (const auto& [signal, times, substituteFolder] : cases) {
        const std::string root = substituteFolder ? system : temporary;
        const pid_t run = fork();
        ASSERT_GE(run, 0);
        if (run == 0) {
            if (substituteFolder) {
                unsetenv("TEMP");
                unsetenv("TMP");
                setenv("TMPDIR", system.c_str(), 1);
            } else {
                setenv("TEMP", temporary.c_str(), 1);
            }
            const std::string program = BuiltProgramsFolder() + "/tavocr", input = folder_.Path("in.tif"),
                              output = folder_.Path("out.txt");
            freopen("/dev/null", "w", stderr);
            execl(program.c_str(), program.c_str(), "--engine", "2", input.c_str(), output.c_str(), nullptr);
            _exit(127);
        }
        // The text model holds the first page once it has grown.
        const auto grown = [&] {
            std::error_code error;
            for (fs::recursive_directory_iterator entry(root, error), end; !error && entry != end;
                 entry.increment(error)) {
                std::error_code unreadable;
                if (entry->path().extension() == ".atm" && fs::file_size(entry->path(), unreadable) > 0) return true;
            }
            return false;
        };
        const std::string what =
            std::to_string(signal) + " x" + std::to_string(times) + (substituteFolder ? " in a folder of its own" : "");
        for (int wait = 0; wait < 3000 && !grown(); ++wait) usleep(10'000);
        EXPECT_TRUE(grown()) << what;
        for (int time = 0; time < times; ++time) {
            if (time > 0) usleep(kSecondSignalDelay);  // else the two may arrive as one
            kill(run, signal);
        }
        int status = 0;
        ASSERT_EQ(waitpid(run, &status, 0), run);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << what << " " << status;
        std::vector<std::string> left;
        // The record of what the run made stays for the next start where a second signal ended it at once.
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.path().filename().string().starts_with(kProcessRecordPrefix)) {
                left.push_back(entry.path().lexically_relative(root));
            }
        }
        const std::vector<std::string> usualOnly = {"tav-" + std::to_string(geteuid())};
        EXPECT_EQ(left, substituteFolder ? usualOnly : std::vector<std::string>{}) << what;
        EXPECT_FALSE(fs::exists(folder_.Path("out.txt"))) << what;
    }
}

TEST_F(Tavocr, ARunMakesNoFolderInPlaceOfATemporaryFolderThatIsNotItsOwnOrIsMissing) {
    namespace fs = std::filesystem;
    Save(*ToImage(Note("Seven ships")));
    const std::string system = folder_.Path("system");
    HoldUsualTempFolder(system);
    const auto withTemporaryFolder = [](const std::string& folder) {
        return "env -u TEMP -u TMP TMPDIR='" + folder + "' ";
    };
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(Run("--engine 2 in.tif out.txt", withTemporaryFolder(system)), 0) << File("errors");
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(system), fs::directory_iterator()), 1);
    EXPECT_EQ(Words(File("out.txt")), "Seven ships ");

    const std::string file = folder_.Write("file");
    for (const auto& [folder, why] : {std::pair{folder_.Path("missing"), "does not exist"}, {file, "is no folder"}}) {
        EXPECT_EQ(Run("--engine 2 in.tif out.txt", withTemporaryFolder(folder)), 1);
        EXPECT_EQ(File("errors"),
                  "tavocr: a temporary file: TMPDIR names " + folder + ", which " + why + " (error 8)\n");
    }
}

/// An installed tree in the test's folder, made of links to what the build has made, without the files `left out` and
/// with `added` modules of the tests, each under its installed name.
class InstalledTree {
public:
    InstalledTree(const TempFolder& folder, std::initializer_list<std::string> leftOut,
                  std::initializer_list<std::pair<std::string_view, std::string_view>> added = {})
        : folder_(folder), tree_(folder.Path("tree")), library_(tree_ / "lib") {
        namespace fs = std::filesystem;
        fs::create_directories(tree_ / "bin");
        fs::create_directories(library_);
        fs::copy_file(BuiltProgramsFolder() + "/tavocr", tree_ / "bin/tavocr");
        for (const auto& entry : fs::directory_iterator(BuiltHomeFolder())) {
            const std::string name = entry.path().filename();
            if (name != "CONVLIST.TXT" && std::ranges::find(leftOut, name) == leftOut.end()) {
                fs::create_symlink(entry.path(), library_ / name);
            }
        }
        for (const auto& [file, installedName] : added) {
            fs::copy_file(fs::path(BuiltDoublesFolder()) / file, library_ / installedName);
        }
    }

    /// The library's folder, with a trailing "/".
    std::string LibraryFolder() const { return (library_ / "").native(); }
    std::string Program() const { return (tree_ / "bin/tavocr").native(); }

    /// Runs its tavocr in the test's folder, and gives the exit status.
    int Run(const std::string& arguments) const {
        return WEXITSTATUS(std::system(
            ("cd '" + folder_.Path() + "' && '" + (tree_ / "bin/tavocr").native() + "' " + arguments).c_str()));
    }

private:
    const TempFolder& folder_;
    std::filesystem::path tree_, library_;
};

TEST_F(Tavocr, WithoutTheCoreEngineTheAnswersNameItsModule) {
    const InstalledTree tree(folder_, {"ZAN.DLL"});
    const TestPage page = Note("Seven ships");
    Save(*ToImage(page));
    const std::string missing = "tavocr: in.tif: ZAN.DLL is not installed in " + tree.LibraryFolder();
    EXPECT_EQ(tree.Run("--engine 2 in.tif out.txt 2>errors"), 1);
    EXPECT_EQ(File("errors"), missing + " (error 1026)\n");
    // The default is the vote of three, which reads the page with the engines that are there, and says so.
    for (const std::string engine : {"", "--engine 13 "}) {
        EXPECT_EQ(tree.Run(engine + "in.tif out.txt 2>errors"), 0) << engine;
        EXPECT_EQ(File("errors"), missing + "; the page is read without it (error 1026)\n") << engine;
        EXPECT_EQ(Words(File("out.txt")), WordsOf(page)) << engine;
    }
    EXPECT_EQ(tree.Run("--help >help"), 0);
    EXPECT_NE(File("help").find("- which are installed cannot be told: the engine Core, ZAN.DLL, is not installed in " +
                                tree.LibraryFolder() + "\n"),
              std::string::npos)
        << File("help");
}

TEST_F(Tavocr, BrailleIsReadWhereItsModuleIsInstalled) {
    Save(*ToImage(Note("Seven ships")));
    EXPECT_EQ(Run("--engine 8 in.tif out.txt"), 2);
    EXPECT_EQ(File("errors"), "tavocr: 8: Braille needs a module that is not shipped, BRAIL.DLL, in " +
                                  BuiltHomeFolder() + "/; see --help\n");
    // The double reads each zone of its engine as one "H".
    const InstalledTree tree(folder_, {}, {{"engines.dll", "BRAIL.DLL"}});
    ASSERT_EQ(tree.Run("--engine 8 in.tif out.txt 2>errors"), 0) << File("errors");
    EXPECT_EQ(File("errors"), "");
    EXPECT_TRUE(File("out.txt").starts_with("H")) << File("out.txt");
}

/// The lines of a terminal that has shown `bytes`: a carriage return goes back to the line's beginning, where what
/// follows overwrites it, and "ESC [ K" erases from the cursor to the line's end.
std::vector<std::string> TerminalLines(const std::string& bytes) {
    constexpr std::string_view kEraseToEnd = "\033[K";
    std::vector<std::string> lines(1);
    size_t column = 0;
    for (size_t at = 0; at < bytes.size(); ++at) {
        std::string& line = lines.back();
        if (bytes.compare(at, kEraseToEnd.size(), kEraseToEnd) == 0) {
            line.resize(std::min(line.size(), column));
            at += kEraseToEnd.size() - 1;
        } else if (bytes[at] == '\r') {
            column = 0;
        } else if (bytes[at] == '\n') {
            lines.emplace_back();
            column = 0;
        } else {
            if (column < line.size()) {
                line[column] = bytes[at];
            } else {
                line += bytes[at];
            }
            ++column;
        }
    }
    return lines;
}

TEST_F(Tavocr, TheProgressLineShowsOneBarForEachStageOfEachPageAndMakesWayForADocumentOnTheTerminal) {
    Save(*ToImage(Note("Seven ships")));
    Save(*ToImage(Note("left the harbour")));
    folder_.Write("one-by-one.ini", "[Ocr]\r\nMPRec = 0\r\n");
    folder_.Write("fast.ini", "[Ocr]\r\nTradeoff = Fast\r\n");
    const InstalledTree withoutKelvex(folder_, {"kelvx.dll"});
    // The progress line is shown on a terminal only.
    const auto onTerminal = [&](const std::string& program, const std::string& arguments) {
        return std::system(
            ("cd '" + folder_.Path() + "' && script -qec \"'" + program + "' " + arguments + "\" /dev/null >terminal")
                .c_str());
    };
    // The vote of three engines reads the pages: Kumbo beside Kelvex, before it, or without it; and the dot-matrix
    // route, which takes as many passes as the trade-off and the quality of each reading ask: with the fast one, one.
    const struct {
        std::string program, options;
    } votes[] = {{BuiltProgramsFolder() + "/tavocr", ""},
                 {BuiltProgramsFolder() + "/tavocr", "--settings one-by-one.ini "},
                 {withoutKelvex.Program(), ""},
                 {BuiltProgramsFolder() + "/tavocr", "--engine 3 "},
                 {BuiltProgramsFolder() + "/tavocr", "--engine 3 --settings fast.ini "}};
    for (const auto& [program, options] : votes) {
        ASSERT_EQ(onTerminal(program, options + "in.tif out.txt"), 0) << File("terminal");
        // Runs of reports of one stage, each with its last percentage; a new run begins where the percentage falls.
        struct StageRun {
            std::string stage;
            int last;
        };
        std::vector<StageRun> runs;
        std::istringstream lines(File("terminal"));
        for (std::string report; std::getline(lines, report, '\r');) {
            // A warning, such as that of the missing engine, is a line of its own before a report.
            if (const size_t warning = report.rfind('\n'); warning != std::string::npos) report.erase(0, warning + 1);
            if (const size_t end = report.find("\033[K"); end != std::string::npos) report.erase(end);
            const size_t space = report.rfind(' ');
            if (space == std::string::npos || !report.ends_with('%')) continue;
            const std::string stage = report.substr(0, space);
            const int percent = std::stoi(report.substr(space + 1));
            if (runs.empty() || runs.back().stage != stage || percent < runs.back().last) {
                runs.push_back({stage, percent});
            } else {
                runs.back().last = percent;
            }
        }
        std::vector<StageRun> readings;
        for (const auto& run : runs) {
            EXPECT_TRUE(run.stage.starts_with("Page 1 of 2: ") || run.stage.starts_with("Page 2 of 2: ") ||
                        run.stage == "Writing")
                << run.stage;
            if (run.stage.ends_with("Reading")) readings.push_back(run);
        }
        ASSERT_EQ(readings.size(), 2U) << "one bar for each page, whichever engines read it; " << program << " "
                                       << options;
        EXPECT_EQ(readings[0].stage, "Page 1 of 2: Reading");
        EXPECT_EQ(readings[1].stage, "Page 2 of 2: Reading");
        EXPECT_EQ(readings[0].last, 100) << program << " " << options;
        EXPECT_EQ(readings[1].last, 100) << program << " " << options;
    }

    // A document shown on the same terminal, also by the reader of a pipe, begins on a line of its own, which the
    // progress has left.
    for (const std::string out : {"-", "- | cat"}) {
        ASSERT_EQ(onTerminal(BuiltProgramsFolder() + "/tavocr", "in.tif " + out), 0) << File("terminal");
        std::vector<std::string> shown = TerminalLines(File("terminal"));
        std::erase(shown, "");
        EXPECT_EQ(shown, (std::vector<std::string>{"Seven ships", "\fleft the harbour"})) << out << File("terminal");
    }
}

TEST_F(Tavocr, FormatsAreNamedInAnyCaseOrByTheirExtension) {
    Save(*ToImage(Note("Seven ships")));
    for (const std::string format : {"HTML", "'html 4.0'", "Htm"}) {
        ASSERT_EQ(Run("--engine 2 --format " + format + " in.tif out.doc"), 0) << File("errors");
        EXPECT_TRUE(File("out.doc").starts_with("<!DOCTYPE HTML")) << format;
    }
    ASSERT_EQ(Run("--engine 2 --format 'rtf word 97' in.tif out.doc"), 0) << File("errors");
    EXPECT_TRUE(File("out.doc").starts_with("{\\rtf1"));

    // A format that is not known, by its name or by the extension, is a mistake of the command line, and the help
    // says how each kind of failure ends.
    EXPECT_EQ(Run("--format 'HTML 5' in.tif out.doc"), 2);
    EXPECT_EQ(File("errors"), "tavocr: HTML 5: no such format; see --list-formats\n");
    EXPECT_EQ(Run("in.tif out.doc"), 2);
    EXPECT_EQ(File("errors"), "tavocr: out.doc: no format has this extension; name one with --format\n");
    EXPECT_EQ(Run("--help >help.txt"), 0);
    EXPECT_NE(File("help.txt").find("\nExit status: 0 when OUT is written; 1 when the work fails"), std::string::npos);
}

TEST_F(Tavocr, AnOptionOrOperandThatIsNotUnderstoodOrMissingIsNamedWithAPointerToTheHelp) {
    ExpectRefusals(
        {
            {"", "missing PAGE and OUT, the image file to be read and the document to be written"},
            {"in.tif", "missing OUT after in.tif, the document to be written"},
            {"in.tif out.txt more.txt", "more.txt: nothing is taken after PAGE and OUT"},
            {"--bogus in.tif out.txt", "--bogus: no such option"},
            {"-x in.tif out.txt", "-x: no such option"},
            {"--l German in.tif out.txt", "--l: this stands for more than one option"},
            {"--help=all", "--help=all: this option takes no value"},
            {"in.tif out.txt --language", "--language: this option needs a value"},
        },
        2, "; see --help");
}

TEST_F(Tavocr, EachEngineForPrintReadsAPageAndTheOthersSayWhatTheyNeed) {
    const TestPage page = Note("Seven ships left the harbour at dawn.");
    Save(*ToImage(page));
    for (const std::string engine : {"1", "2", "3", "9", "11", "12", "13"}) {
        ASSERT_EQ(Run("--engine " + engine + " in.tif out.txt"), 0) << engine << ": " << File("errors");
        EXPECT_EQ(Words(File("out.txt")), WordsOf(page)) << engine;
    }
    for (const std::string engine : {"0", "4", "5", "6", "7", "8", "10", "14", "15"}) {
        EXPECT_EQ(Run("--engine " + engine + " in.tif out.txt"), 2) << engine;
        const std::string message = File("errors");
        EXPECT_TRUE(message.starts_with("tavocr: " + engine + ": ") && message.ends_with("; see --help\n")) << message;
    }
}

TEST_F(Tavocr, AFailedPageIsNamedWithItsCauseAndTheDocumentKeepsThePagesBeforeIt) {
    const TestPage first = Note(Prose(30)), second = Note(Prose(30, 2));
    Save(*ToImage(first));
    Save(*ToImage(second));
    std::string file = File("in.tif");
    AppendDeflatePage(file);
    folder_.Write("in.tif", file);
    const std::string failure =
        "tavocr: in.tif, page 3 of 3: a TIFF page of Deflate compression 8 is read only by the XIF module "
        "mrcr3_1s.dll, "
        "which is not installed (error 519)\n";

    EXPECT_EQ(Run("--engine 2 in.tif out.txt"), 1);
    EXPECT_EQ(File("errors"), failure + "tavocr: out.txt holds the text of the pages before page 3\n");
    EXPECT_EQ(Words(File("out.txt")), WordsOf(first) + WordsOf(second));

    // A document that is there already stays whole, also through a link; the pages read go beside it.
    folder_.Write("out.txt", "earlier work");
    ASSERT_EQ(symlink("out.txt", folder_.Path("link.txt").c_str()), 0);
    for (const char* partial : {"out.partial.txt", "out.partial-2.txt"}) {
        EXPECT_EQ(Run("--engine 2 in.tif out.txt"), 1);
        EXPECT_EQ(File("errors"), failure + "tavocr: out.txt is kept as it was; " + partial +
                                      " holds the text of the pages before page 3\n");
        EXPECT_EQ(File("out.txt"), "earlier work");
        EXPECT_EQ(Words(File(partial)), WordsOf(first) + WordsOf(second));
    }
    EXPECT_EQ(Run("--engine 2 in.tif link.txt"), 1);
    EXPECT_EQ(
        File("errors"),
        failure + "tavocr: link.txt is kept as it was; link.partial.txt holds the text of the pages before page 3\n");
    EXPECT_EQ(File("out.txt"), "earlier work");

    // The pages beside a private document are as private as it is.
    ASSERT_EQ(chmod(folder_.Path("out.txt").c_str(), 0600), 0);
    EXPECT_EQ(Run("--engine 2 in.tif out.txt"), 1);
    struct stat partial;
    ASSERT_EQ(stat(folder_.Path("out.partial-3.txt").c_str(), &partial), 0);
    EXPECT_EQ(partial.st_mode & 0777, 0600u);

    // A name with no room for ".partial" keeps the document too, and the answer says why nothing is beside it.
    const std::string longest = std::string(NAME_MAX - 4, 'n') + ".txt";
    folder_.Write(longest, "earlier work");
    EXPECT_EQ(Run("--engine 2 in.tif " + longest), 1);
    EXPECT_EQ(File("errors"), failure + "tavocr: " + longest +
                                  " is kept as it was; the pages before page 3 cannot be written beside it: " +
                                  strerror(ENAMETOOLONG) + "\n");
    EXPECT_EQ(File(longest), "earlier work");
}

TEST_F(Tavocr, APageTooLargeForItsResolutionSaysSoAndPointsToTheDpiOptionWhereThatCanHelp) {
    const TestPage page({2480, 600}, 300);
    const ImagePtr image = ToImage(page);
    image->SetResolution({100, 100});
    Save(*image);
    EXPECT_EQ(Run("--engine 2 in.tif out.txt"), 1);
    EXPECT_EQ(
        File("errors"),
        "tavocr: in.tif: the page is 24.80 inches wide at the 100 dpi that it states, and a page of at most 22.75 "
        "inches is read; if the file states a wrong resolution, give the right one with --dpi (error 781)\n");

    // A page too large even at 600 dpi is refused as it is loaded, before --dpi could give it another resolution.
    Save(*ToImage(TestPage({14000, 600}, 300)));
    EXPECT_EQ(Run("--engine 2 --dpi 1200 in.tif out.txt"), 1);
    EXPECT_EQ(File("errors").find("in.tif, page 2 of 2: the page is 46.66 inches wide"), 0u + strlen("tavocr: "));
    EXPECT_EQ(File("errors").find("--dpi"), std::string::npos);
    std::filesystem::remove(folder_.Path("in.tif"));
    Save(*ToImage(TestPage({14000, 600}, 300)));
    EXPECT_EQ(Run("--engine 2 --dpi 1200 in.tif out.txt"), 1);
    EXPECT_EQ(
        File("errors"),
        "tavocr: in.tif: the page is 46.66 inches wide at the 300 dpi that it states and 23.33 inches at 600, and "
        "a page of at most 22.75 inches is read (error 781)\n");
}

TEST_F(Tavocr, WhatIsNoSettingsFileIsRefusedAndAnUnknownSectionIsNamed) {
    folder_.Write("page.png", "\x89PNG\r\n\x1a\n");
    folder_.Write("mine.set", "[Scan]\nContrast = 3\n[Recognition]\nSpeed = 1\n");
    EXPECT_EQ(Run("--settings page.png in.tif out.txt"), 1);
    EXPECT_EQ(File("errors"), "tavocr: page.png is no settings file: line 1 is no section such as [Img] (error 207)\n");
    EXPECT_EQ(Run("--settings mine.set in.tif out.txt"), 1);
    EXPECT_EQ(File("errors"),
              "tavocr: mine.set, line 3: no section is named [Recognition]; the sections are [Img], [Imf], [Scan] and "
              "[Ocr] (error 207)\n");
}

TEST_F(Tavocr, ASettingsFileDictionaryOrPageThatHoldsNoTextOrIsNoFileIsRefusedAtOnce) {
    const NamedPipe pipe(folder_.Path("pipe"));
    ASSERT_TRUE(pipe.IsMade());
    folder_.Write("zeros.set", std::string(10'000'000, '\0'));
    folder_.Write("late.set", "[Scan]\nContrast = 3\n" + std::string(1000, '\0'));
    folder_.Write("words.set", "[Ocr]\nUser Dictionary = \"pipe\"\n");
    folder_.Write("vertical.set", "[Ocr]\nVertical Dictionary = \"pipe\"\n");
    const auto started = std::chrono::steady_clock::now();
    ExpectRefusals(
        {
            {"--settings pipe in.tif out.txt", "pipe is no file but a named pipe (error 8)"},
            {"--settings /dev/zero in.tif out.txt", "/dev/zero is no file but a device (error 8)"},
            {"--settings zeros.set in.tif out.txt", "zeros.set is no settings file: line 1 is no text (error 207)"},
            {"--settings late.set in.tif out.txt", "late.set is no settings file: line 3 is no text (error 207)"},
            {"--settings words.set in.tif out.txt",
             "words.set, line 2: [Ocr] refuses the value of User Dictionary: pipe is no file but a named pipe (error "
             "208)"},
            {"--settings vertical.set in.tif out.txt",
             "vertical.set, line 2: [Ocr] refuses the value of Vertical Dictionary: pipe is no file but a named pipe "
             "(error 208)"},
            {"pipe out.txt", "pipe is no file but a named pipe (error 515)"},
            {"/dev/zero out.txt", "/dev/zero is no file but a device (error 515)"},
        },
        1);
    // A pipe without a name, as a pipeline or the shell's "<(...)" gives, is no named pipe.
    EXPECT_EQ(Run("--settings /dev/stdin in.tif out.txt", "printf '[Ocr]\\n' | "), 1);
    EXPECT_EQ(File("errors"), "tavocr: /dev/stdin is no file but a pipe (error 8)\n");
    EXPECT_EQ(Run("/dev/stdin out.txt", "printf 'II*' | "), 1);
    EXPECT_EQ(File("errors"), "tavocr: /dev/stdin is no file but a pipe (error 515)\n");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST_F(Tavocr, OneSignalEndsWithinASecondARunThatWaitsWhereItReportsNoProgress) {
    // The document is written into a pipe that nobody empties, whose room it more than fills.
    TestPage page({2480, 3508}, 300);
    page.Paragraph({250, 250, 2230, 3250}, Prose(700));
    for (int copy = 0; copy < 2; ++copy) Save(*ToImage(page));
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const int room = fcntl(ends[1], F_SETPIPE_SZ, 4096);
    ASSERT_GT(room, 0);
    const pid_t run = fork();
    ASSERT_GE(run, 0);
    if (run == 0) {
        setenv("TEMP", folder_.Path().c_str(), 1);
        dup2(ends[1], STDOUT_FILENO);
        freopen("/dev/null", "w", stderr);
        const std::string program = BuiltProgramsFolder() + "/tavocr", input = folder_.Path("in.tif");
        execl(program.c_str(), program.c_str(), "--engine", "2", input.c_str(), "-", nullptr);
        _exit(127);
    }
    close(ends[1]);
    const auto waiting = [&] {
        int queued = 0;
        return ioctl(ends[0], FIONREAD, &queued) == 0 && queued >= room;
    };
    for (int wait = 0; wait < 12'000 && !waiting(); ++wait) usleep(10'000);
    EXPECT_TRUE(waiting());
    usleep(200'000);
    const auto signalled = std::chrono::steady_clock::now();
    kill(run, SIGTERM);
    int status = 0;
    pid_t ended = 0;
    for (int wait = 0; wait < 500 && ended == 0; ++wait) {
        ended = waitpid(run, &status, WNOHANG);
        if (ended == 0) usleep(10'000);
    }
    const auto took = std::chrono::steady_clock::now() - signalled;
    if (ended == 0) {
        kill(run, SIGKILL);
        waitpid(run, &status, 0);
    }
    close(ends[0]);
    EXPECT_EQ(ended, run) << "the run went on after one signal";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_LT(took, std::chrono::milliseconds(1500));
    for (const std::string& name : folder_.Names()) EXPECT_FALSE(name.ends_with(".atm")) << name;
}

}  // namespace
}  // namespace tav::test

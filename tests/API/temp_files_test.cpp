#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tav/files.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "support/build_folders.h"
#include "support/killed_child.h"
#include "support/started_library.h"
#include "support/temp_folder.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

using Names = std::vector<std::string>;

std::string TempPath() {
    char path[512];
    EXPECT_EQ(TavGetTmpPath(path, sizeof path), TAV_OK);
    return path;
}

/// Makes `system` the system's temporary folder, where TEMP and TMP name none of their own.
void UseAsSystemFolder(const TempFolder& system) {
    unsetenv("TEMP");
    unsetenv("TMP");
    setenv("TMPDIR", system.Path().c_str(), 1);
}

/// Makes `system` the system's temporary folder and gives the library's usual folder in it a mode that is not the
/// user's alone, as when someone else holds it; answers that folder.
std::string HoldUsualFolderElsewhere(const TempFolder& system) {
    UseAsSystemFolder(system);
    const std::string usual = TempPath();
    chmod(usual.c_str(), 0755);
    return usual;
}

/// A library started with a system temporary folder of the test's own, whose usual folder is free or held by someone
/// else; `folder` is the temporary folder that the library uses, the usual one or the one made in its place.
struct StartedWithOwnSystemFolder {
    enum class Usual { kFree, kHeldElsewhere };
    explicit StartedWithOwnSystemFolder(Usual usual) : heldUsual(Prepared(system, usual)) {}

    const TempFolder system;
    /// The usual folder that someone else holds, or empty.
    const std::string heldUsual;
    const StartedLibrary library;
    const std::string folder = TempPath();

private:
    static std::string Prepared(const TempFolder& system, Usual usual) {
        if (usual == Usual::kHeldElsewhere) return HoldUsualFolderElsewhere(system);
        UseAsSystemFolder(system);
        return {};
    }
};

int AccessOf(const std::string& path) { return static_cast<int>(std::filesystem::status(path).permissions()); }

TEST(TempFiles, NamesCountUpAndFailuresLeaveNothingBehind) {
    const TempFolder folder;
    char path[512];
    for (const char* expected : {"x1.tmp", "x2.tmp"}) {
        EXPECT_EQ(TavGetTmpFileName(folder.Path().c_str(), "x", ".tmp", path, sizeof path), TAV_OK);
        EXPECT_EQ(path, folder.Path(expected));
        EXPECT_EQ(AccessOf(path), 0600);
    }
    EXPECT_EQ(TavGetTmpFileName(folder.Path().c_str(), "x", ".tmp", path, std::strlen(path)), TAV_ERR_ARGUMENT);
    EXPECT_EQ(folder.Names(), (Names{"x1.tmp", "x2.tmp"}));
    path[0] = '?';
    EXPECT_EQ(TavGetTmpFileName(folder.Path("missing/").c_str(), "x", nullptr, path, sizeof path), TAV_ERR_FILE_OPEN);
    EXPECT_STREQ(path, "");
    EXPECT_EQ(TavGetTmpPath(path, 4), TAV_ERR_ARGUMENT);
}

TEST(TempFiles, TheDefaultFolderAndItsFilesArePrivate) {
    if (!EnterTempHome()) return;
    const TempFolder system;
    unsetenv("TEMP");
    setenv("TMP", "/somewhere", 1);
    EXPECT_EQ(TempPath(), "/somewhere/");

    unsetenv("TMP");
    setenv("TMPDIR", system.Path().c_str(), 1);
    const std::string usual = TempPath();
    EXPECT_TRUE(usual.starts_with(system.Path()));
    EXPECT_EQ(AccessOf(usual), 0700);

    HTAVFILE file = 0;
    ASSERT_EQ(TavOpen((usual + "again").c_str(), TAV_OPEN_WRITE, &file), TAV_OK);
    EXPECT_EQ(AccessOf(usual + "again"), 0600);

    chmod(usual.c_str(), 0777);
    EXPECT_NE(TempPath(), usual);
    EXPECT_EQ(AccessOf(TempPath()), 0700);
}

TEST(TempFiles, AFolderMadeInPlaceOfOneThatSomeoneElseHoldsGoesWhenTheLibraryIsShutDown) {
    if (!EnterTempHome()) return;
    const TempFolder system;
    const std::string usual = HoldUsualFolderElsewhere(system);
    for (int run = 0; run < 2; ++run) {
        std::string substitute;
        {
            const StartedLibrary library;
            substitute = TempPath();
            EXPECT_NE(substitute, usual);
            char model[512];
            ASSERT_EQ(TavGetTmpFileName(nullptr, "ocr", ".atm", model, sizeof model), TAV_OK);
            EXPECT_TRUE(std::string(model).starts_with(substitute)) << model;
        }
        EXPECT_FALSE(std::filesystem::exists(substitute)) << run;
        EXPECT_EQ(system.Names(), Names{std::filesystem::path(usual).parent_path().filename()}) << run;
    }
}

TEST(TempFiles, AForkedChildThatEndsLeavesItsParentsOwnFolder) {
    if (!EnterTempHome()) return;
    const StartedWithOwnSystemFolder own(StartedWithOwnSystemFolder::Usual::kHeldElsewhere);
    const std::string& substitute = own.folder;
    // The child ends as a process does, with the exit handlers, and shuts the library down as a client may.
    for (const bool quits : {false, true}) {
        const pid_t child = fork();
        if (child == 0) {
            if (quits) TavQuit();
            std::exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status)) << quits;
        EXPECT_TRUE(std::filesystem::is_directory(substitute)) << quits;
    }
}

/// Loads the library in another process, which inherits the temporary folders.
void StartAgain() {
    const std::string load = "'" + BuiltProgramsFolder() + "/dlopen_client' '" + BuiltHomeFolder() + "/libtavapi.so'";
    ASSERT_EQ(std::system(load.c_str()), 0);
}

std::string MadeTempFile(const char* prefix) {
    char path[512];
    EXPECT_EQ(TavGetTmpFileName(nullptr, prefix, nullptr, path, sizeof path), TAV_OK);
    return path;
}

/// Without the records of the processes that made them.
Names VisibleNames(const std::string& folder) {
    Names names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (const std::string name = entry.path().filename(); !name.starts_with('.')) names.push_back(name);
    }
    std::ranges::sort(names);
    return names;
}

TEST(TempFiles, WhatAKilledProcessMadeGoesAtTheNextStartButNotWhatALiveOneHolds) {
    if (!EnterTempHome()) return;
    const StartedWithOwnSystemFolder own(StartedWithOwnSystemFolder::Usual::kFree);
    const std::string& usual = own.folder;
    MadeTempFile("x");
    // The child tries x1 before it makes x2; the name stays this process's.
    KilledAfter([] {
        MadeTempFile("x");
        MadeTempFile("y");
    });
    ASSERT_EQ(VisibleNames(usual), (Names{"x1", "x2", "y1"}));
    StartAgain();
    EXPECT_EQ(VisibleNames(usual), Names{"x1"});
}

/// Makes numbered files as TavGetTmpFileName names them but keeps no record, as a process of an older library does.
std::string MadeWithoutRecord(const std::string& folder, const char* prefix) {
    for (int number = 1;; ++number) {
        const std::string path = folder + prefix + std::to_string(number);
        const int made = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (made >= 0 && close(made) == 0) return path;
        if (errno != EEXIST) return {};
    }
}

/// Appends to a text model by its name and reads it back, as a recognition and a conversion do, until the time is up;
/// answers whether the model always held this process's bytes alone.
bool KeepsItsOwnModels(const char* prefix, bool recorded, const std::string& folder,
                       std::chrono::steady_clock::time_point end) {
    for (int round = 0; std::chrono::steady_clock::now() < end; ++round) {
        const std::string model = recorded ? MadeTempFile(prefix) : MadeWithoutRecord(folder, prefix);
        if (model.empty()) return false;
        std::string written;
        for (int page = 0; page < 3; ++page) {
            const std::string bytes =
                std::to_string(getpid()) + ":" + std::to_string(round) + ":" + std::to_string(page) + "\n";
            HTAVFILE file = 0;
            if (TavOpen(model.c_str(), TAV_OPEN_UPDATE_OR_CREATE, &file) != TAV_OK) return false;
            const bool wrote =
                TavSeek(file, 0, TAV_SEEK_END) == TAV_OK && TavWriteString(file, bytes.c_str()) == TAV_OK;
            if (TavClose(file) != TAV_OK || !wrote) return false;
            written += bytes;
            usleep(500);
        }
        std::ifstream in(model);
        const std::string read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (read != written) return false;
        if (TavRemove(model.c_str()) != TAV_OK) return false;
    }
    return true;
}

// Processes that make, write, read back and remove numbered text models, one of them without a record, while others
// are killed holding models of the same names and the library is started again and again: a start takes away only
// what a killed process made, never a file that another made under a name that the killed one had entered, as it
// tries the names in turn. The models that the recorded processes try are entered in their records, which would hide
// the fault, so the one without a record has a prefix of its own.
TEST(TempFiles, NoProcessFindsAnothersBytesInItsModelWhileOthersAreKilledAndStarted) {
    if (!EnterTempHome()) return;
    const StartedWithOwnSystemFolder own(StartedWithOwnSystemFolder::Usual::kFree);
    const std::string& usual = own.folder;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    std::vector<pid_t> workers;
    for (const auto& [prefix, recorded] : {std::pair{"ocr", true}, {"ocr", true}, {"FT", false}}) {
        const pid_t worker = fork();
        if (worker == 0) _exit(KeepsItsOwnModels(prefix, recorded, usual, end) ? 0 : 1);
        workers.push_back(worker);
    }
    int starts = 0;
    while (std::chrono::steady_clock::now() < end) {
        KilledAfter([] {
            for (const char* prefix : {"ocr", "ocr", "FT", "FT"}) MadeTempFile(prefix);
        });
        StartAgain();
        ++starts;
    }
    for (const pid_t worker : workers) {
        int status = 0;
        ASSERT_EQ(waitpid(worker, &status, 0), worker);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "after " << starts << " starts";
    }
    // What the killed processes made goes all the same.
    StartAgain();
    EXPECT_EQ(VisibleNames(usual), Names{});
}

TEST(TempFiles, AFolderMadeInPlaceOfTheUsualOneGoesAtTheNextStartAfterItsMakerWasKilled) {
    if (!EnterTempHome()) return;
    const StartedWithOwnSystemFolder started(StartedWithOwnSystemFolder::Usual::kHeldElsewhere);
    const TempFolder& system = started.system;
    const std::string& usual = started.heldUsual;
    const std::string& own = started.folder;
    KilledAfter([] {
        TavQuit();  // a child forked from a started library makes a folder of its own
        TavInit(0);
        MadeTempFile("FT");
    });
    ASSERT_EQ(system.Names().size(), 3);
    StartAgain();
    const std::string usualName = std::filesystem::path(usual).parent_path().filename();
    EXPECT_EQ(system.Names(), (Names{usualName, std::filesystem::path(own).parent_path().filename()}));
}

/// The usual temporary folder "tav-UID", made in a system folder of the test's own, as a load that is given that
/// system folder finds it.
struct UsualFolderOfALoad {
    explicit UsualFolderOfALoad(const std::string& system)
        : system(system), path(system + "tav-" + std::to_string(geteuid()) + "/") {
        EXPECT_EQ(mkdir(path.c_str(), 0700), 0);
    }
    std::string Write(const std::string& name, std::string_view content = {}) const {
        WriteFileText(path + name, content);
        return path + name;
    }
    /// Loads the library in a process whose system folder this is, and whose TEMP and TMP are not set.
    void Load() const {
        const std::string load = "env -u TEMP -u TMP TMPDIR='" + system + "' '" + BuiltProgramsFolder() +
                                 "/dlopen_client' '" + BuiltHomeFolder() + "/libtavapi.so'";
        ASSERT_EQ(std::system(load.c_str()), 0);
    }

    const std::string system;
    const std::string path;  ///< with a trailing "/"
};

TEST(TempFiles, LoadingDeletesOnlyListedFontFilesOfTheTemporaryFolder) {
    const TempFolder system, elsewhere;
    const UsualFolderOfALoad temp(system.Path());
    const std::string outside = elsewhere.Write("tfs1_a.ttf");
    const std::string roundabout = temp.path + "../../" + std::filesystem::path(outside).parent_path().filename().string();
    // The rest of a line too long to name a file names none either.
    temp.Write("tfsfiles.lst", outside + "\n" + roundabout + "/tfs1_a.ttf\n" + temp.Write("letter.txt") + "\n" +
                                   std::string(PATH_MAX, ' ') + temp.Write("tfs1_c.ttf") + "\n" +
                                   temp.Write("tfs1_b.ttf") + "\r\n");
    temp.Load();
    EXPECT_EQ(VisibleNames(temp.path), (Names{"letter.txt", "tfs1_c.ttf"}));
    EXPECT_EQ(elsewhere.Names(), Names{"tfs1_a.ttf"});
}

// The list is read, and what it names deleted, through the folder held open: a second user who gives the folder's name
// to a link to another folder meanwhile, as a system folder that is not sticky lets anyone do, has none of that
// folder's files deleted.
TEST(TempFiles, ListedFontFilesGoFromTheFolderThatWasLookedAt) {
    const TempFolder system, elsewhere;
    const UsualFolderOfALoad temp(system.Path());
    constexpr size_t kFonts = 2000;
    std::string list;
    for (size_t font = 0; font < kFonts; ++font) {
        const std::string name = "tfs1_" + std::to_string(font) + ".ttf";
        list += temp.Write(name) + "\n";
        elsewhere.Write(name);
    }
    temp.Write("tfsfiles.lst", list);
    const std::string former = std::getenv("TMPDIR");
    UseAsSystemFolder(system);
    const std::string named = temp.path.substr(0, temp.path.size() - 1);
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(inotify_add_watch(watch, named.c_str(), IN_DELETE), 0);
    std::thread swapper([&] {  // at the first deletion
        pollfd deleted{watch, POLLIN, 0};
        if (poll(&deleted, 1, 10'000) != 1) return;
        rename(named.c_str(), (named + ".moved").c_str());
        symlink(elsewhere.Path().c_str(), named.c_str());
    });
    TavDelFilesFromList();
    swapper.join();
    close(watch);
    setenv("TMPDIR", former.c_str(), 1);
    EXPECT_EQ(elsewhere.Names().size(), kFonts);
    EXPECT_TRUE(std::filesystem::is_empty(named + ".moved")) << "the list and its files went from the folder itself";
}

// A temporary folder deep down makes long lines, which name files all the same.
TEST(TempFiles, LoadingDeletesAListedFontFileOfALongPath) {
    const TempFolder top;
    std::filesystem::path deep = top.Path();
    for (int level = 0; level < 3; ++level) deep /= std::string(200, 'f');
    std::filesystem::create_directories(deep);
    const UsualFolderOfALoad temp(deep.string() + "/");
    const std::string font = temp.Write("tfs1_" + std::string(100, 'a') + ".ttf", "font");
    ASSERT_GT(font.size(), 700u);
    temp.Write("tfsfiles.lst", font + "\n");
    temp.Load();
    EXPECT_TRUE(!std::filesystem::exists(temp.path) || std::filesystem::is_empty(temp.path));
}

// In a folder that TEMP names, the user's own list and the font file that it names stay, as do files of the library's
// names that the library did not make; what a killed run made there goes at the next start.
TEST(TempFiles, AFolderThatTempNamesLosesOnlyWhatTheLibraryMadeThere) {
    const TempFolder temp;
    const std::string figures = temp.Write("tfsMyThesisFigures.pdf", "figures");
    temp.Write("tfsfiles.lst", figures + "\n");
    temp.Write("ocr1.atm", "the user's");
    const char* former = std::getenv("TEMP");
    const std::optional<std::string> kept = former ? std::optional<std::string>(former) : std::nullopt;
    setenv("TEMP", temp.Path().c_str(), 1);
    for (int kill = 0; kill < 3; ++kill) {
        KilledAfter([] {
            char model[512];
            TavGetTmpFileName(nullptr, "ocr", ".atm", model, sizeof model);
        });
    }
    ASSERT_EQ(VisibleNames(temp.Path()), (Names{"ocr1.atm", "ocr2.atm", "ocr3.atm", "ocr4.atm", "tfsMyThesisFigures.pdf",
                                                "tfsfiles.lst"}));
    StartAgain();
    kept ? setenv("TEMP", kept->c_str(), 1) : unsetenv("TEMP");
    EXPECT_EQ(temp.Names(), (Names{"ocr1.atm", "tfsMyThesisFigures.pdf", "tfsfiles.lst"}));
    EXPECT_EQ(ReadFileText(temp.Path("ocr1.atm")), "the user's");
}

TEST(TempFiles, OwnFontFilesAreDeletedButAListBehindALinkIsIgnored) {
    if (!EnterTempHome()) return;
    const TempFolder temp;
    setenv("TEMP", temp.Path().c_str(), 1);
    temp.Write("tfs" + std::to_string(getpid()) + "_font");
    std::filesystem::create_symlink(temp.Write("list", temp.Write("tfs0_a.ttf") + "\n"), temp.Path("tfsfiles.lst"));
    TavDelTempFontFiles();
    TavDelFilesFromList();
    EXPECT_EQ(temp.Names(), (Names{"list", "tfs0_a.ttf", "tfsfiles.lst"}));
}

}  // namespace
}  // namespace tav::test

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tav/files.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "support/build_folders.h"
#include "support/started_library.h"
#include "support/killed_child.h"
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

/// Makes `system` the system's temporary folder and gives the library's usual folder in it a mode that is not the
/// user's alone, as when someone else holds it; answers that folder.
std::string HoldUsualFolderElsewhere(const TempFolder& system) {
    unsetenv("TEMP");
    unsetenv("TMP");
    setenv("TMPDIR", system.Path().c_str(), 1);
    const std::string usual = TempPath();
    chmod(usual.c_str(), 0755);
    return usual;
}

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
    const TempFolder system;
    HoldUsualFolderElsewhere(system);
    const StartedLibrary library;
    const std::string substitute = TempPath();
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
    const TempFolder system;
    unsetenv("TEMP");
    unsetenv("TMP");
    setenv("TMPDIR", system.Path().c_str(), 1);
    const StartedLibrary library;
    const std::string usual = TempPath();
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

TEST(TempFiles, AFolderMadeInPlaceOfTheUsualOneGoesAtTheNextStartAfterItsMakerWasKilled) {
    if (!EnterTempHome()) return;
    const TempFolder system;
    const std::string usual = HoldUsualFolderElsewhere(system);
    const StartedLibrary library;
    const std::string own = TempPath();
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

TEST(TempFiles, LoadingDeletesOnlyListedFontFilesOfTheTemporaryFolder) {
    const TempFolder temp, elsewhere;
    const std::string outside = elsewhere.Write("tfs1_a.ttf");
    const std::string roundabout = temp.Path("../") + std::filesystem::path(outside).parent_path().filename().string();
    // The rest of a line too long to name a file names none either.
    temp.Write("tfsfiles.lst", outside + "\n" + roundabout + "/tfs1_a.ttf\n" + temp.Write("letter.txt") + "\n" +
                                   std::string(PATH_MAX, ' ') + temp.Write("tfs1_c.ttf") + "\n" +
                                   temp.Write("tfs1_b.ttf") + "\r\n");
    const std::string load = "TEMP='" + temp.Path() + "' '" + BuiltProgramsFolder() + "/dlopen_client' '" +
                             BuiltHomeFolder() + "/libtavapi.so'";
    ASSERT_EQ(std::system(load.c_str()), 0);
    EXPECT_EQ(temp.Names(), (Names{"letter.txt", "tfs1_c.ttf"}));
    EXPECT_EQ(elsewhere.Names(), Names{"tfs1_a.ttf"});
}

// A temporary folder deep down makes long lines, which name files all the same.
TEST(TempFiles, LoadingDeletesAListedFontFileOfALongPath) {
    const TempFolder top;
    std::filesystem::path deep = top.Path();
    for (int level = 0; level < 3; ++level) deep /= std::string(200, 'f');
    std::filesystem::create_directories(deep);
    const std::string font = (deep / ("tfs1_" + std::string(100, 'a') + ".ttf")).string();
    ASSERT_GT(font.size(), 700u);
    std::ofstream(font) << "font";
    std::ofstream(deep / "tfsfiles.lst") << font << "\n";
    const std::string load = "TEMP='" + deep.string() + "' '" + BuiltProgramsFolder() + "/dlopen_client' '" +
                             BuiltHomeFolder() + "/libtavapi.so'";
    ASSERT_EQ(std::system(load.c_str()), 0);
    EXPECT_TRUE(std::filesystem::is_empty(deep));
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

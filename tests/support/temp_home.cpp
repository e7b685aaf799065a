/*
 * Runs the current test a second time in a child process whose library comes from a folder of
 * links, and lets that child swap the files there. The parent builds the folder, starts the child
 * and judges its status and output; an environment variable tells the child which side it is on.
 * Functions that change the home go through ChangeableHomePath(), which refuses any other home.
 */
#include "support/temp_home.h"

#include <gtest/gtest.h>
#include <tav/kernel.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "support/build_folders.h"
#include "support/temp_folder.h"

namespace tav::test {
namespace {

namespace fs = std::filesystem;

constexpr char kHomeVariable[] = "TAV_TEST_HOME";

// Compares the variable with the home that the library reports, character by character, so both
// need the trailing "/". A variable that is set is not enough: the library must really have been
// loaded from there.
std::string ChangeableHomePath(std::string_view name) {
    const char* home = std::getenv(kHomeVariable);
    if (!home || HomePath() != home) throw std::logic_error("the library was not loaded from a temporary home");
    return HomePath(name);
}

// Trace files and the converter list are not linked, so the child starts without them.
void LinkBuiltHome(const fs::path& home) {
    for (const auto& entry : fs::directory_iterator(BuiltHomeFolder())) {
        const bool isTraceFile = entry.path().extension() == ".!";
        const bool isConverterList = entry.path().filename() == "CONVLIST.TXT";
        if (!isTraceFile && !isConverterList) fs::create_symlink(entry.path(), home / entry.path().filename());
    }
}

/// The shell's status of the current test run in a child.
int RunCurrentTest(const TempFolder& root) {
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    // The blank after the closing quote parts each value from the next word of the command.
    const auto quoted = [](const std::string& text) { return "'" + text + "' "; };
    const std::string home = quoted(root.Path("home/"));
    // The shard settings are dropped because the child runs a single test, which a shard other
    // than its own would skip. LD_LIBRARY_PATH leads the loader to the linked library.
    const std::string command = "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX LD_LIBRARY_PATH=" + home +
                                kHomeVariable + "=" + home + "TEMP=" + quoted(root.Path("temp")) +
                                "TMPDIR=" + quoted(root.Path("temp")) + "XDG_CONFIG_HOME=" + quoted(root.Path("config")) +
                                "XDG_DATA_HOME=" + quoted(root.Path("data")) +
                                quoted(fs::read_symlink("/proc/self/exe")) +
                                "--gtest_filter=" + quoted(std::string(test.test_suite_name()) + "." + test.name()) +
                                ">" + quoted(root.Path("output")) + "2>&1";
    return std::system(command.c_str());
}

}  // namespace

bool EnterTempHome() {
    // In the child this either throws or gives a path that is not empty, hence true.
    if (std::getenv(kHomeVariable)) return !ChangeableHomePath({}).empty();

    // Lives until the return, so the output is read before the folder goes.
    const TempFolder root;
    for (const char* name : {"home", "temp", "config", "data"}) fs::create_directory(root.Path(name));
    LinkBuiltHome(root.Path("home"));
    const int status = RunCurrentTest(root);
    const std::string output = ReadFileText(root.Path("output"));
    // GoogleTest also ends with 0 when the filter matches nothing, so the output must show that
    // one test ran.
    EXPECT_TRUE(status == 0 && output.find("1 test from") != std::string::npos) << "status " << status << "\n"
                                                                                << output;
    return false;
}

std::string HomePath(std::string_view name) {
    char home[PATH_MAX];
    TavGetHomePath(home, sizeof home);
    return home + std::string(name);
}

void InstallDouble(std::string_view fileName, std::string_view installedName) {
    // A copy, since the system takes all links to one file for one module.
    const std::string target = ChangeableHomePath(installedName.empty() ? fileName : installedName);
    // Removes the link, not the built file behind it, and copy_file() would fail on a name still
    // in use.
    fs::remove(target);
    fs::copy_file(fs::path(BuiltDoublesFolder()) / fileName, target);
}

// A name that is not there is no error, so InstallEngines() can go through all engine names.
void RemoveFromHome(std::string_view name) { fs::remove(ChangeableHomePath(name)); }

}  // namespace tav::test

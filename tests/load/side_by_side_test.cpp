// Threads and processes that use the library at once. These tests say most under the thread sanitizer.
#include <unistd.h>

#include <future>
#include <latch>
#include <thread>

#include "load/load_fixture.h"
#include "platform/scope_exit.h"
#include "support/build_folders.h"

namespace tav::test {
namespace {

using SideBySide = LoadTest;

// Makes its own settings, since several threads run it at once: if the file name were shared, one
// thread could load the page another had just chosen.
void LoadPreprocessAndSave(const std::string& from, const std::string& to) {
    HIMG image = nullptr;
    TavSetImgRotation(IMG_ROTATE_NO);
    TavSetImgFileName(from.c_str());
    ASSERT_EQ(TavLoadImg(&image), TAV_OK) << from;
    EXPECT_EQ(TavPreprocessImg(image), TAV_OK) << from;
    EXPECT_EQ(TavSaveImg(to.c_str(), FF_TIFPB, image, false), TAV_OK) << from;
    EXPECT_EQ(TavFreeImg(image), TAV_OK);
}

TEST_F(SideBySide, FourClientThreadsGetWhatEachWouldAlone) {
    if (!Start()) return;
    const std::tuple<const char*, IMF_FORMAT, int> kFiles[] = {
        {"a.tif", FF_TIFG4, 1}, {"b.png", FF_PNG, 8}, {"c.jpg", FF_JPG_GOOD, 24}, {"d.bmp", FF_BMP_NO, 8}};
    // One thread for each file, and as many turns, so that each thread gets through all the files.
    constexpr int kThreads = std::size(kFiles);
    std::vector<std::string> files;
    for (const auto& [name, format, bitsPerPixel] : kFiles) {
        files.push_back(folder_.Path(name));
        ASSERT_EQ(TavSaveImg(files.back().c_str(), format, SmallTextPage(bitsPerPixel, 2)->Handle(), false), TAV_OK);
    }
    {
        // Holds the threads until the last has started, so that they really overlap. Declared
        // before them, it outlives them: the threads are joined first, at the end of this block,
        // and their files are complete before the comparison.
        std::latch start(kThreads);
        std::vector<std::jthread> threads;
        for (int thread = 0; thread < kThreads; ++thread) {
            threads.emplace_back([&, thread] {
                start.arrive_and_wait();
                for (int turn = 0; turn < kThreads; ++turn) {
                    // Each thread starts one file further on. Thread 1 takes files 1, 2, 3 and 0,
                    // so threads in step work on different files, while over the turns each file
                    // meets every thread.
                    const std::string& file = files[(thread + turn) % kThreads];
                    // The thread's number in the name keeps the results apart: thread 1 turns
                    // a.tif into a.tif1.
                    LoadPreprocessAndSave(file, file + std::to_string(thread));
                }
            });
        }
    }
    for (const std::string& file : files) {
        // The yardstick is made here, when no other thread is left.
        LoadPreprocessAndSave(file, file + "alone");
        for (int thread = 0; thread < kThreads; ++thread) {
            EXPECT_TRUE(ReadFileText(file + std::to_string(thread)) == ReadFileText(file + "alone")) << file;
        }
    }
}

// The pipeline's recognising stage makes such a reset after a time-out or a fault, while its zoning stage goes on.
TEST_F(SideBySide, AResetWaitsForTheZoningOfAnotherThread) {
    if (!Start()) return;
    static std::future<tagTAVERR> reset;
    static bool resetDuringZoning = false;
    OcrSetCallback([](tagPROGRESSMONITOR*) {
        // The first report of a zoning starts the reset. Taking its result with get() below makes
        // the future invalid again, so the second turn starts a reset of its own.
        if (!reset.valid()) {
            // The policy matters: a deferred task would not run until someone waited for it
            // without a limit.
            reset = std::async(std::launch::async, OcrReset);
            // The wait has to be limited. The reset waits for the zoning, and the zoning cannot go
            // on until this callback returns.
            resetDuringZoning = reset.wait_for(std::chrono::milliseconds(200)) == std::future_status::ready;
        }
        return TAV_OK;
    });
    for (const int timeOut : {-1, 180'000}) {
        TavSetTimeOut(timeOut);
        EXPECT_EQ(TavLocateZones(SmallTextPage()->Handle(), nullptr), TAV_OK);
        ASSERT_TRUE(reset.valid());
        // With the zoning over, the reset must come through.
        EXPECT_EQ(reset.get(), TAV_OK);
        EXPECT_FALSE(resetDuringZoning) << "time-out " << timeOut;
    }
}

/// Starts eight tavocr on one page at once in the temporary home, which holds no list of converters, and checks that
/// each reads the page alike and that one list is made: in the home, or else in the user's data folder.
void ReadOnePageInEightProcesses(const TempFolder& folder, bool writableHome) {
    const std::string page = folder.Path("in.tif");
    {
        // This start also writes the list of converters, which is kept below as the model. The
        // library is shut down at the end of the block, before the list is removed and the
        // processes begin.
        const StartedLibrary library;
        ASSERT_EQ(TavSaveImg(page.c_str(), FF_TIFG4, SmallTextPage()->Handle(), false), TAV_OK);
    }
    const std::string list = ReadFileText(HomePath("CONVLIST.TXT"));
    ASSERT_NE(list, "");
    RemoveFromHome("CONVLIST.TXT");
    // Counted without the list, so that one new entry at the end can only be the list itself.
    const auto homeEntries = EntryCount(HomePath());
    namespace fs = std::filesystem;
    const fs::path home = HomePath();
    const fs::perms homePermissions = fs::status(home).permissions();
    // Without write permission on the folder, no file can be made in it.
    if (!writableHome) fs::permissions(home, fs::perms::owner_write, fs::perm_options::remove);
    const ScopeExit restore([&] { fs::permissions(home, homePermissions); });

    // The programs take this home from the environment.
    const std::string dataFolder = folder.Path("data");
    const auto output = [&](int process) { return folder.Path(std::to_string(process) + ".txt"); };
    constexpr int kProcesses = 8;
    std::vector<FILE*> processes;
    for (int process = 0; process < kProcesses; ++process) {
        const std::string command = "XDG_DATA_HOME='" + dataFolder + "' '" + BuiltProgramsFolder() + "/tavocr' '" +
                                    page + "' '" + output(process) + "'";
        // popen does not wait for its program, so all eight are running before the first pclose
        // waits for one.
        processes.push_back(popen(command.c_str(), "w"));
    }
    for (FILE* process : processes) EXPECT_EQ(pclose(process), 0);
    // Without this check, eight empty outputs would pass as alike.
    EXPECT_NE(ReadFileText(output(0)), "");
    for (int process = 1; process < kProcesses; ++process) {
        EXPECT_EQ(ReadFileText(output(process)), ReadFileText(output(0)));
    }
    const std::string madeList = writableHome ? HomePath("CONVLIST.TXT") : dataFolder + "/tav/CONVLIST.TXT";
    EXPECT_EQ(ReadFileText(madeList), list);
    // A process that lost the race must not leave a second file behind, and a home that cannot be
    // written gains none.
    EXPECT_EQ(EntryCount(HomePath()), homeEntries + (writableHome ? 1 : 0));
}

TEST_F(SideBySide, EightProcessesStartOnAFreshHome) {
    if (!EnterTempHome()) return;
    ReadOnePageInEightProcesses(folder_, true);
}

TEST_F(SideBySide, EightProcessesStartOnAFreshHomeThatTheyCannotWrite) {
    if (geteuid() == 0) GTEST_SKIP() << "file modes do not stop root";
    if (!EnterTempHome()) return;
    ReadOnePageInEightProcesses(folder_, false);
}

}  // namespace
}  // namespace tav::test

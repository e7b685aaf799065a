/*
 * Runs the library through starts and shutdowns and checks which state survives them: open files,
 * the error callback, the trace file, critical sections and progress callbacks. Where a
 * StartedLibrary sits in an inner block, the closing brace is the shutdown, and what follows looks
 * at what is left. Other tests call TavInit or TavInitPart themselves. This state belongs to the
 * process or the thread, so the order of calls within a test is part of what it checks.
 */
#include <gtest/gtest.h>
#include <tav/diagnostics.h>
#include <tav/engine_settings.h>
#include <tav/files.h>

#include <filesystem>
#include <future>
#include <thread>

#include "API/last_error.h"
#include "support/started_library.h"
#include "support/temp_folder.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

using namespace std::chrono_literals;

TAV_ERROR_CALLBACK ErrorCallback() {
    TAV_ERROR_CALLBACK callback = nullptr;
    TavGetErrorCallback(&callback);
    return callback;
}

TEST(Lifecycle, QuittingReleasesWhatWasLeftOpen) {
    const TempFolder folder;
    const std::string onDisk = folder.Write("left");
    const auto resourcesAfterCycle = [&] {
        {
            const StartedLibrary library;
            HTAVFILE file = 0;
            // Update mode needs an existing file, so this fails until write mode creates "*left".
            // That it fails again in later cycles shows that the shutdown dropped the file.
            EXPECT_EQ(TavOpen("*left", TAV_OPEN_UPDATE, &file), TAV_ERR_FILE_OPEN);
            EXPECT_EQ(TavOpen("*left", TAV_OPEN_WRITE, &file), TAV_OK);
            EXPECT_EQ(TavOpen(onDisk.c_str(), TAV_OPEN_READ, &file), TAV_OK);
        }
        // Measured after the block has shut the library down. The directory iterator holds a
        // descriptor of its own, which counts equally in each cycle.
        TAV_MEMORY_STAT memory{};
        RmMemGetStat(&memory);
        return std::pair(memory.blocks, std::ranges::distance(std::filesystem::directory_iterator("/proc/self/fd")));
    };
    // The first cycle is the baseline, so what the process allocates just once is already in it.
    const auto first = resourcesAfterCycle();
    for (int cycle = 0; cycle < 5; ++cycle) EXPECT_EQ(resourcesAfterCycle(), first);
}

BOOL ParallelRecognition() {
    // Neither 0 nor 1, so a getter that writes nothing cannot pass for an answer.
    BOOL parallel = -1;
    TavGetParalelRecognition(&parallel);
    return parallel;
}

// A full start keeps the callback and puts the parallel flag back to 1, although the run before
// left it at 0. After a partial start the callback is null and the flag reads 0.
TEST(Lifecycle, OnlyAPartialStartForgetsTheErrorCallback) {
    TavSetErrorCallback([](int) { return 0; });
    {
        const StartedLibrary library;
        TavSetParalelRecognition(0);
    }
    {
        const StartedLibrary library;
        EXPECT_NE(ErrorCallback(), nullptr);
        EXPECT_EQ(ParallelRecognition(), 1);
        EXPECT_EQ(TavInitPart(TAV_LEVEL_NO_RECOGNITION), TAV_ERR_INIT);
    }
    ASSERT_EQ(TavInitPart(TAV_LEVEL_NO_RECOGNITION), TAV_OK);
    EXPECT_EQ(ErrorCallback(), nullptr);
    EXPECT_EQ(ParallelRecognition(), 0);

    TAV_MODULE_INFO* modules = nullptr;
    int count = 0;
    TavGetModulesInfo(&modules, &count);
    ASSERT_EQ(count, 24);
    for (int entry = 0; entry < count; ++entry) {
        // Entries 0, 7, 8 and 9 carry version 1270; entry 10, for one, must read 0.
        EXPECT_EQ(modules[entry].version, entry == 0 || (entry >= 7 && entry <= 9) ? 1270 : 0) << entry;
    }
    EXPECT_EQ(TavQuitPart(), TAV_OK);
    EXPECT_EQ(TavQuitPart(), TAV_ERR_QUIT);
}

TEST(Lifecycle, StartIsTracedWhenTheFileIsThere) {
    if (!EnterTempHome()) return;
    // Has to exist before TavInit: a file that appears after the start stays empty, as the next
    // test shows.
    WriteFileText(HomePath("TAVAPI.!"), "");
    TavInit(5);
    TavInit(6);
    const std::string trace = ReadFileText(HomePath("TAVAPI.!"));
    EXPECT_TRUE(
        trace.starts_with("\n********* Session starts: *********\n\nAPI   :TavInit(unsigned long = 5)\n"
                          "API   :TAVAPIDLL Initializing!\nAPI   :DevKit version="))
        << trace;
    EXPECT_NE(trace.find("API   :\n\tCHR... API   :Entering OcrInit()...\n"), std::string::npos) << trace;
    EXPECT_TRUE(trace.ends_with("API   :TavInit(unsigned long = 6)\nAPI   :Already initialized\n")) << trace;
    EXPECT_EQ(trace.find("QVFMAN"), std::string::npos);
    TavQuit();
}

TEST(Lifecycle, WithoutTraceFilesAtFirstTracingStaysOff) {
    if (!EnterTempHome()) return;
    const StartedLibrary library;
    EXPECT_FALSE(std::filesystem::exists(HomePath("TAVAPI.!")) || std::filesystem::exists(HomePath("TAVAPI2.!")));
    WriteFileText(HomePath("TAVAPI.!"), "");
    TavGetVersion();
    EXPECT_EQ(ReadFileText(HomePath("TAVAPI.!")), "");
}

TEST(ErrorRecord, TextIsCutKeptOrCleared) {
    // LastErrorText reads into 600 bytes, so the cut to 509 characters happens when the error is
    // recorded, not when it is read.
    EXPECT_EQ(TavSetError(TAV_ERR_GENERAL, 1, std::string(600, 'x').c_str()), TAV_ERR_GENERAL);
    // A null text replaces code and value but keeps the earlier text; an empty one clears it.
    TavSetError(TAV_ERR_BUSY, 2, nullptr);
    EXPECT_EQ(LastErrorText(), std::string(509, 'x'));

    char text[] = "abcde";
    int value = 0;
    // Size 3 copies three characters and no terminator: "abcde" becomes "xxxde", still ended by
    // the array's own null.
    EXPECT_EQ(TavGetLastError(&value, text, 3), TAV_ERR_BUSY);
    EXPECT_EQ(value, 2);
    EXPECT_STREQ(text, "xxxde");
    TavSetError(TAV_OK, 0, "");
    EXPECT_EQ(LastErrorText(), "");
}

TEST(CriticalSections, AreRecursiveAndExcludeOnlyWhileStarted) {
    const auto enterElsewhere = [] {
        return std::async(std::launch::async, [] {
            TavEnterCriticalSection(5);
            TavLeaveCriticalSection(5);
        });
    };
    // Before a start this takes no lock, so the other thread passes at once.
    TavEnterCriticalSection(5);
    enterElsewhere().wait();
    {
        const StartedLibrary library;
        // This unmatched leave must not count. At -1, two enters and one leave would give 0, and
        // the other thread would get in instead of timing out.
        TavLeaveCriticalSection(5);
        TavEnterCriticalSection(5);
        TavEnterCriticalSection(5);
        TavLeaveCriticalSection(5);
        const auto waiting = enterElsewhere();
        EXPECT_EQ(waiting.wait_for(50ms), std::future_status::timeout);
        TavLeaveCriticalSection(5);
        waiting.wait();
        // Left entered on purpose: the next start must find the section free.
        TavEnterCriticalSection(5);
    }
    const StartedLibrary restarted;
    enterElsewhere().wait();
    EXPECT_EQ(TavEnterCriticalSection(TAV_SECTION_COUNT), TAV_ERR_ARGUMENT);
}

TEST(Progress, TheSecondAnswerWinsAndOnlyLaterThreadsInherit) {
    const StartedLibrary library;
    const auto report = [] {
        tagPROGRESSMONITOR progress{TAV_PROCESS_LOAD, 50, {}};
        return apicallback(&progress);
    };
    std::promise<void> hasSettings, callbacksAreSet;
    // Reporting once before the callbacks are set gives this thread its own settings, so its
    // second report still answers TAV_OK.
    auto earlier = std::async(std::launch::async, [&] {
        report();
        hasSettings.set_value();
        callbacksAreSet.get_future().wait();
        return report();
    });
    hasSettings.get_future().wait();

    tagTAVERR secondAnswer = TAV_OK;
    TavSetCBProgMon([](tagPROGRESSMONITOR* progress) { return tagTAVERR(progress->percent); });
    TavSetCallback2([](tagPROGRESSMONITOR*, void* answer) { return *static_cast<tagTAVERR*>(answer); }, &secondAnswer);
    // The second callback answers TAV_OK here, so the first one's 50 stands; once the second
    // answers an error, that replaces the 50.
    EXPECT_EQ(report(), 50);
    secondAnswer = TAV_ERR_CANCELLED;
    EXPECT_EQ(report(), TAV_ERR_CANCELLED);
    EXPECT_EQ(std::async(std::launch::async, report).get(), TAV_ERR_CANCELLED);
    callbacksAreSet.set_value();
    EXPECT_EQ(earlier.get(), TAV_OK);

    // The registered pointer is to a local variable, so it must be withdrawn before the test
    // returns.
    TavSetCBProgMon(nullptr);
    TavSetCallback2(nullptr, nullptr);
}

}  // namespace
}  // namespace tav::test

/*
 * Raises real faults and C++ exceptions inside guarded calls, and checks the code that comes back,
 * the recorded error and the state left behind. The work goes in through RunEngineCall, Guarded,
 * TavDiagRunGuarded or RunsWithoutFault. Faults that no guard covers must reach the host's own
 * signal handlers; those end the process, so they are raised in death tests, which run in a child.
 */
#include <gtest/gtest.h>
#include <pthread.h>
#include <tav/diagnostics.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <system_error>
#include <tav/thresholds.hpp>
#include <thread>

#include "platform/engine_call.h"
#include "platform/kernel_seams.h"
#include "support/real_fault.h"
#include "support/temp_folder.h"
#include "support/temp_home.h"

namespace tav::test {
namespace {

REAL_FAULT int Divide(int dividend, int divisor) { return dividend / divisor; }
// Uses up the stack: starting from 0, the depth does not turn negative before the stack is gone.
// The volatile kilobyte and the addition after the call keep the frames real, so that the
// recursion cannot become a loop.
REAL_FAULT int Recurse(int depth) {
    volatile char frame[1024] = {};
    return depth < 0 ? 0 : Recurse(depth + 1) + frame[0];
}

TEST(FaultGuard, AFaultInAnEngineCallIsTracedAndReported) {
    if (!kCanTranslateFaults) GTEST_SKIP();
    if (!EnterTempHome()) return;
    const struct {
        const char* name;
        void (*fault)();
    } cases[] = {
        {"Access violation", [] { WriteTo(nullptr); }},
        {"Int divide by zero", [] { Divide(7, 0); }},
        {"Stack overflow", [] { std::ignore = Recurse(0); }},
    };
    WriteFileText(HomePath("TAVAPI.!"), "");
    Trace("first\n");

    for (const auto& [name, fault] : cases) {
        // Emptied for each case, so that the six lines counted below belong to this fault alone.
        WriteFileText(HomePath("TAVAPI.!"), "");
        bool unwound = false;
        const auto work = [&] {
            // Becomes true only if the fault unwinds the stack through this destructor while the
            // engine call still counts as busy.
            const ScopeExit guard([&] { unwound = ProcessData().busy; });
            // The value and text noted by the engine must outlive the fault; the code alone is
            // replaced.
            TavSetError(TAV_ERR_GENERAL, 42, "engine");
            fault();
            return TAV_OK;
        };
        EXPECT_EQ(RunEngineCall(EngineCall::kRecognition, work), TAV_ERR_EXCEPTION) << name;
        EXPECT_TRUE(unwound);
        EXPECT_FALSE(ProcessData().busy);

        int value = 0;
        char text[16];
        EXPECT_EQ(TavGetLastError(&value, text, sizeof text), TAV_ERR_EXCEPTION);
        EXPECT_EQ(value, 42);
        EXPECT_STREQ(text, "engine");

        const std::string trace = ReadFileText(HomePath("TAVAPI.!"));
        EXPECT_TRUE(trace.starts_with("JIT: \"" + std::string(name) + "\" exception at EIP = ")) << trace;
        EXPECT_TRUE(trace.ends_with("return 205\n"));
        EXPECT_EQ(std::ranges::count(trace, '\n'), 6);
        // The guard works again after a fault, and hands on an ordinary result unchanged.
        EXPECT_EQ(RunEngineCall(EngineCall::kPlain, [] { return TAV_WARN_NO_TEXT; }), TAV_WARN_NO_TEXT);
    }
    // One reset for each of the three faults; the plain calls between them add none.
    EXPECT_EQ(resetsAfterFault, 3);
    EXPECT_TRUE(TavDiagIsFaultFlagSet(34));
}

TEST(FaultGuard, AnAllocationThatFailedInAnEngineCallIsAnsweredAsWantOfMemory) {
    if (!EnterTempHome()) return;
    // std::thread reports a thread that cannot be started as a system_error with EAGAIN, which is
    // why that code counts as want of memory and EINVAL does not.
    const struct {
        const char* name;
        void (*fail)();
        tagTAVERR answer;
    } cases[] = {
        {"allocation", [] { throw std::bad_alloc(); }, TAV_ERR_MEMORY},
        {"thread without a stack", [] { throw std::system_error(EAGAIN, std::generic_category()); }, TAV_ERR_MEMORY},
        {"other failure of the system", [] { throw std::system_error(EINVAL, std::generic_category()); },
         TAV_ERR_EXCEPTION},
        {"other exception", [] { throw std::runtime_error("engine"); }, TAV_ERR_EXCEPTION},
    };
    for (const auto& [name, fail, answer] : cases) {
        const auto work = [&] {
            TavSetError(TAV_ERR_GENERAL, 42, "engine");
            fail();
            return TAV_OK;
        };
        EXPECT_EQ(RunEngineCall(EngineCall::kRecognition, work), answer) << name;
        int value = 0;
        EXPECT_EQ(TavGetLastError(&value, nullptr, 0), answer) << name;
        EXPECT_EQ(value, 42) << name;
        EXPECT_FALSE(ProcessData().busy);
        // So does a guard of the work alone, which records nothing.
        EXPECT_EQ(Guarded([&] { return (fail(), TAV_OK); }, FaultResult), answer) << name;
    }
}

/// A thread of a module, which no guard of the library covers, enters one through the exported function: a fault there
/// is answered, and one that goes through the null pointer of an allocation that failed in the work is want of memory.
/// A failure before the work, which its caller has handled, leaves its errno behind and says nothing of the work.
TEST(FaultGuard, AThreadOfAModuleRunsItsWorkInTheGuard) {
    if (!kCanTranslateFaults) GTEST_SKIP();
    // A constant of static storage lies in read-only memory, so writing to it faults at an address
    // that is not null. ENOMEM alone must not turn that into want of memory.
    static const int kReadOnly = 0;
    const struct {
        const char* name;
        int errnoBefore;
        void (*work)(void*);
        tagTAVERR answer;
    } cases[] = {
        {"no fault", 0, [](void*) {}, TAV_OK},
        {"access violation", 0, [](void*) { WriteTo(nullptr); }, TAV_ERR_EXCEPTION},
        {"access violation after a failure that was handled", ENOMEM, [](void*) { WriteTo(nullptr); },
         TAV_ERR_EXCEPTION},
        {"division by zero after a failed allocation", 0, [](void*) { std::ignore = (errno = ENOMEM, Divide(7, 0)); },
         TAV_ERR_EXCEPTION},
        {"write to read-only memory after a failed allocation", 0,
         [](void*) { (errno = ENOMEM, WriteTo(const_cast<int*>(&kReadOnly))); }, TAV_ERR_EXCEPTION},
        // malloc answers so, with the null pointer.
        {"unchecked allocation", 0, [](void*) { (errno = ENOMEM, WriteTo(nullptr)); }, TAV_ERR_MEMORY},
        {"failed allocation", 0, [](void*) { throw std::bad_alloc(); }, TAV_ERR_MEMORY},
    };
    for (const auto& [name, errnoBefore, work, answer] : cases) {
        // No case expects this value, so it would show a guard that gave no answer.
        tagTAVERR result = TAV_ERR_GENERAL;
        std::thread([&] {
            // errno belongs to its thread, so it is set here, just before the guard is entered.
            errno = errnoBefore;
            result = TavDiagRunGuarded(work, nullptr);
        }).join();
        EXPECT_EQ(result, answer) << name;
    }
}

TEST(FaultGuard, FaultsThatAreNotOursGoToTheHost) {
    if (!kCanTranslateFaults) GTEST_SKIP();
    if (!EnterTempHome()) return;
    // Stands for the host's own handler; exit code 7 below proves that it ran.
    signal(SIGSEGV, [](int) { _exit(7); });
    signal(SIGFPE, SIG_DFL);
    // A guarded fault is caught and does not reach the handler. Afterwards the same fault without
    // a guard must.
    ASSERT_FALSE(RunsWithoutFault([] { WriteTo(nullptr); }));

    EXPECT_EXIT(WriteTo(nullptr), testing::ExitedWithCode(7), "");
    // The guard covers the thread that entered it, not one started from within.
    const auto faultOnAnotherThread = [] { std::thread(WriteTo, nullptr).join(); };
    EXPECT_EXIT(RunsWithoutFault(faultOnAnotherThread), testing::ExitedWithCode(7), "");

    // Both this program and the library declare the tunable.
    INT_THRESHOLD::global_call([](INT_THRESHOLD* tunable) {
        // Some tunables may have no name, hence the test for null.
        if (tunable->get_name() && std::string_view(tunable->get_name()) == "JIT") *tunable = 1;
    });
    // With "JIT" set, even a guarded fault goes on to the host, where the default action for
    // SIGFPE kills the process.
    EXPECT_EXIT(RunsWithoutFault([] { Divide(7, 0); }), testing::KilledBySignal(SIGFPE), "");
}

TEST(FaultGuard, LetsAThreadEndFromWithin) {
    bool wentOn = false;
    std::thread([&] {
        // pthread_exit unwinds the stack much as an exception does. A guard that swallowed this
        // would let the thread go on to the next line.
        RunsWithoutFault([] { pthread_exit(nullptr); });
        wentOn = true;
    }).join();
    EXPECT_FALSE(wentOn);
}

}  // namespace
}  // namespace tav::test

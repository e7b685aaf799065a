/*
 * Checks how a Worker runs jobs on a thread of its own while the caller waits, answers the job's
 * requests and watches its time. A job asks its caller through AskCaller and learns of a stop
 * through IsStopRequested or ThrowIfStopped. After each disturbance, such as an exception, a
 * time-out or an abandoned job, ThreadOfNextJob runs a further job to show that the worker is
 * still usable.
 */
#include "platform/worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>

#include "platform/fault_guard.h"
#include "platform/kernel_seams.h"
#include "platform/scope_exit.h"
#include "platform/stop.h"

namespace tav::test {
namespace {

using namespace std::chrono_literals;

constexpr int kAmpleMs = 60000;

Job JobWithin(int milliseconds, std::function<tagTAVERR()> work) {
    return {.work = std::move(work), .timeOutMs = [milliseconds] { return milliseconds; }};
}

// Has no normal return: it ends by the exception that ThrowIfStopped raises, so a job using it
// hangs if no stop is requested.
tagTAVERR LoopUntilStopped() {
    for (;; std::this_thread::sleep_for(1ms)) ThrowIfStopped();
}

class WorkerTest : public testing::Test {
protected:
    ~WorkerTest() override { worker.Quit(); }

    // Also checks that no stop request is left over from an earlier job, since the job would then
    // give TAV_ERR_CANCELLED.
    std::thread::id ThreadOfNextJob() {
        std::thread::id id;
        const auto note = [&] {
            id = std::this_thread::get_id();
            return IsStopRequested() ? TAV_ERR_CANCELLED : TAV_OK;
        };
        EXPECT_EQ(worker.Run(JobWithin(kAmpleMs, note)).result, TAV_OK);
        return id;
    }

    Worker worker;
};

TEST_F(WorkerTest, KeepsOneThreadAndGivesItTheCallersSettings) {
    const std::thread::id first = ThreadOfNextJob();
    EXPECT_NE(first, std::this_thread::get_id());
    // The variable is thread-local, so the job sees 1025 only if the caller's settings were
    // carried over to its thread.
    threadSetting = 1025;
    EXPECT_EQ(worker.Run(JobWithin(kAmpleMs, [] { return tagTAVERR(threadSetting); })).result, 1025);
    EXPECT_EQ(worker.Run(JobWithin(kAmpleMs, []() -> tagTAVERR { throw 1; })).result, TAV_ERR_EXCEPTION);
    EXPECT_EQ(ThreadOfNextJob(), first);
}

TEST_F(WorkerTest, RequestsRunOnTheCallerAndRestartTheTimeOut) {
    const auto slowClient = [&, caller = std::this_thread::get_id()] {
        std::this_thread::sleep_for(200ms);
        return std::this_thread::get_id() == caller && ThreadOfNextJob() == caller;  // a nested job runs in place
    };
    // Three requests of 200 ms exceed the limit of 500 ms together, so the job passes only because
    // each answer restarts the time. Each gives 1 if it ran on the caller, hence the sum of 3.
    const auto work = [&] { return tagTAVERR(AskCaller(slowClient) + AskCaller(slowClient) + AskCaller(slowClient)); };
    EXPECT_EQ(worker.Run(JobWithin(500, work)).result, 3);
}

TEST_F(WorkerTest, WorkPastItsTimeUnwindsBeforeTheCallReturns) {
    bool unwound = false;
    const JobOutcome outcome = worker.Run(JobWithin(20, [&] {
        const ScopeExit guard([&] { unwound = true; });
        // Whatever the guard makes of the stop, the outcome has to be the time-out and not
        // TAV_ERR_EXCEPTION.
        return Guarded(LoopUntilStopped, [] { return TAV_ERR_EXCEPTION; });
    }));
    EXPECT_TRUE(outcome.timedOut);
    EXPECT_EQ(outcome.result, TAV_ERR_TIMEOUT);
    EXPECT_TRUE(unwound);
    ThreadOfNextJob();
}

TEST_F(WorkerTest, AJobMayEndInOvertimeOrBeGivenMoreTime) {
    for (const bool keepWaiting : {false, true}) {
        std::atomic<bool> told = false;
        Job job = JobWithin(10, [&] {
            // Waiting for the time-out handler makes sure that the time runs out before the job
            // ends.
            told.wait(false);
            return IsStopRequested() ? TAV_ERR_CANCELLED : TAV_WARN_NO_ZONES;
        });
        // With false from the handler the job may use its overtime; with true it gets more time
        // although the overtime is 0. In both cases no stop may reach it, or the result would be
        // TAV_ERR_CANCELLED.
        job.overtimeMs = keepWaiting ? 0 : kAmpleMs;
        job.onTimeOut = [&] {
            told = true;
            told.notify_all();
            return keepWaiting;
        };
        EXPECT_EQ(worker.Run(job).result, TAV_WARN_NO_ZONES);
    }
}

TEST_F(WorkerTest, AStuckJobIsAbandonedAndKeepsItsSubjectAlive) {
    std::promise<void> unstick;
    // Shared with the release function, so that the promise lives until the function has run, even
    // if the test has ended by then.
    const auto released = std::make_shared<std::promise<void>>();
    std::atomic<int> lateAnswer = 0;
    const int image = 0, otherImage = 0;
    // A shared future, because std::function needs work that can be copied. The job waits without
    // looking for a stop, so it has to be abandoned.
    Job job = JobWithin(10, [&, stuck = unstick.get_future().share()] {
        stuck.wait();
        lateAnswer = AskCaller([] { return 1; });
        return TAV_OK;
    });
    job.subject = &image;
    EXPECT_TRUE(worker.Run(job).timedOut);
    ThreadOfNextJob();

    bool otherReleased = false;
    // No abandoned job has this image as its subject, so the release runs within the call. The one
    // for the job's own image waits until the job has ended.
    ReleaseAfterAbandonedWork(&otherImage, [&] { otherReleased = true; });
    EXPECT_TRUE(otherReleased);
    ReleaseAfterAbandonedWork(&image, [released] { released->set_value(); });
    const std::future<void> release = released->get_future();
    EXPECT_EQ(release.wait_for(0s), std::future_status::timeout);

    unstick.set_value();
    ASSERT_EQ(release.wait_for(60s), std::future_status::ready);
    // The abandoned job has no caller left to ask: the client, which would have returned 1, is not
    // run.
    EXPECT_EQ(lateAnswer, TAV_ERR_CANCELLED);
}

TEST_F(WorkerTest, AClientThatThrowsStopsTheJob) {
    int answer = 0;
    const auto work = [&] {
        // The exception stays on the caller's side. The job sees a cancelled answer and is
        // stopped, and Run then passes the exception on.
        answer = AskCaller([]() -> int { throw std::runtime_error("client"); });
        return LoopUntilStopped();
    };
    EXPECT_THROW(worker.Run(JobWithin(kAmpleMs, work)), std::runtime_error);
    EXPECT_EQ(answer, TAV_ERR_CANCELLED);
    ThreadOfNextJob();
}

TEST_F(WorkerTest, CallersTakeTurns) {
    // The threads are joined when the vector goes out of scope, before the fixture quits the
    // worker. Each caller must get its own code back, both as answer and as result.
    std::vector<std::jthread> callers;
    for (int code = 1; code <= 4; ++code) {
        callers.emplace_back([this, code] {
            const auto work = [code] { return tagTAVERR(AskCaller([code] { return code; })); };
            for (int i = 0; i < 50; ++i) EXPECT_EQ(worker.Run(JobWithin(kAmpleMs, work)).result, code);
        });
    }
}

}  // namespace
}  // namespace tav::test

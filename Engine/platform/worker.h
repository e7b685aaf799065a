// A persistent thread that runs one job at a time under a time-out, for preprocessing, zoning and recognition.
//
// The caller waits meanwhile, and runs on its own thread whatever the job asks of the client (AskCaller). At the
// time-out the job is told to stop (stop.h) and unwinds through its scope guards. A job that does not, because it is
// stuck in a module, is abandoned after a short grace: it keeps its thread, and the next job gets a new one.
#pragma once

#include <tav/errors.h>

#include <functional>
#include <memory>
#include <mutex>

namespace tav {

struct Job {
    /// Runs in a fault guard with a copy of the caller's thread settings; a fault gives what FaultResult answers. It
    /// may outlive the call, so it captures by value.
    std::function<tagTAVERR()> work;

    /// Milliseconds that the job may go without asking its caller, or kNoTimeOut. Read anew for every wait.
    std::function<int()> timeOutMs;

    /// Optional. Runs on the caller's thread when the time is up; answers true to go on waiting instead.
    std::function<bool()> onTimeOut{};

    /// How long after that the job may still end by itself, with its own result.
    int overtimeMs = 0;

    /// The image that the job works on, for ReleaseAfterAbandonedWork.
    const void* subject = nullptr;

    /// Whether `apicallback` hands this job's progress reports over to the caller.
    bool relaysProgress = false;
};

struct JobOutcome {
    tagTAVERR result;  ///< TAV_ERR_TIMEOUT when timed out.
    bool timedOut;
};

class Worker {
public:
    /// The optional texts are traced as details: before the thread is made, and by the thread at its start and end.
    struct TraceTexts {
        const char* creating;
        const char* started;
        const char* ended;
    };

    explicit Worker(TraceTexts texts = {}) : texts_(texts) {}
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    /// Lets the thread go without waiting, as befits a static object at the end of the process.
    ~Worker();

    /// Runs a job to its end or its time-out. Calls from several threads take turns. The job runs on the calling
    /// thread, without a time-out, when no thread can be had or when the call comes from within a job of this worker.
    JobOutcome Run(Job job);

    /// Waits until no other thread runs a job or has the turn, and keeps them waiting while the result lives. The
    /// holder may run jobs itself. Within a job of this worker the turn is the caller's already.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> TakeTurn();

    /// Ends the thread; the next job makes a new one. Does nothing from within a job.
    void Quit();

    /// What a worker shares with its thread.
    class Channel;

private:
    bool IsCallingFromOwnThread() const;
    bool EnsureThread();

    TraceTexts texts_;
    std::recursive_mutex turn_;
    bool running_ = false;
    std::shared_ptr<Channel> channel_;
};

/// On a worker, runs `request` on the thread that waits for the job, and returns its answer. Once the job has been told
/// to stop, nothing is run and the answer is TAV_ERR_CANCELLED. On any other thread, just runs it.
int AskCaller(const std::function<int()>& request);

/// Whether the calling thread runs a job with `relaysProgress`.
bool RelaysProgress();

/// Runs `release` now, or else when the last abandoned job that works on `subject` has ended. A null subject waits for
/// all abandoned jobs.
void ReleaseAfterAbandonedWork(const void* subject, std::function<void()> release);

/// Calling the result on a thread that the calling thread's job has started, and will wait for, makes IsStopRequested
/// answer for that job there.
std::function<void()> CaptureStopRequest();

/// Takes a copy of the calling thread's settings; calling the result gives them to another thread. The kernel, which
/// owns the thread blocks, defines it.
std::function<void()> CaptureThreadSettings();

}  // namespace tav

/*
 * Runs jobs on one lasting thread while the caller waits and serves their requests. Run takes the
 * turn and hands the job to Supervise; on the thread, RunNextJob picks the task up and Serve posts
 * its result. AskCaller goes the other way: Ask posts a function, which Supervise runs before it
 * waits afresh. Task, request, answer and result pass under the channel's one mutex and one
 * condition variable. The thread owns a share of the channel, so an abandoned job can end after
 * the worker has let go, and AbandonedJobs then drops the releases that waited for it.
 */
#include "platform/worker.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/fault_guard.h"
#include "platform/scope_exit.h"
#include "platform/stop.h"
#include "platform/trace.h"

namespace tav {
namespace {

/// How long a job that was told to stop may take to unwind before it is abandoned.
constexpr int kGraceMs = 1000;

thread_local Worker::Channel* currentChannel = nullptr;
/// On a worker, and on the threads that its job has started.
thread_local const std::atomic<bool>* stopRequest = nullptr;

void TraceText(const char* text) {
    if (text) TraceDetail("%s", text);
}

/// The jobs that outlived their call, each with the releases that wait for its end.
class AbandonedJobs {
public:
    /// Never destroyed: such a job may end while the process does.
    static AbandonedJobs& Instance() {
        static AbandonedJobs& jobs = *new AbandonedJobs;
        return jobs;
    }

    void Add(const Worker::Channel* channel, const void* subject) {
        const std::lock_guard lock(mutex_);
        jobs_.push_back({channel, subject, {}});
    }

    void Remove(const Worker::Channel* channel) {
        // Dropping the last share runs a release, which would deadlock if it called
        // ReleaseAfterAbandonedWork under this lock.
        std::vector<std::shared_ptr<void>> due;  // dropped after the lock
        const std::lock_guard lock(mutex_);
        for (Record& job : jobs_) {
            if (job.channel == channel) due.swap(job.releases);
        }
        std::erase_if(jobs_, [&](const Record& job) { return job.channel == channel; });
    }

    /// The release runs when its last holder lets go: at once, if no job takes a share.
    void Defer(const void* subject, std::function<void()> release) {
        // A shared_ptr calls its deleter even for a null pointer, so the count alone decides when
        // the release runs. With two matching jobs there are three shares: this one goes on
        // return, and the second job to end runs the release on its own thread. Declared before
        // the lock, this share is dropped after it.
        const std::shared_ptr<void> shared(nullptr, [release = std::move(release)](void*) { release(); });
        const std::lock_guard lock(mutex_);
        for (Record& job : jobs_) {
            if (!subject || job.subject == subject) job.releases.push_back(shared);
        }
    }

private:
    struct Record {
        const Worker::Channel* channel;
        const void* subject;
        std::vector<std::shared_ptr<void>> releases;
    };

    std::mutex mutex_;
    std::vector<Record> jobs_;
};

tagTAVERR RunGuarded(const std::function<tagTAVERR()>& work) {
    return Guarded(work, FaultResult);
}

}  // namespace

class Worker::Channel {
public:
    Channel(const Worker* owner, TraceTexts texts) : owner(owner), texts_(texts) {}

    // ---- The caller's side ----

    JobOutcome Supervise(Job job) {
        auto giveSettings = CaptureThreadSettings();
        Lock lock(mutex_);
        task_ = [giveSettings = std::move(giveSettings), work = std::move(job.work)] {
            giveSettings();
            return work();
        };
        relaysProgress = job.relaysProgress;
        // The flag and the result of the job before would otherwise stop this one or pass for its
        // result.
        stopRequested = false;
        result_.reset();
        changed_.notify_all();

        // Also when a client's callback throws, the job must not go on behind the caller's back.
        const ScopeExit stopUnfinished([&] {
            // Runs with the mutex held, since the lock was declared first and Unlocked takes it
            // again even after a throw.
            if (!result_) StopOrAbandon(lock, job.subject);
        });
        while (!result_) {
            // Each round reads timeOutMs again, so an answered request, or an onTimeOut that says
            // true, gives the job a full new span.
            if (WaitFor(lock, job.timeOutMs(), [&] { return result_ || request_; })) {
                if (request_) Answer(lock);
            } else if (!job.onTimeOut || !Unlocked(lock, job.onTimeOut)) {
                // The overtime waits for a result only, so a request posted in it is not run. Once
                // this returns a time-out, the outcome stays one even if the job ends within the
                // grace.
                if (!WaitFor(lock, job.overtimeMs, [&] { return result_.has_value(); })) return {TAV_ERR_TIMEOUT, true};
            }
        }
        return {*result_, false};
    }

    void AskToQuit() {
        const Lock lock(mutex_);
        quitting_ = true;
        changed_.notify_all();
    }

    // ---- The thread's side ----

    void Serve() {
        currentChannel = this;
        stopRequest = &stopRequested;
        TraceText(texts_.started);
        while (const auto result = RunNextJob()) {
            const Lock lock(mutex_);
            result_ = result;
            changed_.notify_all();
            if (abandoned) break;
        }
        // Cleared before Remove runs the releases, so that they neither ask a caller who has gone
        // on nor see the stop request.
        currentChannel = nullptr;
        stopRequest = nullptr;
        if (abandoned) AbandonedJobs::Instance().Remove(this);
        TraceText(texts_.ended);
    }

    int Ask(const std::function<int()>& request) {
        Lock lock(mutex_);
        if (stopRequested) return TAV_ERR_CANCELLED;
        request_ = &request;
        changed_.notify_all();
        changed_.wait(lock, [&] { return !request_ || stopRequested; });
        // A pointer that is still here means that the stop came before an answer. It is taken back
        // because the function may not outlive this call.
        return std::exchange(request_, nullptr) ? TAV_ERR_CANCELLED : answer_;
    }

    const Worker* const owner;
    std::thread thread;
    std::atomic<bool> stopRequested = false;
    bool relaysProgress = false;
    bool abandoned = false;

private:
    using Lock = std::unique_lock<std::mutex>;

    // True once the condition holds, false when the time runs out first. A negative time means no
    // limit.
    template <class Condition>
    bool WaitFor(Lock& lock, int milliseconds, Condition condition) {
        if (milliseconds >= 0) return changed_.wait_for(lock, std::chrono::milliseconds(milliseconds), condition);
        changed_.wait(lock, condition);
        return true;
    }

    template <class Result>
    static Result Unlocked(Lock& lock, const std::function<Result()>& action) {
        lock.unlock();
        const ScopeExit relock([&] { lock.lock(); });
        return action();
    }

    void Answer(Lock& lock) {
        // request_ stays set while the function runs, which keeps Ask waiting and the function
        // alive.
        answer_ = Unlocked(lock, *request_);
        request_ = nullptr;
        changed_.notify_all();
    }

    void StopOrAbandon(Lock& lock, const void* subject) {
        stopRequested = true;
        changed_.notify_all();
        if (WaitFor(lock, kGraceMs, [&] { return result_.has_value(); })) return;
        // Marked and listed under the mutex that Serve needs to post a result, so the job cannot
        // reach Remove before Add.
        abandoned = true;
        AbandonedJobs::Instance().Add(this, subject);
        thread.detach();
    }

    /// Waits for a job and returns its result; nothing when the thread is to end.
    std::optional<tagTAVERR> RunNextJob() {
        Lock lock(mutex_);
        changed_.wait(lock, [&] { return task_ || quitting_; });
        if (!task_) return std::nullopt;
        const auto task = std::exchange(task_, nullptr);
        lock.unlock();
        try {
            return RunGuarded(task);
        } catch (const WorkStopped&) {
            return TAV_ERR_TIMEOUT;
        }
    }

    const TraceTexts texts_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<tagTAVERR()> task_;
    std::optional<tagTAVERR> result_;
    const std::function<int()>* request_ = nullptr;
    int answer_ = 0;
    bool quitting_ = false;
};

Worker::~Worker() {
    if (!channel_) return;
    channel_->AskToQuit();
    channel_->thread.detach();
}

JobOutcome Worker::Run(Job job) {
    if (IsCallingFromOwnThread()) return {RunGuarded(job.work), false};
    const std::lock_guard turn(turn_);
    // The recursive turn lets the same thread in again from a request or from onTimeOut. The
    // worker's thread is then busy with the outer job, so the inner one runs here.
    if (running_ || !EnsureThread()) return {RunGuarded(job.work), false};

    running_ = true;
    const ScopeExit finish([&] {
        running_ = false;
        if (channel_->abandoned) channel_.reset();
    });
    return channel_->Supervise(std::move(job));
}

std::unique_lock<std::recursive_mutex> Worker::TakeTurn() {
    if (IsCallingFromOwnThread()) return {};
    return std::unique_lock(turn_);
}

void Worker::Quit() {
    if (IsCallingFromOwnThread()) return;
    const std::lock_guard turn(turn_);
    // Joining from a callback of the running job would never end, because the job waits for that
    // callback.
    if (running_ || !channel_) return;
    channel_->AskToQuit();
    channel_->thread.join();
    channel_.reset();
}

bool Worker::IsCallingFromOwnThread() const { return currentChannel && currentChannel->owner == this; }

bool Worker::EnsureThread() {
    if (channel_) return true;
    TraceText(texts_.creating);
    auto channel = std::make_shared<Channel>(this, texts_);
    try {
        channel->thread = std::thread([channel] { channel->Serve(); });
    } catch (const std::system_error&) {
        return false;
    }
    channel_ = std::move(channel);
    return true;
}

bool IsStopRequested() { return stopRequest && stopRequest->load(std::memory_order_relaxed); }

// Only the stop flag goes along. On such a thread currentChannel stays null, and AskCaller runs
// its request right there.
std::function<void()> CaptureStopRequest() {
    return [request = stopRequest] { stopRequest = request; };
}

int AskCaller(const std::function<int()>& request) { return currentChannel ? currentChannel->Ask(request) : request(); }

bool RelaysProgress() { return currentChannel && currentChannel->relaysProgress; }

void ReleaseAfterAbandonedWork(const void* subject, std::function<void()> release) {
    AbandonedJobs::Instance().Defer(subject, std::move(release));
}

}  // namespace tav

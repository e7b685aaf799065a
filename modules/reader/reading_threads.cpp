#include "reader/reading_threads.h"

#include <tav/diagnostics.h>

#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>
#include <numeric>
#include <thread>
#include <utility>

#include "reader/recogniser.h"

namespace tav::engine {

using Clock = std::chrono::steady_clock;

/// A thread is stuck once its task has taken longer than the time-out, so a look for it comes this much later.
constexpr std::chrono::milliseconds kPastStuck{1};
/// How often a reading without a time-out looks for the stuck threads of others.
constexpr std::chrono::minutes kLookWithoutTimeOut{1};

struct ReadingThread {
    std::thread::id id;
    const ReadingBatch* batch = nullptr;  ///< whose task it is on, if any
    Clock::time_point since;
    bool writtenOff = false;  ///< ends after its task
};

struct ReadingThreadPool {
    std::mutex mutex;
    std::condition_variable tasksWaiting;
    std::condition_variable taskEnded;
    std::list<ReadingBatch*> batches;  ///< the one that was served last at the end
    std::list<ReadingThread> threads;
    std::size_t counted = 0;  ///< the threads that are not written off
};

/// One for all engines, as the stock of recognisers is. Never destroyed: its threads wait in it until the process ends.
__attribute__((visibility("default"))) inline ReadingThreadPool& ThePool() {
    static ReadingThreadPool* const pool = new ReadingThreadPool;
    return *pool;
}

namespace {

bool DrawsOn(const ReadingBatch& batch, const std::string& supply) { return batch.supply == supply; }

/// Whether a thread that has no task may take one of `batch`. Threads that are written off no longer count.
bool HasTaskForAThread(const ReadingThreadPool& pool, const ReadingBatch& batch) {
    if (batch.next >= batch.count || batch.running >= batch.mostThreads) return false;
    double waiting = 0;
    for (const ReadingBatch* other : pool.batches) {
        if (DrawsOn(*other, batch.supply)) waiting += other->workWaiting;
    }
    const auto busy = std::ranges::count_if(pool.threads, [&](const ReadingThread& thread) {
        return !thread.writtenOff && thread.batch && DrawsOn(*thread.batch, batch.supply);
    });
    return static_cast<std::size_t>(busy) < batch.threadsFor(waiting);
}

/// The batch whose next task a thread takes: one of the supply of its last task first, so that a thread keeps what it
/// drew from the supply, and otherwise the one that has waited longest.
std::list<ReadingBatch*>::iterator NextBatch(ReadingThreadPool& pool, const ReadingBatch* last) {
    const auto hasTask = [&](const ReadingBatch* waiting) { return HasTaskForAThread(pool, *waiting); };
    if (last) {
        const auto same = std::ranges::find_if(pool.batches, [&](const ReadingBatch* waiting) {
            return DrawsOn(*waiting, last->supply) && hasTask(waiting);
        });
        if (same != pool.batches.end()) return same;
    }
    return std::ranges::find_if(pool.batches, hasTask);
}

/// Runs a task inside the library's fault guard, which the threads of the pool are not in otherwise. The recogniser's
/// image library leaves some allocations unchecked, and where they fail for want of memory, writes through a null
/// pointer: the task then ends with the fault, as an exception that its reading gets, where the process would end.
void RunGuarded(const ReadingBatch& batch, std::size_t task) {
    struct Task {
        const ReadingBatch& batch;
        std::size_t index;
    } running{batch, task};
    TavDiagRunGuarded(
        [](void* context) {
            const Task& running = *static_cast<const Task*>(context);
            running.batch.task(running.index);
        },
        &running);
}

void ServeBatches(ReadingThreadPool& pool, ReadingThread& self) {
    std::unique_lock lock(pool.mutex);
    // Still locked after its task, a thread takes the next one before any other thread can.
    const ReadingBatch* last = nullptr;
    for (;;) {
        auto batch = pool.batches.end();
        pool.tasksWaiting.wait(lock, [&] {
            batch = NextBatch(pool, std::exchange(last, nullptr));
            return batch != pool.batches.end();
        });
        ReadingBatch& served = **batch;
        pool.batches.splice(pool.batches.end(), pool.batches, batch);
        const std::size_t task = served.next++;
        served.workWaiting -= served.work[task];
        ++served.running;
        self.batch = &served;
        self.since = Clock::now();
        // The supply may hold one for a further thread by now.
        if (NextBatch(pool, nullptr) != pool.batches.end()) pool.tasksWaiting.notify_one();
        lock.unlock();
        RunGuarded(served, task);
        lock.lock();
        --served.running;
        self.batch = nullptr;
        last = &served;
        pool.taskEnded.notify_all();
        if (self.writtenOff) break;
    }
    pool.threads.remove_if([&](const ReadingThread& thread) { return &thread == &self; });
}

void StartThreads(ReadingThreadPool& pool, std::size_t wanted) {
    for (; pool.counted < wanted; ++pool.counted) {
        ReadingThread& record = pool.threads.emplace_back();
        std::thread thread(ServeBatches, std::ref(pool), std::ref(record));
        record.id = thread.get_id();
        thread.detach();
    }
}

void WriteOffStuckThreads(ReadingThreadPool& pool) {
    const Clock::time_point now = Clock::now();
    for (ReadingThread& thread : pool.threads) {
        if (thread.writtenOff || !thread.batch || !thread.batch->stuckAfter) continue;
        if (now - thread.since <= *thread.batch->stuckAfter) continue;
        thread.writtenOff = true;
        --pool.counted;
        WriteOffRecognisersOf(thread.id);
    }
}

}  // namespace

SharedOutTasks::SharedOutTasks(std::vector<double> work, std::size_t threads,
                               std::optional<std::chrono::milliseconds> stuckAfter,
                               std::function<void(std::size_t)> task, std::string supply,
                               std::function<std::size_t(double)> threadsFor)
    : batch_{.task = std::move(task),
             .work = std::move(work),
             .mostThreads = std::max<std::size_t>(threads, 1),
             .stuckAfter = stuckAfter,
             .supply = std::move(supply),
             .threadsFor = std::move(threadsFor)} {
    batch_.count = batch_.work.size();
    batch_.workWaiting = std::accumulate(batch_.work.begin(), batch_.work.end(), 0.0);
    ReadingThreadPool& pool = ThePool();
    {
        const std::lock_guard lock(pool.mutex);
        WriteOffStuckThreads(pool);
        StartThreads(pool, std::min(batch_.mostThreads, batch_.count));
        pool.batches.push_back(&batch_);
    }
    pool.tasksWaiting.notify_all();
}

Clock::time_point SharedOutTasks::ReplaceStuckThreads() {
    ReadingThreadPool& pool = ThePool();
    const std::lock_guard lock(pool.mutex);
    WriteOffStuckThreads(pool);
    StartThreads(pool, std::min(batch_.mostThreads, batch_.count));
    // Without a time-out of its own, a reading still looks now and then for the threads of those that have one.
    Clock::time_point next = Clock::now() + batch_.stuckAfter.value_or(kLookWithoutTimeOut);
    for (const ReadingThread& thread : pool.threads) {
        if (thread.writtenOff || !thread.batch || !thread.batch->stuckAfter) continue;
        next = std::min(next, thread.since + *thread.batch->stuckAfter + kPastStuck);
    }
    return next;
}

SharedOutTasks::~SharedOutTasks() {
    ReadingThreadPool& pool = ThePool();
    std::unique_lock lock(pool.mutex);
    batch_.count = batch_.next;
    batch_.workWaiting = 0;
    pool.taskEnded.wait(lock, [&] { return batch_.running == 0; });
    pool.batches.remove(&batch_);
}

}  // namespace tav::engine

#include "reader/reading_threads.h"

#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>

namespace tav::engine {

struct ReadingThreadPool {
    std::mutex mutex;
    std::condition_variable tasksWaiting;
    std::condition_variable taskEnded;
    std::list<ReadingBatch*> batches;  ///< the one that was served last at the end
    std::size_t threads = 0;
};

/// One for all engines, as the stock of recognisers is. Never destroyed: its threads wait in it until the process ends.
__attribute__((visibility("default"))) inline ReadingThreadPool& ThePool() {
    static ReadingThreadPool* const pool = new ReadingThreadPool;
    return *pool;
}

namespace {

bool HasTaskForAThread(const ReadingBatch& batch) {
    return batch.next < batch.count && batch.running < batch.mostThreads;
}

[[noreturn]] void ServeBatches(ReadingThreadPool& pool) {
    std::unique_lock lock(pool.mutex);
    for (;;) {
        auto batch = pool.batches.end();
        pool.tasksWaiting.wait(lock, [&] {
            batch = std::ranges::find_if(pool.batches,
                                         [](const ReadingBatch* waiting) { return HasTaskForAThread(*waiting); });
            return batch != pool.batches.end();
        });
        ReadingBatch& served = **batch;
        pool.batches.splice(pool.batches.end(), pool.batches, batch);
        const std::size_t task = served.next++;
        ++served.running;
        lock.unlock();
        served.task(task);
        lock.lock();
        --served.running;
        pool.taskEnded.notify_all();
    }
}

}  // namespace

SharedOutTasks::SharedOutTasks(std::size_t count, std::size_t threads, std::function<void(std::size_t)> task)
    : batch_{.task = std::move(task), .count = count, .mostThreads = std::max<std::size_t>(threads, 1)} {
    ReadingThreadPool& pool = ThePool();
    {
        const std::lock_guard lock(pool.mutex);
        for (; pool.threads < std::min(batch_.mostThreads, count); ++pool.threads) {
            std::thread(ServeBatches, std::ref(pool)).detach();
        }
        pool.batches.push_back(&batch_);
    }
    pool.tasksWaiting.notify_all();
}

SharedOutTasks::~SharedOutTasks() {
    ReadingThreadPool& pool = ThePool();
    std::unique_lock lock(pool.mutex);
    batch_.count = batch_.next;
    pool.taskEnded.wait(lock, [&] { return batch_.running == 0; });
    pool.batches.remove(&batch_);
}

}  // namespace tav::engine

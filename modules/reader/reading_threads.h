// The threads that read lines for all engines of a process.
//
// They are started at the first reading and live as long as the process. A recogniser that one of them has borrowed
// comes back to it at its next line, so what the recogniser allocates stays in that thread's part of the heap. Threads
// started afresh for every page would scatter it over the parts of many, which the heap cannot give back, and the
// process would grow from page to page.
//
// The tasks of a batch may draw on a supply that holds fewer than one for each thread, such as the recognisers of one
// list of models. A thread that ends a task takes the next one of the same supply before any other thread may, and a
// further thread joins only while the supply holds one for it: so what one recogniser reads stays on one thread,
// whose part of the heap and whose processor's caches hold it, and no thread waits for another's recogniser.
//
// A thread that has been on one task for longer than its reading's time-out is stuck, and the library has given that
// reading up. It is written off with the recogniser that it has borrowed: neither counts any more, so a later reading
// gets a thread and a recogniser of its own, and both end when the task comes back at last.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <vector>

namespace tav::engine {

/// The tasks of one reading.
struct ReadingBatch {
    std::function<void(std::size_t)> task;
    /// What each task takes, in a measure that the supply knows; its size is the count of tasks.
    std::vector<double> work;
    std::size_t mostThreads;
    std::optional<std::chrono::milliseconds> stuckAfter;  ///< on one task; none for a reading without time-out
    /// The batches of one supply share `threadsFor(workWaiting)` threads at once, given the work of the tasks of all of
    /// them that have not begun.
    std::string supply;
    std::function<std::size_t(double)> threadsFor;
    std::size_t count = 0;  ///< of the tasks that are to run
    std::size_t next = 0;
    std::size_t running = 0;
    double workWaiting = 0;  ///< of the tasks from `next` to `count`, exact for whole numbers
};

/// Hands tasks 0 to work.size() - 1, in this order, to at most `threads` reading threads at once, and to no more than
/// the supply allows (`ReadingBatch::threadsFor`); the batches of several engines that read side by side take turns.
/// Threads that are stuck are written off first.
class SharedOutTasks {
public:
    SharedOutTasks(std::vector<double> work, std::size_t threads, std::optional<std::chrono::milliseconds> stuckAfter,
                   std::function<void(std::size_t)> task, std::string supply,
                   std::function<std::size_t(double)> threadsFor);
    /// Waits for the tasks that are running. Those that have not begun are dropped.
    ~SharedOutTasks();

    SharedOutTasks(const SharedOutTasks&) = delete;
    SharedOutTasks& operator=(const SharedOutTasks&) = delete;

    /// Waits for what one of the tasks gives. Meanwhile threads that get stuck are written off, and new ones started in
    /// their place: the library may give up a reading before its line has taken as long as the time-out.
    template <class Result>
    Result Await(std::future<Result>& result) {
        while (result.wait_until(ReplaceStuckThreads()) != std::future_status::ready) {
        }
        return result.get();
    }

private:
    /// Gives the time of the next look.
    std::chrono::steady_clock::time_point ReplaceStuckThreads();

    ReadingBatch batch_;
};

}  // namespace tav::engine

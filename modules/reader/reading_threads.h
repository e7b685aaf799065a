// The threads that read lines for all engines of a process.
//
// They are started at the first reading and live as long as the process. A recogniser that one of them has borrowed
// comes back to it at its next line, so what the recogniser allocates stays in that thread's part of the heap. Threads
// started afresh for every page would scatter it over the parts of many, which the heap cannot give back, and the
// process would grow from page to page.
#pragma once

#include <cstddef>
#include <functional>

namespace tav::engine {

/// The tasks of one reading.
struct ReadingBatch {
    std::function<void(std::size_t)> task;
    std::size_t count;
    std::size_t mostThreads;
    std::size_t next = 0;
    std::size_t running = 0;
};

/// Hands tasks 0 to count - 1, in this order, to at most `threads` reading threads at once; the batches of several
/// engines that read side by side take turns.
class SharedOutTasks {
public:
    SharedOutTasks(std::size_t count, std::size_t threads, std::function<void(std::size_t)> task);
    /// Waits for the tasks that are running. Those that have not begun are dropped.
    ~SharedOutTasks();

    SharedOutTasks(const SharedOutTasks&) = delete;
    SharedOutTasks& operator=(const SharedOutTasks&) = delete;

private:
    ReadingBatch batch_;
};

}  // namespace tav::engine

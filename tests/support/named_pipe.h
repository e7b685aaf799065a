// A named pipe for tests of what must never wait for one: should anything, in this process or another, wait in its
// open for the other end, that end is opened once the time is up, so that the test fails rather than hangs.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace tav::test {

class NamedPipe {
public:
    explicit NamedPipe(std::string path, std::chrono::seconds patience = std::chrono::seconds(5))
        : path_(std::move(path)), made_(mkfifo(path_.c_str(), 0600) == 0), watch_([this, patience] {
              std::unique_lock lock(mutex_);
              if (done_.wait_for(lock, patience, [&] { return finished_; })) return;
              // Both ends at once, which never waits itself, let a reader or a writer through.
              bothEnds_ = open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
          }) {}
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;
    ~NamedPipe() {
        {
            const std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        watch_.join();
        if (bothEnds_ >= 0) close(bothEnds_);
        unlink(path_.c_str());
    }

    bool IsMade() const { return made_; }
    const std::string& Path() const { return path_; }

private:
    const std::string path_;
    const bool made_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    int bothEnds_ = -1;
    std::thread watch_;
};

}  // namespace tav::test

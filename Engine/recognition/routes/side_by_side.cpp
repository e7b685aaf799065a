/*
 * Runs two jobs at once, but holds the caller's job at a StartGate until the other has opened it
 * or has ended. The caller's settings and stop request are captured on its own thread and applied
 * on the new one before any work. A stop that ends the second thread is swallowed there, and the
 * caller raises it from its own check.
 */
#include "recognition/routes/side_by_side.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/stop.h"
#include "platform/worker.h"

namespace tav {
namespace {

/// A semaphore for one run, which any number of releases opens once.
class StartGate : public TAV_SEMAPHORE {
public:
    StartGate() : TAV_SEMAPHORE{[](TAV_SEMAPHORE* gate) { static_cast<StartGate*>(gate)->Open(); }} {}

    void Open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }

    void Wait() {
        std::unique_lock lock(mutex_);
        // The flag keeps an opening that came before the wait from being lost.
        opened_.wait(lock, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

}  // namespace

void RunSideBySide(const std::function<void(TAV_SEMAPHORE*)>& ahead, const std::function<void()>& beside) {
    StartGate gate;
    std::jthread second;
    try {
        second = std::jthread([&, takeSettings = CaptureThreadSettings(), shareStop = CaptureStopRequest()] {
            takeSettings();
            shareStop();
            try {
                ahead(&gate);
            } catch (const WorkStopped&) {
                // The first thread sees the same request.
            }
            // Without this the caller would wait forever when `ahead` ends without a release.
            // Opening twice does no harm.
            gate.Open();
        });
    } catch (const std::system_error&) {
        // Runs to its end on this thread, with nobody waiting, and so gets no semaphore.
        ahead(nullptr);
        gate.Open();
    }
    gate.Wait();
    ThrowIfStopped();
    beside();
    if (second.joinable()) second.join();
    ThrowIfStopped();
}

}  // namespace tav

// The process's one connection to the debug display: it queues operations and hands them over in batches.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "UTILS/display/display_process.h"
#include "UTILS/display/record.h"

namespace tav::display {

/// Safe on any thread. The first record starts the display; once that or an acknowledgement has failed, all fails.
class Connection {
public:
    static Connection& Instance();

    /// False for a window that is gone (0), a record larger than a batch, or without a display.
    bool Append(uint32_t window, const Record& record);
    void Send();
    void SendAndWait();
    /// Sends a creation and returns the display's identifier of the new window; 0 on failure.
    uint32_t Create(uint32_t window, const Record& record);

    /// Whether events can still come.
    bool IsListening() const { return listening_; }

private:
    void StartOnce();
    bool AwaitAcknowledgement();
    void Listen(const DisplayProcess& display);

    std::recursive_mutex mutex_;
    bool startTried_ = false;
    std::shared_ptr<DisplayProcess> display_;
    int32_t fillOffset_ = 0;  ///< The block's own word is only told: the other process could change it.
    std::atomic<bool> listening_ = false;
};

}  // namespace tav::display

// All MANWIN objects of the process, and the events that reach them.
#pragma once

#include <tav/display_protocol.hpp>
#include <tav/manwin.hpp>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tav::display {

/// Its lock is never held while a handler runs or the display is waited for.
///
/// A window that the display closes unawaited keeps its object, without a display identifier, since its creator cannot
/// know when to stop drawing on it.
class WindowList {
public:
    static WindowList& Instance();

    uint32_t NewClientId() { return ++lastClientId_; }
    /// Null for a display identifier of 0, which is a failed creation.
    MANWIN* Add(uint32_t clientId, uint32_t displayId, bool outlivesDestroy);
    /// After the display has been told to destroy the window.
    void Destroy(MANWIN* window);

    uint32_t DisplayIdOf(const MANWIN* window);
    std::vector<uint32_t> DisplayIds();

    template <class Handler>
    void SetHandler(Handler& slot, Handler handler) {
        const std::lock_guard lock(mutex_);
        slot = handler;
    }

    /// Runs the handler and records the event for those who wait.
    void Dispatch(const EventRecord& record, const std::string& clipboardText);

    // In these three, a null window stands for all of them.

    void BeginWait(MANWIN* window);
    /// The last event since the wait began.
    MW_EVENT LastEvent(const MANWIN* window);
    /// Deletes the window that the event reports destroyed. True when that window had a handler for it.
    bool EndWait(MANWIN* window, const MW_EVENT& event);

private:
    MANWIN* FindOpen(uint32_t clientId);
    void MarkAwaited(MANWIN* window, bool awaited);

    std::mutex mutex_;
    std::atomic<uint32_t> lastClientId_ = 0;
    std::map<uint32_t, std::unique_ptr<MANWIN>> windows_;  ///< By client identifier, so in the order of creation.
    MW_EVENT lastEvent_{};
};

}  // namespace tav::display

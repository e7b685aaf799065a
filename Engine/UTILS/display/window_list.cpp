#include "UTILS/display/window_list.h"

#include <algorithm>

namespace tav::display {

WindowList& WindowList::Instance() {
    static WindowList& list = *new WindowList;  // Never destroyed: the event thread runs until the process ends.
    return list;
}

MANWIN* WindowList::Add(uint32_t clientId, uint32_t displayId, bool outlivesDestroy) {
    if (displayId == 0) return nullptr;
    std::unique_ptr<MANWIN> window(new MANWIN(clientId, outlivesDestroy));
    window->listening_.displayId = displayId;
    const std::lock_guard lock(mutex_);
    return (windows_[clientId] = std::move(window)).get();
}

void WindowList::Destroy(MANWIN* window) {
    const std::lock_guard lock(mutex_);
    if (window->listening_.awaited) {
        window->listening_.displayId = 0;
        lastEvent_ = window->listening_.lastEvent = {window, MW_DESTROYED, {}};
    } else {
        windows_.erase(uint32_t{window->clientId_});
    }
}

uint32_t WindowList::DisplayIdOf(const MANWIN* window) {
    const std::lock_guard lock(mutex_);
    return window->listening_.displayId;
}

std::vector<uint32_t> WindowList::DisplayIds() {
    const std::lock_guard lock(mutex_);
    std::vector<uint32_t> ids;
    for (const auto& [clientId, window] : windows_) ids.push_back(window->listening_.displayId);
    return ids;
}

MANWIN* WindowList::FindOpen(uint32_t clientId) {
    const auto entry = windows_.find(clientId);
    return entry != windows_.end() && entry->second->listening_.displayId != 0 ? entry->second.get() : nullptr;
}

void WindowList::Dispatch(const EventRecord& record, const std::string& clipboardText) {
    std::unique_lock lock(mutex_);
    MW_EVENT event{FindOpen(record.clientWindow), static_cast<MW_EVENT_TYPE>(record.type), {}};
    if (!event.window || event.type == MW_NO_EVENT) return;
    std::ranges::copy(record.data, event.data);
    if (event.type == MW_DESTROYED) event.window->listening_.displayId = 0;
    const MANWIN::Listening listening = event.window->listening_;
    lock.unlock();

    const auto call = [&](auto handler, auto... more) {
        if (handler) handler(&event, more...);
    };
    switch (event.type) {
        case MW_CLICK:
            call(listening.onClick);
            break;
        case MW_SELECTION:
            call(listening.onSelection);
            break;
        case MW_KEY:
            call(listening.onKey);
            break;
        case MW_MOTION:
            call(listening.onMotion);
            break;
        case MW_DESTROYED:
            call(listening.onDestroy);
            break;
        case MW_DOUBLE_CLICK:
            call(listening.onDoubleClick, clipboardText.c_str(), std::ssize(clipboardText));
            break;
        default:
            break;
    }

    lock.lock();
    if (!windows_.contains(record.clientWindow)) return;  // The handler may have destroyed it.
    MANWIN::Listening& now = event.window->listening_;
    if (now.lastEvent.type == MW_DESTROYED) return;
    now.lastEvent = event;
    if (event.type != MW_DESTROYED || now.awaited) lastEvent_ = event;
}

void WindowList::MarkAwaited(MANWIN* window, bool awaited) {
    for (const auto& [clientId, each] : windows_) {
        if (!window || each.get() == window) each->listening_.awaited = awaited;
    }
}

void WindowList::BeginWait(MANWIN* window) {
    const std::lock_guard lock(mutex_);
    MarkAwaited(window, true);
    MW_EVENT& last = window ? window->listening_.lastEvent : lastEvent_;
    if (!window || last.type != MW_DESTROYED) last.type = MW_NO_EVENT;  // A closed window has no more to say.
}

MW_EVENT WindowList::LastEvent(const MANWIN* window) {
    const std::lock_guard lock(mutex_);
    return window ? window->listening_.lastEvent : lastEvent_;
}

bool WindowList::EndWait(MANWIN* window, const MW_EVENT& event) {
    const std::lock_guard lock(mutex_);
    MarkAwaited(window, false);
    const auto entry = std::ranges::find(windows_, event.window, [](const auto& each) { return each.second.get(); });
    if (event.type != MW_DESTROYED || entry == windows_.end()) return false;
    const bool hadHandler = entry->second->listening_.onDestroy != nullptr;
    windows_.erase(entry);
    return hadHandler;
}

}  // namespace tav::display

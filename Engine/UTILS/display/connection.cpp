/*
 * Collects records in a block shared with the display process and hands them over batch by batch,
 * while a detached thread takes events out of the same block. The first Append starts the display;
 * Send posts the batch and sets fillOffset_ to kBatchWithDisplay, and the next Append must see it
 * acknowledged before it writes again. The sending methods nest, so they share one recursive
 * mutex. The event thread does not take that mutex: it relies on atomic words, the event mutex and
 * its own reference to the display.
 */
#include "UTILS/display/connection.h"

#include <chrono>
#include <system_error>
#include <thread>

#include "UTILS/display/window_list.h"
#include "UTILS/log/report.h"

namespace tav::display {
namespace {

using namespace std::chrono_literals;

// Together with the pauses this bounds the waits: 1000 polls of 20 ms give an acknowledgement
// about 20 seconds, and 1000 of 10 ms give an event about 10.
constexpr int kMostPolls = 1000;
constexpr auto kAcknowledgementPause = 20ms;
constexpr auto kEventPause = 10ms;

/// False when the display ends, or the polls run out, before `isReady`.
template <class Condition>
bool Poll(const DisplayProcess& display, std::chrono::milliseconds pause, Condition isReady) {
    for (int polls = 0; polls < kMostPolls && !isReady() && display.IsRunning(); ++polls)
        std::this_thread::sleep_for(pause);
    return isReady();
}

}  // namespace

Connection& Connection::Instance() {
    static Connection& connection = *new Connection;  // Never destroyed: the event thread runs until the process ends.
    return connection;
}

void Connection::StartOnce() {
    // Set before the attempt, so a failed start is not repeated by later records.
    if (std::exchange(startTried_, true)) return;
    display_ = DisplayProcess::Start();
    // Has to precede the thread, which clears the flag when it ends; set afterwards, it could
    // overwrite that.
    listening_ = display_ != nullptr;
    try {
        // The thread's own shared pointer keeps the block mapped after AwaitAcknowledgement has
        // let go of display_.
        if (display_) std::thread([this, display = display_] { Listen(*display); }).detach();
    } catch (const std::system_error&) {
        display_.reset();
        listening_ = false;
    }
    if (!display_) LogAndContinue(kLogHalt);
}

void Connection::Listen(const DisplayProcess& display) {
    SharedBlock& block = display.Block();
    // A held event mutex counts as a sign of life: TakeEvent then waits in the lock until the
    // display releases it.
    const auto hasMoreToSay = [&] { return Shared(block.event.type) != MW_NO_EVENT || display.HoldsEventMutex(); };
    do {
        const EventRecord event = display.TakeEvent();
        if (event.type == MW_DISPLAY_ENDING) break;
        WindowList::Instance().Dispatch(event, event.type == MW_DOUBLE_CLICK ? display.ClipboardText() : std::string());
    } while (Poll(display, kEventPause, hasMoreToSay));
    // Lets a thread that is polling for an acknowledgement give up at once instead of using up its
    // polls.
    Shared(block.displayWindow) = 0;
    listening_ = false;
}

bool Connection::Append(uint32_t window, const Record& record) {
    if (window == 0 || record.Size() > kOperationBytes) return false;
    const auto size = static_cast<int32_t>(record.Size());
    const std::lock_guard lock(mutex_);
    StartOnce();
    // A record is never split: when it does not fit in what is left, the batch goes out first and
    // the record opens the next one.
    if (size > kOperationBytes - fillOffset_) Send();
    if (!AwaitAcknowledgement()) return false;

    SharedBlock& block = display_->Block();
    record.StoreAt(block.operations + fillOffset_, window);
    block.fillOffset = fillOffset_ += size;
    ++block.operationCount;
    return true;
}

void Connection::Send() {
    const std::lock_guard lock(mutex_);
    if (!display_ || fillOffset_ <= 0) return;
    SharedBlock& block = display_->Block();
    block.fillOffset = fillOffset_ = kBatchWithDisplay;
    // Cleared before the command is posted, or a quick acknowledgement could be overwritten. A
    // failed post sets it again, since no answer will come to end the wait.
    Shared(block.done) = false;
    if (!display_->PostDrawCommand()) Shared(block.done) = true;
}

/// True at once when no batch is with the display.
bool Connection::AwaitAcknowledgement() {
    if (!display_ || fillOffset_ != kBatchWithDisplay) return display_ != nullptr;
    SharedBlock& block = display_->Block();
    Poll(*display_, kAcknowledgementPause, [&] { return Shared(block.done) || !Shared(block.displayWindow); });
    if (!Shared(block.done) || !Shared(block.displayWindow)) {
        // Leaves display_ null for good, because StartOnce does not start a second display; later
        // calls fail quickly.
        std::exchange(display_, nullptr)->Stop();
        LogAndContinue(kLogHalt);
        return false;
    }
    display_->PassBatchMutex();
    block.fillOffset = fillOffset_ = 0;
    block.operationCount = 0;
    return true;
}

void Connection::SendAndWait() {
    const std::lock_guard lock(mutex_);
    Send();
    AwaitAcknowledgement();
}

// The lock is held from the append to the reading of the reply, so another thread's creation
// cannot replace the reply. It is zeroed first, so an unanswered creation reads as 0.
uint32_t Connection::Create(uint32_t window, const Record& record) {
    const std::lock_guard lock(mutex_);
    if (!Append(window, record)) return 0;
    display_->Block().creationReply = 0;
    SendAndWait();
    return display_ ? display_->Block().creationReply : 0;
}

}  // namespace tav::display

// A running display program, with the block and the descriptors that it shares with this process.
#pragma once

#include <sys/types.h>
#include <tav/display_protocol.hpp>

#include <atomic>
#include <memory>
#include <string>

#include "platform/descriptor.h"

namespace tav::display {

/// A word of the shared block that the other process may change at any time.
template <class Word>
std::atomic_ref<Word> Shared(Word& word) {
    return std::atomic_ref<Word>(word);
}

class DisplayProcess {
public:
    /// Null when the program is missing or does not report ready in time.
    static std::shared_ptr<DisplayProcess> Start();
    ~DisplayProcess();

    SharedBlock& Block() const { return *block_; }
    bool IsRunning() const;
    /// Ends the program, which also frees whoever waits for one of its mutexes.
    void Stop();

    /// Asks it to draw the batch. False when it is gone.
    bool PostDrawCommand() const;
    /// Returns once the display has let go of the batch.
    void PassBatchMutex() const;
    bool HoldsEventMutex() const;
    /// Waits for the event mutex and takes the event out of the block.
    EventRecord TakeEvent() const;
    std::string ClipboardText() const;

private:
    bool MapBlock();
    bool Spawn();
    bool AwaitReady() const;

    Descriptor blockFile_, semaphore_, eventMutex_, batchMutex_, clientMutex_, clipboard_, commandSocket_;
    SharedBlock* block_ = nullptr;
    pid_t process_ = 0;
};

}  // namespace tav::display

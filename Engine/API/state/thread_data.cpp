/*
 * Gives each thread its own settings through a thread_local pointer, with a pthread key holding
 * the same pointer so that its destructor runs at thread exit. Blocks start from the process-wide
 * default callbacks, and a worker can take over a snapshot of its caller's block.
 */
#include "API/state/thread_data.h"

#include <pthread.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <utility>

#include "platform/worker.h"

namespace tav {
namespace {

// Without its settings a thread cannot do anything, and there is no caller to tell.
constexpr int kExitNoThreadSlot = 101;
constexpr int kExitNoFirstBlock = 102;
constexpr int kExitNoThreadBlock = 103;

thread_local APITHREADDATA* threadBlock = nullptr;

// Clears the pointer as well, so a later call on this thread makes a new block instead of using
// freed memory.
void FreeThreadBlock(void*) { delete std::exchange(threadBlock, nullptr); }

/// The slot serves only to have the block freed at the end of its thread.
pthread_key_t ThreadSlot() {
    static const pthread_key_t slot = [] {
        pthread_key_t key;
        if (pthread_key_create(&key, FreeThreadBlock) != 0) std::_Exit(kExitNoThreadSlot);
        return key;
    }();
    return slot;
}

APITHREADDATA* EnsureThreadBlock(int exitCodeOnFailure) {
    if (threadBlock) return threadBlock;
    threadBlock = new (std::nothrow) APITHREADDATA{};
    if (!threadBlock || pthread_setspecific(ThreadSlot(), threadBlock) != 0) std::_Exit(exitCodeOnFailure);
    // The pointer is already set here, so a nested TavGetThreadData finds this block instead of
    // making another.
    TavSetThreadDefaults(threadBlock);
    return threadBlock;
}

}  // namespace

APITHREADDATA* TavGetThreadData() { return EnsureThreadBlock(kExitNoThreadBlock); }

void TavSetThreadDefaults(APITHREADDATA* data) {
    data->imageSettings = {};
    ImfInitTD(&data->imageFile);
    ImgInitTls(&data->image);
    data->callbacks = ProcessData().defaultCallbacks;
}

void AttachFirstThread() { EnsureThreadBlock(kExitNoFirstBlock); }

void DetachThread() {
    // Emptied first, or the key's destructor would run again at thread exit.
    pthread_setspecific(ThreadSlot(), nullptr);
    FreeThreadBlock(nullptr);
}

ImageSettings& ThreadImageSettings() { return TavGetThreadData()->imageSettings; }

std::function<void()> CaptureThreadSettings() {
    // The copy is taken now, on the capturing thread; the returned function overwrites the block
    // of the thread that runs it.
    return [copy = std::make_shared<APITHREADDATA>(*TavGetThreadData())] { *TavGetThreadData() = *copy; };
}

}  // namespace tav

IMFTHREADDATA* TavGetImfTD() { return &tav::TavGetThreadData()->imageFile; }
IMGTHREADDATA* TavGetImgTLS() { return &tav::TavGetThreadData()->image; }

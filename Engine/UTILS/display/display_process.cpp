/*
 * Runs the display program as a child process and shares with it a mapped block, memory files that
 * serve as mutexes, an event descriptor and a socket pair. Start goes through MapBlock, Spawn and
 * AwaitReady in that order, since the child inherits the descriptors that MapBlock opened and
 * finds their numbers in the block. The socket carries the draw commands, and its hang-up tells
 * that the program has ended. The mutexes are record locks, which belong to a process: they
 * exclude the other process, not other threads of this one.
 */
#include "UTILS/display/display_process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>

#include "platform/paths.h"

namespace tav::display {
namespace {

constexpr int kStartTimeoutMs = 20000;

// Close-on-exec keeps the file out of other programs that the host starts; Spawn lifts it for the
// display alone.
Descriptor NewMemoryFile() { return Descriptor(memfd_create("tav-display", MFD_CLOEXEC)); }

// A signal handler in the host may interrupt a blocking call, which is then made again. Other
// errors are returned to the caller.
template <class Call>
auto RetryInterrupted(Call call) {
    auto result = call();
    while (result < 0 && errno == EINTR) result = call();
    return result;
}

// Length 0 locks from the file position to whatever end the file may get, so even an empty file
// can serve as a mutex.
bool LockFile(const Descriptor& mutex, int command) {
    return RetryInterrupted([&] { return lockf(mutex.Number(), command, 0); }) == 0;
}

}  // namespace

// When a step fails, the object is dropped, and its destructor ends a program that was already
// spawned.
std::shared_ptr<DisplayProcess> DisplayProcess::Start() {
    auto display = std::make_shared<DisplayProcess>();
    return display->MapBlock() && display->Spawn() && display->AwaitReady() ? display : nullptr;
}

DisplayProcess::~DisplayProcess() {
    Stop();
    if (block_) munmap(block_, sizeof *block_);
}

void DisplayProcess::Stop() {
    // Taking the number out first makes a second Stop, such as the destructor's, do nothing.
    const pid_t process = std::exchange(process_, 0);
    // A host that reaps all children may have done so with this one, and then its number is no longer ours.
    if (process == 0 || waitpid(process, nullptr, WNOHANG) != 0) return;
    kill(process, SIGKILL);
    // Collects the exit status, without which the killed child would remain as a zombie.
    RetryInterrupted([=] { return waitpid(process, nullptr, 0); });
}

bool DisplayProcess::MapBlock() {
    for (Descriptor* file : {&blockFile_, &eventMutex_, &batchMutex_, &clientMutex_, &clipboard_}) {
        *file = NewMemoryFile();
        if (!file->IsOpen()) return false;
    }
    semaphore_ = Descriptor(eventfd(0, EFD_CLOEXEC));
    // The client mutex stays locked from here on; the kernel releases it when this process ends or
    // closes the file.
    if (!semaphore_.IsOpen() || !LockFile(clientMutex_, F_LOCK)) return false;
    // A new memory file is empty, and touching a mapping beyond its end would raise SIGBUS. The
    // added bytes read as zero, so displayWindow starts at the 0 that AwaitReady takes for not
    // ready.
    if (ftruncate(blockFile_.Number(), sizeof *block_) != 0) return false;
    void* memory = mmap(nullptr, sizeof *block_, PROT_READ | PROT_WRITE, MAP_SHARED, blockFile_.Number(), 0);
    if (memory == MAP_FAILED) return false;

    block_ = static_cast<SharedBlock*>(memory);
    block_->capacity = kOperationBytes;
    block_->semaphore = semaphore_.Number();
    block_->eventMutex = eventMutex_.Number();
    block_->batchMutex = batchMutex_.Number();
    block_->clientMutex = clientMutex_.Number();
    block_->clipboard = clipboard_.Number();
    return true;
}

/// Only ever by its full path in the home folder, and without a shell.
bool DisplayProcess::Spawn() {
    int ends[2];
    if (HomeFolder().empty() || socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
    commandSocket_ = Descriptor(ends[0]);
    // This copy closes on return, leaving the far end to the child, so that the child's exit hangs
    // up the socket.
    const Descriptor farEnd(ends[1]);
    block_->commandSocket = farEnd.Number();

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (const int inherited : {blockFile_.Number(), block_->semaphore, block_->eventMutex, block_->batchMutex,
                                block_->clientMutex, block_->clipboard, block_->commandSocket}) {
        // Duplicating a descriptor onto its own number clears close-on-exec in the child, so the
        // numbers written in the block hold there too.
        posix_spawn_file_actions_adddup2(&actions, inherited, inherited);
    }
    std::string name = kProgramName, blockNumber = std::to_string(blockFile_.Number());
    char* const arguments[] = {name.data(), blockNumber.data(), nullptr};
    if (posix_spawn(&process_, HomeFile(kProgramName).c_str(), &actions, nullptr, arguments, environ) != 0)
        process_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    return process_ != 0;
}

// Waits up to 20 seconds for the semaphore, but returns early when the socket hangs up. The socket
// asks for no events because poll reports a hang-up unasked.
bool DisplayProcess::AwaitReady() const {
    pollfd waits[] = {{semaphore_.Number(), POLLIN, 0},
                      {commandSocket_.Number(), 0, 0}};  // The socket tells of its end.
    RetryInterrupted([&] { return poll(waits, std::size(waits), kStartTimeoutMs); });
    return (waits[0].revents & POLLIN) && Shared(block_->displayWindow) != 0;
}

// Looks without waiting. A poll that itself fails counts as running; only a report on the socket
// means the end.
bool DisplayProcess::IsRunning() const {
    pollfd hangUp{commandSocket_.Number(), 0, 0};
    return poll(&hangUp, 1, 0) <= 0;
}

bool DisplayProcess::PostDrawCommand() const {
    // MSG_NOSIGNAL turns a vanished reader into an error return, where SIGPIPE could end the host.
    const auto post = [&] { return send(commandSocket_.Number(), &kDrawCommand, sizeof kDrawCommand, MSG_NOSIGNAL); };
    return RetryInterrupted(post) == sizeof kDrawCommand;
}

void DisplayProcess::PassBatchMutex() const {
    if (LockFile(batchMutex_, F_LOCK)) LockFile(batchMutex_, F_ULOCK);
}

// F_TEST fails when another process holds the lock; one held by this process would not show.
bool DisplayProcess::HoldsEventMutex() const { return !LockFile(eventMutex_, F_TEST); }

// The event is copied and its type cleared under one lock, so the display cannot put in a new
// event between the two. Without the lock the result is an empty event.
EventRecord DisplayProcess::TakeEvent() const {
    if (!LockFile(eventMutex_, F_LOCK)) return {};
    const EventRecord event = block_->event;
    Shared(block_->event.type) = 0;
    LockFile(eventMutex_, F_ULOCK);
    return event;
}

std::string DisplayProcess::ClipboardText() const {
    std::string text;
    char chunk[BUFSIZ];
    // Reading at the length gathered so far leaves alone the file position, which is shared with
    // the child. The end of the file or an error ends the loop.
    for (ssize_t count; (count = pread(clipboard_.Number(), chunk, sizeof chunk, std::ssize(text))) > 0;) {
        text.append(chunk, count);
    }
    return text;
}

}  // namespace tav::display

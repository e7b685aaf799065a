#include "platform/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace tav {
namespace {

constexpr std::chrono::milliseconds kPollInterval{2};

/// The read end of a pipe that the program's standard error goes to, which is emptied as the program runs, so that
/// the program never waits on a full pipe.
class ErrorPipe {
public:
    explicit ErrorPipe(std::string* output) : output_(output) {
        if (output_ && pipe2(ends_, O_CLOEXEC) == 0) fcntl(ends_[0], F_SETFL, O_NONBLOCK);
    }
    ErrorPipe(const ErrorPipe&) = delete;
    ErrorPipe& operator=(const ErrorPipe&) = delete;
    ~ErrorPipe() {
        CloseWriteEnd();
        if (ends_[0] >= 0) close(ends_[0]);
    }

    /// Where the program's standard error goes; -1 for the caller's.
    int WriteEnd() const { return ends_[1]; }
    void CloseWriteEnd() {
        if (ends_[1] >= 0) close(std::exchange(ends_[1], -1));
    }
    /// Takes what has come so far.
    void Drain() {
        char block[4096];
        for (ssize_t read = 0; ends_[0] >= 0 && (read = ::read(ends_[0], block, sizeof block)) > 0;) {
            output_->append(block,
                            std::min<size_t>(read, kMostErrorOutput - std::min(output_->size(), kMostErrorOutput)));
        }
    }

private:
    std::string* output_;
    int ends_[2] = {-1, -1};
};

ProgramEnd AwaitEnd(pid_t process, int timeOutMs, int* exitStatus, ErrorPipe& errors) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeOutMs);
    bool killed = false;
    int status = 0;
    while (waitpid(process, &status, WNOHANG) == 0) {
        if (!killed && timeOutMs >= 0 && Clock::now() >= deadline) killed = kill(process, SIGKILL) == 0;
        errors.Drain();
        std::this_thread::sleep_for(kPollInterval);
    }
    errors.Drain();
    if (exitStatus && !killed && WIFEXITED(status)) *exitStatus = WEXITSTATUS(status);
    // A host that reaps all children leaves no status; then the program's output has to tell.
    return !killed && status == 0 ? ProgramEnd::Succeeded : ProgramEnd::Failed;
}

}  // namespace

ProgramEnd RunProgram(const std::string& path, std::vector<std::string> arguments, int timeOutMs, int* exitStatus,
                      std::string* errorOutput) {
    if (!path.starts_with('/')) return ProgramEnd::NotStarted;
    arguments.insert(arguments.begin(), path);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);

    ErrorPipe errors(errorOutput);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (errors.WriteEnd() >= 0) posix_spawn_file_actions_adddup2(&actions, errors.WriteEnd(), STDERR_FILENO);
    // What the client has open beyond the standard streams is none of the program's business.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    pid_t process = 0;
    const int started = posix_spawn(&process, path.c_str(), &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    errors.CloseWriteEnd();
    if (started != 0) return ProgramEnd::NotStarted;
    return AwaitEnd(process, timeOutMs, exitStatus, errors);
}

}  // namespace tav

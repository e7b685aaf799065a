#include "platform/run_program.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace tav {
namespace {

constexpr std::chrono::milliseconds kPollInterval{2};

ProgramEnd AwaitEnd(pid_t process, int timeOutMs, int* exitStatus) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeOutMs);
    bool killed = false;
    int status = 0;
    while (waitpid(process, &status, WNOHANG) == 0) {
        if (!killed && timeOutMs >= 0 && Clock::now() >= deadline) killed = kill(process, SIGKILL) == 0;
        std::this_thread::sleep_for(kPollInterval);
    }
    if (exitStatus && !killed && WIFEXITED(status)) *exitStatus = WEXITSTATUS(status);
    // A host that reaps all children leaves no status; then the program's output has to tell.
    return !killed && status == 0 ? ProgramEnd::Succeeded : ProgramEnd::Failed;
}

}  // namespace

ProgramEnd RunProgram(const std::string& path, std::vector<std::string> arguments, int timeOutMs, int* exitStatus) {
    if (!path.starts_with('/')) return ProgramEnd::NotStarted;
    arguments.insert(arguments.begin(), path);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);

    pid_t process = 0;
    if (posix_spawn(&process, path.c_str(), nullptr, nullptr, pointers.data(), environ) != 0) {
        return ProgramEnd::NotStarted;
    }
    return AwaitEnd(process, timeOutMs, exitStatus);
}

}  // namespace tav

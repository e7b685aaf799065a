// The mutex that the user's processes share by a name, and the lock file that stands for it while it is held.
#include "platform/named_mutex.h"
#include "platform/transient_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

namespace tav {
namespace {

using namespace std::chrono_literals;
using test::OwnTemporaryFolder;
using test::ReadFileText;
using test::TempFolder;
using test::WriteFileText;

constexpr char kName[] = "a shared name";

/// Runs `takeTurns` in this process and in `processes` - 1 forked ones at once, and expects each to answer true.
template <typename TakeTurns>
void TakeTurnsInProcesses(int processes, const TakeTurns& takeTurns) {
    std::vector<pid_t> children;
    for (int child = 1; child < processes; ++child) {
        const pid_t pid = fork();
        if (pid == 0) _exit(takeTurns() ? 0 : 1);
        children.push_back(pid);
    }
    EXPECT_TRUE(takeTurns());
    for (const pid_t child : children) {
        int status = -1;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
}

/// Several processes, each with several threads, take turns on one name; each turn reads and rewrites a counter and
/// marks that it is inside, so that two holders at once show as a lost count or a mark that is already there. Every
/// turn also lets the lock file go, so that waiters keep finding it gone.
TEST(NamedMutex, ProcessesAndThreadsTakeTurnsAndLeaveNoLockFile) {
    constexpr int kProcesses = 6, kThreads = 2, kTurns = 300;
    const TempFolder shared;  // made before the temporary folder is its own
    const OwnTemporaryFolder temp;
    const std::string counter = shared.Write("counter", "0"), inside = shared.Path("inside");

    const auto takeTurns = [&] {
        std::atomic<bool> sound = true;
        std::vector<std::thread> threads;
        for (int thread = 0; thread < kThreads; ++thread) {
            threads.emplace_back([&, thread] {
                const std::shared_ptr<NamedMutex> mutex = NamedMutex::Open(kName);
                if (!mutex) return void(sound = false);
                for (int turn = 0; turn < kTurns; ++turn) {
                    if ((turn + thread) % 2 == 0) {
                        mutex->lock();
                    } else if (!mutex->try_lock_for(20s)) {
                        return void(sound = false);
                    }
                    const int mark = open(inside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                    if (mark < 0) sound = false;
                    close(mark);
                    if (turn % 5 == 0) mutex->lock();  // a holder may take it again
                    // A second holder may have left the counter empty: strtol takes that as 0.
                    const long count = std::strtol(ReadFileText(counter).c_str(), nullptr, 10);
                    std::this_thread::sleep_for(50us);  // a window for a second holder, were there one
                    WriteFileText(counter, std::to_string(count + 1));
                    if (turn % 5 == 0) mutex->unlock();
                    unlink(inside.c_str());
                    mutex->unlock();
                }
            });
        }
        for (std::thread& thread : threads) thread.join();
        return sound.load();
    };

    TakeTurnsInProcesses(kProcesses, takeTurns);
    EXPECT_EQ(ReadFileText(counter), std::to_string(kProcesses * kThreads * kTurns));
    EXPECT_EQ(temp.Names(), std::vector<std::string>{});
}

/// A holder that dies leaves its lock file behind, unlocked; the next holder takes it and takes it away.
TEST(NamedMutex, TheLockOfAProcessThatDiedIsTakenAndItsFileGoes) {
    const OwnTemporaryFolder temp;
    const pid_t child = fork();
    if (child == 0) {
        const std::shared_ptr<NamedMutex> mutex = NamedMutex::Open(kName);
        mutex->lock();
        _exit(0);  // holding it
    }
    waitpid(child, nullptr, 0);
    ASSERT_EQ(temp.Names().size(), 1u);
    const std::shared_ptr<NamedMutex> mutex = NamedMutex::Open(kName);
    ASSERT_TRUE(mutex->try_lock_for(0ms));
    mutex->unlock();
    EXPECT_EQ(temp.Names(), std::vector<std::string>{});
}

/// A mutex whose lock file cannot be made is held by nobody, rather than by this process alone.
TEST(NamedMutex, ALockFileThatCannotBeMadeIsRefusedAndNothingStaysHeld) {
    const OwnTemporaryFolder temp;
    const std::shared_ptr<NamedMutex> mutex = NamedMutex::Open(kName);
    ASSERT_TRUE(mutex);
    mutex->lock();
    ASSERT_EQ(temp.Names().size(), 1u);
    const std::string lockFile = temp.Path(temp.Names().front());
    mutex->unlock();
    ASSERT_EQ(mkdir(lockFile.c_str(), 0700), 0);

    EXPECT_THROW(mutex->lock(), std::system_error);
    EXPECT_FALSE(mutex->try_lock_for(0ms));
    rmdir(lockFile.c_str());
    std::thread other([&] {
        EXPECT_TRUE(mutex->try_lock_for(1s));
        mutex->unlock();
    });
    other.join();
    EXPECT_EQ(temp.Names(), std::vector<std::string>{});
}

/// Readers that share the lock and writers that hold it alone, in several processes and threads: no reader sees a
/// writer inside, no writer sees another, and the lock file goes with the last holder of either kind.
TEST(TransientLock, SharedAndExclusiveHoldersInManyProcessesKeepApart) {
    constexpr int kProcesses = 4, kThreads = 2, kTurns = 300, kWriteEvery = 3;
    const TempFolder shared;  // made before the temporary folder is its own
    const OwnTemporaryFolder temp;
    const std::string path = temp.Path("lock"), counter = shared.Write("counter", "0");
    const std::string writing = shared.Path("writing");

    const auto takeTurns = [&] {
        std::atomic<bool> sound = true;
        std::vector<std::thread> threads;
        for (int thread = 0; thread < kThreads; ++thread) {
            threads.emplace_back([&, thread] {
                for (int turn = 0; turn < kTurns; ++turn) {
                    const bool writes = (turn + thread) % kWriteEvery == 0;
                    const TransientLock lock(path, writes ? TransientLock::kExclusive : TransientLock::kShared);
                    if (!lock.IsHeld()) return void(sound = false);
                    if (!writes) {
                        if (access(writing.c_str(), F_OK) == 0) sound = false;
                        continue;
                    }
                    const int mark = open(writing.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                    if (mark < 0) sound = false;
                    close(mark);
                    const long count = std::strtol(ReadFileText(counter).c_str(), nullptr, 10);
                    std::this_thread::sleep_for(50us);
                    WriteFileText(counter, std::to_string(count + 1));
                    unlink(writing.c_str());
                }
            });
        }
        for (std::thread& thread : threads) thread.join();
        return sound.load();
    };

    TakeTurnsInProcesses(kProcesses, takeTurns);
    EXPECT_EQ(ReadFileText(counter), std::to_string(kProcesses * kThreads * kTurns / kWriteEvery));
    EXPECT_EQ(temp.Names(), std::vector<std::string>{});
}

/// A child forked while the lock was held has the same lock. Once the parent has let go and another holds the name anew,
/// the child's letting go of the old file leaves the newer holder's file where it is, so that a third process waits.
TEST(TransientLock, AForkedCopyLetsGoWithoutTakingANewerHoldersFile) {
    const OwnTemporaryFolder temp;
    const std::string path = temp.Path("lock");
    TransientLock first(path, TransientLock::kExclusive);
    ASSERT_TRUE(first.IsHeld());
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    const pid_t child = fork();
    if (child == 0) {
        char byte = 0;
        _exit(read(go[0], &byte, 1) == 1 ? (first.Release(), 0) : 1);
    }
    first.Release();
    const TransientLock second(path, TransientLock::kExclusive);
    ASSERT_TRUE(second.IsHeld());
    ASSERT_EQ(write(go[1], "x", 1), 1);
    int status = -1;
    waitpid(child, &status, 0);
    EXPECT_EQ(status, 0);
    close(go[0]);
    close(go[1]);

    EXPECT_EQ(temp.Names(), std::vector<std::string>{"lock"});
    const TransientLock third(path, TransientLock::kExclusive, TransientLock::Clock::now() + 50ms);
    EXPECT_FALSE(third.IsHeld());
}

}  // namespace
}  // namespace tav

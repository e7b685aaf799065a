// A terminal put under a name of a compound file never becomes the process's own: a process that has none, as a service
// has, takes the first terminal that it opens without saying otherwise, and with it the signals of that terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/compound/failure.h"
#include "platform/compound/store.h"

namespace tav::compound {
namespace {

/// Runs `open` on the name of a terminal in a child that leads a session of its own, which has no terminal; whether
/// the child had one afterwards.
template <class Open>
bool TakesTerminal(const Open& open) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    EXPECT_GE(master, 0);
    EXPECT_EQ(grantpt(master), 0);
    EXPECT_EQ(unlockpt(master), 0);
    const std::string terminal = ptsname(master);
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        open(terminal);
        _exit(::open("/dev/tty", O_RDONLY | O_NOCTTY) >= 0 ? 1 : 0);
    }
    int status = -1;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    close(master);
    EXPECT_TRUE(WIFEXITED(status));
    return WEXITSTATUS(status) == 1;
}

TEST(TerminalNames, NeverBecomeTheProcesssTerminal) {
    EXPECT_FALSE(TakesTerminal([](const std::string& name) { Storage::IsCompoundFile(name); })) << "the probe";
    EXPECT_FALSE(TakesTerminal([](const std::string& name) { FailureOf([&] { Storage::OpenRoot(name, Mode{}); }); }))
        << "the open";
}

}  // namespace
}  // namespace tav::compound

// Files may grow to a size in its scope, as on a medium that is nearly full.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace tav::test {

class FullMedium {
public:
    explicit FullMedium(rlim_t room) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        const rlimit limit{room, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    FullMedium(const FullMedium&) = delete;
    FullMedium& operator=(const FullMedium&) = delete;
    ~FullMedium() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, signalAction_);
    }

private:
    rlimit saved_{};
    // A write beyond the limit then fails, rather than ending the process.
    const sighandler_t signalAction_ = std::signal(SIGXFSZ, SIG_IGN);
};

}  // namespace tav::test

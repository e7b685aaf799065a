#include "platform/fault_guard.h"

#include <cxxabi.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>

#include <cerrno>
#include <cstdint>
#include <mutex>
#include <new>
#include <system_error>
#include <tav/diagnostics.h>
#include <tav/thresholds.hpp>

#include "platform/fault_report.h"
#include "platform/scope_exit.h"
#include "platform/stop.h"

namespace tav {
namespace {

constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP};
constexpr size_t kAlternateStackSize = 256 * 1024;  // room for the trace and the unwinder

INT_THRESHOLD _JIT("_JIT", 0, nullptr, "bool");

struct sigaction hostActions[NSIG];

/// Not null on a thread inside a guard. The handler reads it on any thread, where the first use of a thread_local
/// would allocate.
pthread_key_t insideGuard;
bool hasHandlers = false;

/// The stack on which the handler runs, since the fault may be that the thread's own is exhausted.
class AlternateStack {
public:
    AlternateStack() {
        stack_t current;
        if (sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE)) return;  // the host's stays
        memory_ = mmap(nullptr, kAlternateStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory_ == MAP_FAILED) return;
        const stack_t ours{.ss_sp = memory_, .ss_flags = 0, .ss_size = kAlternateStackSize};
        sigaltstack(&ours, nullptr);
    }

    ~AlternateStack() {
        if (memory_ == MAP_FAILED) return;
        stack_t current;
        const stack_t none{.ss_sp = nullptr, .ss_flags = SS_DISABLE, .ss_size = 0};
        if (sigaltstack(nullptr, &current) == 0 && current.ss_sp == memory_ && sigaltstack(&none, nullptr) != 0) return;
        munmap(memory_, kAlternateStackSize);
    }

private:
    void* memory_ = MAP_FAILED;
};

bool WasSentByProcess(const siginfo_t& info) { return info.si_code <= 0; }

void PassToHost(int signalNumber, siginfo_t* info, void* context) {
    const struct sigaction& host = hostActions[signalNumber];
    if (host.sa_handler == SIG_IGN && WasSentByProcess(*info)) return;
    if (host.sa_handler == SIG_DFL || host.sa_handler == SIG_IGN) {
        signal(signalNumber, SIG_DFL);
        raise(signalNumber);
    } else if (host.sa_flags & SA_SIGINFO) {
        host.sa_sigaction(signalNumber, info, context);
    } else {
        host.sa_handler(signalNumber);
    }
}

/// An access to an unmapped address while the last call of the guarded work that failed had failed for want of
/// memory: code, such as that of a package that a module uses, that went through the null pointer of an allocation that
/// it did not check. The guard clears errno as it enters, so that a failure long before, which its caller handled, does
/// not make a fault of another cause look like one of memory.
struct FaultAfterFailedAllocation {
    uint32_t code;
};

bool FollowsFailedAllocation(int signalNumber, const siginfo_t& info) {
    return errno == ENOMEM && signalNumber == SIGSEGV && info.si_code == SEGV_MAPERR;
}

void TranslateSignal(int signalNumber, siginfo_t* info, void* context) {
    const bool afterFailedAllocation = FollowsFailedAllocation(signalNumber, *info);
    const bool isOurs = pthread_getspecific(insideGuard) && !WasSentByProcess(*info);
    if (!isOurs || IsJitDebugging()) return PassToHost(signalNumber, info, context);
    const auto& state = *static_cast<const ucontext_t*>(context);
    const uint32_t code = ExceptionCodeOf(*info, state);
    log_exception(code, state, "JIT");
    if (afterFailedAllocation) throw FaultAfterFailedAllocation{code};
    throw code;
}

void InstallHandlers() {
    hasHandlers = pthread_key_create(&insideGuard, nullptr) == 0;
    if (!hasHandlers) return;
    struct sigaction action {};
    action.sa_sigaction = TranslateSignal;
    // The handler is left by a throw, so nothing would unblock the signal again.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    for (const int signalNumber : kFaultSignals) sigaction(signalNumber, &action, &hostActions[signalNumber]);
}

/// Whether the last guard of this thread that caught something caught a failed allocation.
thread_local bool caughtWantOfMemory = false;

}  // namespace

void api_set_se_translator() {
    static std::once_flag installed;
    std::call_once(installed, InstallHandlers);
    thread_local const AlternateStack stack;
}

bool IsJitDebugging() { return _JIT != 0; }

// The unwinding of a cancelled thread has no object for its handler's reference.
__attribute__((no_sanitize("null"))) bool CallGuarded(void (*work)(const void* context), const void* context) {
    api_set_se_translator();
    errno = 0;  // what failed before the work, such as the mapping of the alternate stack, is none of its faults
    const bool isOutermost = hasHandlers && !pthread_getspecific(insideGuard);
    if (isOutermost) pthread_setspecific(insideGuard, &isOutermost);
    const ScopeExit leave([&] {
        if (isOutermost) pthread_setspecific(insideGuard, nullptr);
    });
    try {
        work(context);
        return true;
    } catch (const abi::__forced_unwind&) {
        throw;
    } catch (const WorkStopped&) {
        throw;
    } catch (const std::bad_alloc&) {
        caughtWantOfMemory = true;
        return false;
    } catch (const FaultAfterFailedAllocation&) {
        caughtWantOfMemory = true;
        return false;
    } catch (const std::system_error& error) {
        // A thread that cannot be started for want of memory for its stack gives EAGAIN.
        caughtWantOfMemory = error.code() == std::errc::not_enough_memory ||
                             error.code() == std::errc::resource_unavailable_try_again;
        return false;
    } catch (...) {
        caughtWantOfMemory = false;
        return false;
    }
}

tagTAVERR FaultResult() { return caughtWantOfMemory ? TAV_ERR_MEMORY : TAV_ERR_EXCEPTION; }

}  // namespace tav

tagTAVERR TavDiagRunGuarded(void (*work)(void* context), void* context) {
    return tav::Guarded(
        [&] {
            work(context);
            return TAV_OK;
        },
        tav::FaultResult);
}

#include "platform/fault_guard.h"

#include <cxxabi.h>
#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>

#include <cstdint>
#include <mutex>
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

// The handler reads this on any thread, where a first use must not allocate.
__attribute__((tls_model("initial-exec"))) thread_local int guardDepth = 0;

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

void TranslateSignal(int signalNumber, siginfo_t* info, void* context) {
    if (guardDepth == 0 || WasSentByProcess(*info) || IsJitDebugging()) return PassToHost(signalNumber, info, context);
    const auto& state = *static_cast<const ucontext_t*>(context);
    const uint32_t code = ExceptionCodeOf(*info, state);
    log_exception(code, state, "JIT");
    throw code;
}

void InstallHandlers() {
    struct sigaction action {};
    action.sa_sigaction = TranslateSignal;
    // The handler is left by a throw, so nothing would unblock the signal again.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    for (const int signalNumber : kFaultSignals) sigaction(signalNumber, &action, &hostActions[signalNumber]);
}

}  // namespace

void api_set_se_translator() {
    static std::once_flag installed;
    std::call_once(installed, InstallHandlers);
    thread_local const AlternateStack stack;
}

bool IsJitDebugging() { return _JIT != 0; }

bool CallGuarded(void (*work)(const void* context), const void* context) {
    api_set_se_translator();
    ++guardDepth;
    const ScopeExit leave([] { --guardDepth; });
    try {
        work(context);
        return true;
    } catch (const abi::__forced_unwind&) {
        throw;
    } catch (const WorkStopped&) {
        throw;
    } catch (...) {
        return false;
    }
}

}  // namespace tav

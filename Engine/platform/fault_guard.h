// Keeps a fault in engine work from bringing the client down.
//
// Inside a guard, a hardware fault is traced and thrown as its 32-bit exception code, and the guard catches whatever is
// thrown. Signals on other threads, and outside a guard, go to the handler that the host had installed. This is the
// last resort, never a replacement for a check: a fault inside a destructor or a noexcept function still ends the
// process.
#pragma once

#include <tav/errors.h>

#include <type_traits>

namespace tav {

/// Installs the process's signal handlers, and this thread's alternate stack, unless that is done. Guards call it.
void api_set_se_translator();

/// The tunable "JIT": faults are left to a debugger, and the recognition worker has no time-out.
bool IsJitDebugging();

/// Calls `work` with `context`, and tells whether it came back without an exception.
bool CallGuarded(void (*work)(const void* context), const void* context);

/// What the last guard of this thread that caught something answers for it: TAV_ERR_MEMORY where an allocation failed
/// (std::bad_alloc), the system had no memory for a thread, or an access to an unmapped address came after a call of
/// the guarded work had failed for want of memory; TAV_ERR_EXCEPTION for any other exception or a hardware fault.
tagTAVERR FaultResult();

/// Runs `work` in a guard, and tells whether it came back without an exception or a hardware fault. Only WorkStopped
/// and the cancellation of the thread pass through.
template <class Work>
bool RunsWithoutFault(const Work& work) {
    return CallGuarded([](const void* context) { (*static_cast<const Work*>(context))(); }, &work);
}

/// The result of `work` run in a guard, or after a fault that of `onFault`.
template <class Work, class OnFault>
std::invoke_result_t<Work> Guarded(const Work& work, const OnFault& onFault) {
    std::invoke_result_t<Work> result{};
    return RunsWithoutFault([&] { result = work(); }) ? result : onFault();
}

}  // namespace tav

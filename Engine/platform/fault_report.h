// Names a hardware fault and writes it to the trace.
#pragma once

#include <signal.h>
#include <ucontext.h>

#include <cstdint>

namespace tav {

/// The exception code that stands for a fault signal.
uint32_t ExceptionCodeOf(const siginfo_t& signal, const ucontext_t& state);

/// Traces the name of the exception and the registers, in five lines.
void log_exception(uint32_t code, const ucontext_t& state, const char* label);

}  // namespace tav

/*
 * Turns a fault signal into a 32-bit exception code and prints that code's name with the
 * registers. One table serves both ways: ExceptionCodeOf searches it by signal and cause, and
 * log_exception searches it by code for the name. A stack overflow arrives as an ordinary SIGSEGV,
 * so it is told apart by address before the table is searched.
 */
#include "platform/fault_report.h"

#include <cstdlib>

#include "platform/trace.h"

namespace tav {
namespace {

constexpr uint32_t kStackOverflow = 0xC00000FD;
constexpr int kNoSignal = 0;
constexpr int kAnyCause = 0;

/// A bad access this close to the stack pointer has run off the end of the stack.
constexpr int64_t kStackReach = 64 * 1024;

struct ExceptionKind {
    uint32_t code;
    const char* name;
    // A row that keeps this default is there for its name alone, found by code.
    int signal = kNoSignal;
    int cause = kAnyCause;
};

// The first row that fits a signal counts.
constexpr ExceptionKind kExceptionKinds[] = {
    {0x80000001, "Guard page"},
    {0x80000002, "Datatype misalignment", SIGBUS, BUS_ADRALN},
    {0x80000004, "Single step", SIGTRAP, TRAP_TRACE},
    {0x80000003, "Breakpoint", SIGTRAP},
    {0xC0000005, "Access violation", SIGSEGV},
    {0xC0000006, "In page error", SIGBUS},
    {0xC0000008, "Invalid handle"},
    {0xC0000096, "Priv instruction", SIGILL, ILL_PRVOPC},
    {0xC000001D, "Illegal instruction", SIGILL},
    {0xC0000025, "Noncontinuable exception"},
    {0xC0000026, "Invalid disposition"},
    {0xC000008C, "Array bounds exceeded", SIGFPE, FPE_FLTSUB},
    {0xC000008D, "Float denormal operand"},
    {0xC000008E, "Float divide by zero", SIGFPE, FPE_FLTDIV},
    {0xC000008F, "Float inexact result", SIGFPE, FPE_FLTRES},
    {0xC0000090, "Float invalid operation", SIGFPE, FPE_FLTINV},
    {0xC0000091, "Float overflow", SIGFPE, FPE_FLTOVF},
    {0xC0000092, "Float stack check"},
    {0xC0000093, "Float underflow", SIGFPE, FPE_FLTUND},
    {0xC0000094, "Int divide by zero", SIGFPE, FPE_INTDIV},
    {0xC0000095, "Int overflow", SIGFPE, FPE_INTOVF},
    {kStackOverflow, "Stack overflow"},
};

const char* ExceptionName(uint32_t code) {
    for (const ExceptionKind& kind : kExceptionKinds) {
        if (kind.code == code) return kind.name;
    }
    return "Unknown";
}

bool IsStackOverflow(const siginfo_t& signal, const ucontext_t& state) {
    // The unsigned difference may wrap, and the cast makes it a signed distance: address 0x7000
    // with RSP 0x8000 gives -0x1000, whose size 4096 is within reach.
    const uint64_t distance = reinterpret_cast<uintptr_t>(signal.si_addr) - state.uc_mcontext.gregs[REG_RSP];
    return signal.si_signo == SIGSEGV && std::abs(static_cast<int64_t>(distance)) < kStackReach;
}

/// The places of the selectors in the context's segment word. DS and ES are always 0 in 64-bit code.
enum Selector { kCs, kGs, kFs, kSs };

}  // namespace

uint32_t ExceptionCodeOf(const siginfo_t& signal, const ucontext_t& state) {
    if (IsStackOverflow(signal, state)) return kStackOverflow;
    for (const ExceptionKind& kind : kExceptionKinds) {
        // A row with a cause must stand before the general row of its signal: SIGTRAP with
        // TRAP_TRACE gives 0x80000004, and with another cause falls through to 0x80000003.
        if (kind.signal == signal.si_signo && (kind.cause == kAnyCause || kind.cause == signal.si_code)) {
            return kind.code;
        }
    }
    // Reached, for example, by a SIGFPE whose cause has no row; ExceptionName calls this code
    // "Unknown".
    return 0;
}

void log_exception(uint32_t code, const ucontext_t& state, const char* label) {
    const auto value = [&](int index) { return static_cast<uint64_t>(state.uc_mcontext.gregs[index]); };
    // Four 16-bit selectors share one word, and the cast drops those above the wanted one:
    // 0x002B000000000033 gives CS 0x33 and, shifted by 48, SS 0x2B.
    const auto selector = [&](Selector place) { return static_cast<uint16_t>(value(REG_CSGSFS) >> (16 * place)); };
    Trace("%s: \"%s\" exception at EIP = %08lX\n", label, ExceptionName(code), value(REG_RIP));
    Trace("EAX = %08lX EBX = %08lX ECX = %08lX EDX = %08lX\n", value(REG_RAX), value(REG_RBX), value(REG_RCX),
          value(REG_RDX));
    Trace("ESI = %08lX EDI = %08lX EBP = %08lX\n", value(REG_RSI), value(REG_RDI), value(REG_RBP));
    Trace("ESP = %08lX EFL = %08lX\n", value(REG_RSP), value(REG_EFL));
    Trace("CS = %04X SS = %04X DS = %04X ES = %04X FS = %04X GS = %04X\n", selector(kCs), selector(kSs), 0, 0,
          selector(kFs), selector(kGs));
}

}  // namespace tav

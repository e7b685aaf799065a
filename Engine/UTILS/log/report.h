// A message and its action on `global_log` in one call, with the caller's source line.
#pragma once

#include <tav/log.hpp>

namespace tav {

enum LogCode {
    kLogFailure = -1,
    kLogMisuse = 0,
    kLogHalt = 1,
    kLogListMemory = 900,
    kLogListMisuse = 901,
    kLogNoMemory = 999,
};

struct LogSite {
    LogSite(LogCode code, int line = __builtin_LINE()) : code(code), line(line) {}
    LogCode code;
    int line;
};

/// Logs the message and throws it.
[[noreturn]] void LogFatal(LogSite site, const char* format, ...) __attribute__((format(printf, 2, 3)));

/// Logs the message, or an entry without one, and returns the code.
int LogAndContinue(LogSite site, const char* format, ...) __attribute__((format(printf, 2, 3)));
int LogAndContinue(LogSite site);

}  // namespace tav

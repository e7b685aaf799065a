/*
 * Formats the log lines of registered modules and hands them to one replaceable sink. A line is
 * dropped if there is no sink or its module was never registered.
 */
#include <tav/diagnostics.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

constexpr int kModuleCount = 64;
constexpr int kLineSize = 1024;

struct LogModule {
    bool registered;
    char name[32];
};

std::recursive_mutex logMutex;  // A sink may log in its turn.
LogModule modules[kModuleCount];
std::atomic<TAV_LOG_SINK> currentSink;

bool IsModuleNumber(int module) { return module >= 0 && module < kModuleCount; }

}  // namespace

void TavDiagSetLogSink(TAV_LOG_SINK sink) { currentSink = sink; }

int TavDiagCreateLogModule(int module, const char* name) {
    if (!IsModuleNumber(module) || !name) return 0;
    const std::lock_guard lock(logMutex);
    LogModule& entry = modules[module];
    // The first name stays; later calls succeed without changing it. Names are cut to 31
    // characters.
    if (!entry.registered) std::snprintf(entry.name, sizeof entry.name, "%s", name);
    entry.registered = true;
    return 1;
}

void TavDiagLog(int module, const char* sourceFile, int sourceLine, const char* format, ...) {
    const TAV_LOG_SINK sink = currentSink;
    if (!sink || !format || !IsModuleNumber(module)) return;

    char text[kLineSize];
    va_list arguments;
    va_start(arguments, format);
    // Longer lines are cut to 1023 characters.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);

    // Held during the sink's call, so lines from different threads reach it one at a time.
    const std::lock_guard lock(logMutex);
    if (modules[module].registered) sink(modules[module].name, sourceFile, sourceLine, text);
}

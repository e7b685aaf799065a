#include <tav/log.hpp>

#include <fcntl.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string_view>
#include <utility>

#include "UTILS/log/report.h"
#include "platform/classic_locale.h"
#include "platform/diagnostics/notices.h"
#include "platform/file.h"

namespace {

constexpr int kPieceSize = 1024;

// Recursive, because the callback may log in its turn.
constinit std::recursive_mutex logMutex;

struct Piece {
    Piece(const char* format, va_list arguments) {
        const tav::ClassicLocale classic;
        if (std::vsnprintf(text, sizeof text, format, arguments) < 0) text[0] = '\0';
    }
    char text[kPieceSize];
};

int Report(tav::LogSite site, LOG_ACTION action, const Piece& message) {
    const std::lock_guard lock(logMutex);
    global_log.logger("%s", message.text);
    return global_log.log_action(site.code, action, nullptr, site.line);
}

}  // namespace

// Tunables log while static objects are still being constructed.
constinit LOG_CONTROL global_log;
int LOG_CONTROL::total_logs = 0;

LOG_CONTROL::~LOG_CONTROL() { set_file(nullptr); }

void LOG_CONTROL::set_file(const char* fileName) {
    const std::lock_guard lock(logMutex);
    std::free(std::exchange(fileName_, fileName && *fileName ? strdup(fileName) : nullptr));
}

void LOG_CONTROL::clear_log() {
    const std::lock_guard lock(logMutex);
    if (fileName_) std::remove(fileName_);
}

void LOG_CONTROL::logger(const char* format, ...) {
    if (!format) return;
    va_list arguments;
    va_start(arguments, format);
    const Piece piece(format, arguments);  // Formatted apart: an argument may be the message last thrown.
    va_end(arguments);

    const std::lock_guard lock(logMutex);
    int length = std::min(pendingLength_, kLongestMessage);
    length += static_cast<int>(std::string_view(piece.text).copy(buffer_ + length, kLongestMessage - length));
    const char last = length > 0 ? buffer_[length - 1] : '\0';
    if (last == '\r') {
        --length;
    } else if (last != '\n') {
        buffer_[length++] = '\n';
    }
    buffer_[length] = '\0';
    pendingLength_ = length;
}

int LOG_CONTROL::log_action(int code, LOG_ACTION action, const char* source, int line) {
    const std::lock_guard lock(logMutex);
    ++total_logs;

    const std::string_view pending(buffer_, pendingLength_);
    const size_t lastNewline = pending.rfind('\n');
    const int completeLength = lastNewline == std::string_view::npos ? 0 : static_cast<int>(lastNewline) + 1;
    AppendEntryToFile(code, source, line, completeLength);

    // The buffer is settled before the callback runs, since that may log too.
    char message[sizeof buffer_] = {};
    pending.copy(message, lastNewline);
    if (pendingLength_ > 0) {
        pendingLength_ -= completeLength;
        std::memmove(buffer_, buffer_ + completeLength, pendingLength_ + 1);
    }

    ShowMessageBox(action, message);
    if (callback_) callback_(code, action, message);
    if (action > LOG_FATAL) return code;

    std::memcpy(buffer_, message, sizeof buffer_);
    pendingLength_ = 0;
    throw static_cast<char*>(buffer_);
}

void LOG_CONTROL::AppendEntryToFile(int code, const char* source, int line, int messageLength) const {
    std::FILE* file = tav::OpenStreamWithoutWaiting(fileName_, O_WRONLY | O_CREAT | O_APPEND, "a");
    if (!file) return;

    const tav::ClassicLocale classic;
    const double seconds = static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    const std::time_t now = std::time(nullptr);
    char date[26] = "\n";
    ctime_r(&now, date);
    if (source) {
        std::fprintf(file, "%d:code %d:%s line %d, time=%g @ %s", total_logs, code, source, line, seconds, date);
    } else {
        std::fprintf(file, "%d:code %d:Line %d, time=%g @ %s", total_logs, code, line, seconds, date);
    }
    std::fwrite(buffer_, 1, messageLength, file);
    std::fclose(file);
}

void LOG_CONTROL::ShowMessageBox(LOG_ACTION action, const char* message) const {
    if (mode_ != LOG_FATAL && mode_ != LOG_WARNING) return;
    if (action == LOG_FATAL) tav::ShowNotice(TAV_NOTICE_ERROR, "Error", message);
    if (action == LOG_WARNING && *message) tav::ShowNotice(TAV_NOTICE_WARNING, "Error", message);
}

void tav::LogFatal(LogSite site, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const Piece message(format, arguments);
    va_end(arguments);
    Report(site, LOG_FATAL, message);
    __builtin_unreachable();
}

int tav::LogAndContinue(LogSite site, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const Piece message(format, arguments);
    va_end(arguments);
    return Report(site, LOG_RECORD, message);
}

int tav::LogAndContinue(LogSite site) { return global_log.log_action(site.code, LOG_RECORD, nullptr, site.line); }

void i_halt(int number) { tav::LogFatal(tav::kLogHalt, "i_halt(%d)\n", number); }
void s_halt(int number, const char* text) { tav::LogFatal(tav::kLogHalt, "s_halt(%d) %s\n", number, text ? text : ""); }
int lowmem_reset() { tav::LogFatal(tav::kLogHalt, "Low mem reset!\n"); }
int signalapp_lowmem() { i_halt(tav::kLogNoMemory); }

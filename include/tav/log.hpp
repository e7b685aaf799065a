// The base library's error channel. Format a message into `global_log` with `logger`, then call `log_action`.
#pragma once

#include <tav/export.h>

/// What an action does besides writing the entry and calling the callback. As the log's mode, LOG_FATAL and
/// LOG_WARNING allow message boxes and the higher values do not.
enum LOG_ACTION : int {
    LOG_SILENT_FATAL = -1,  ///< Throws the message as a `char*`.
    LOG_FATAL = 0,          ///< Shows an error box, then throws the message as a `char*`.
    LOG_WARNING = 1,        ///< Shows a warning box unless the message is empty.
    LOG_RECORD = 2,
    LOG_QUIET = 3,
};

class TAV_API LOG_CONTROL {
public:
    using Callback = void (*)(int code, LOG_ACTION action, const char* message);

    constexpr LOG_CONTROL() = default;
    ~LOG_CONTROL();
    LOG_CONTROL(const LOG_CONTROL&) = delete;
    LOG_CONTROL& operator=(const LOG_CONTROL&) = delete;

    /// The file to which entries are appended; null or empty for none.
    void set_file(const char* fileName);
    /// Deletes the log file.
    void clear_log();
    void set_mode(LOG_ACTION mode) { mode_ = mode; }
    LOG_ACTION get_mode() const { return mode_; }
    void set_callback(Callback callback) { callback_ = callback; }
    const char* get_msg() const { return buffer_; }

    /// Appends a line to the message, which is cut at 1022 characters. A piece that ends in a carriage return is
    /// continued by the next call.
    void logger(const char* format, ...) __attribute__((format(printf, 2, 3)));
    /// Acts on the complete lines of the message and returns `code`. `source` may be null. A thrown message stays valid
    /// until the next `logger` call.
    int log_action(int code, LOG_ACTION action, const char* source, int line);

    /// The number of actions called in the process.
    static int total_logs;

private:
    static constexpr int kLongestMessage = 1022;

    void AppendEntryToFile(int code, const char* source, int line, int messageLength) const;
    void ShowMessageBox(LOG_ACTION action, const char* message) const;

    LOG_ACTION mode_ = LOG_QUIET;
    int pendingLength_ = 0;
    char* fileName_ = nullptr;
    char buffer_[kLongestMessage + 2] = {};
    Callback callback_ = nullptr;
};

extern "C" {

TAV_API extern LOG_CONTROL global_log;

// These halt: they log a fatal message, which is thrown.
[[noreturn]] TAV_API void i_halt(int number);
[[noreturn]] TAV_API void s_halt(int number, const char* text);
[[noreturn]] TAV_API int lowmem_reset();
[[noreturn]] TAV_API int signalapp_lowmem();
}

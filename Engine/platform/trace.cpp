/*
 * Formats trace calls into lines and appends them to up to two files in the home folder, which
 * must exist already. The calls check a shared flag, then go through one writer whose mutex guards
 * the paths, the tag and the indentation. The first line written settles the paths and clears the
 * flag for good if neither file opens, so the second file's name has to be proposed before it.
 */
#include "platform/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <tav/file_manager_module.hpp>

#include "platform/diagnostics/notices.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace tav {
namespace {

constexpr char kFirstFileName[] = "TAVAPI.!";
constexpr char kSecondFileName[] = "TAVAPI2.!";
constexpr std::string_view kBanner = "\n********* Session starts: *********\n\n";
constexpr int kLineSize = 512;
constexpr int kIndentStep = 2;
constexpr int kMaxColumn = 256;  // leaves half the line for the text, however many entries went unmatched
constexpr size_t kTagNameLength = 6;

// Starts true so that the first call gets as far as LookForFiles, which stores the real answer.
constinit std::atomic<bool> tracing{true};

/// A debugger that attaches sees every text that went into a file, as often as it went in.
void ShowInDebugger(std::string_view text, int times) {
    const std::string terminated(text);
    for (int i = 0; i < times; ++i) ShowNotice(TAV_NOTICE_DEBUG, "", terminated.c_str());
}

/// Opens the file for this one text, so that the trace survives a crash and the file may be emptied at any time.
bool AppendToExistingFile(const std::string& path, std::string_view text) {
    // Without O_CREAT a missing file fails here. Only the opening decides the result: a short or
    // failed write still counts as taken.
    const int file = OpenWithoutWaiting(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (file < 0) return false;
    [[maybe_unused]] const ssize_t written = write(file, text.data(), text.size());
    close(file);
    return true;
}

class TraceWriter {
public:
    /// Never destroyed: workers and exit handlers may still trace.
    static TraceWriter& Instance() {
        static TraceWriter& writer = *new TraceWriter;
        return writer;
    }

    void SetTag(std::string_view name) {
        const std::lock_guard lock(mutex_);
        tag_ = name;
        // Cuts or pads to six characters, so that the texts line up: "net" becomes "net   :".
        tag_.resize(kTagNameLength, ' ');
        tag_ += ':';
    }

    void ProposeSecondFile(std::string_view name) {
        const std::lock_guard lock(mutex_);
        proposedName_ = name;
    }

    void Write(TraceLevel level, const char* format, va_list arguments) {
        const bool isDetail = level >= kTraceDetailEnter;
        const int layout = isDetail ? level - kTraceDetailEnter : level;

        const std::lock_guard lock(mutex_);
        if (firstPath_.empty()) LookForFiles();
        // Steps back before the line is written, while an entry steps in after it, so that both
        // stand in one column: enter at 0, lines between at 2, leave at 0. Unmatched leaves stop
        // at 0.
        if (layout == kTraceLeave) indentation_ = std::max(indentation_ - kIndentStep, 0);

        char line[kLineSize];
        const int column = layout == kTraceFlushLeft ? 0 : std::min(indentation_, kMaxColumn);
        // A column of at most 256 and a tag of 7 characters bring start to 263 at most, which
        // leaves 249 bytes: 248 characters and the terminator. Longer text is cut, its line feed
        // included.
        const int start = std::snprintf(line, sizeof line, "%*s%s", column, "", tag_.c_str());
        std::vsnprintf(line + start, sizeof line - start, format, arguments);

        const bool inFirst = !isDetail && AppendToExistingFile(firstPath_, line);
        const bool inSecond = AppendToExistingFile(secondPath_, line);
        if ((inFirst || inSecond) && layout == kTraceEnter) indentation_ += kIndentStep;
        ShowInDebugger(line, int{inFirst} + int{inSecond});
    }

private:
    void LookForFiles() {
        firstPath_ = HomeFile(kFirstFileName);
        secondPath_ = HomeFile(proposedName_);
        // The proposed file is taken only if it can be read and written now; otherwise the fixed
        // name stands, whether or not that file exists.
        if (proposedName_.empty() || access(secondPath_.c_str(), R_OK | W_OK) != 0) {
            secondPath_ = HomeFile(kSecondFileName);
        }
        const bool hasFirst = AppendToExistingFile(firstPath_, kBanner);
        const bool hasSecond = AppendToExistingFile(secondPath_, kBanner);
        ShowInDebugger(kBanner, int{hasSecond});
        tracing = hasFirst || hasSecond;
    }

    std::recursive_mutex mutex_;  // a fault while formatting is traced from within
    std::string firstPath_;
    std::string secondPath_;
    std::string proposedName_;
    std::string tag_;
    int indentation_ = 0;
};

/// Callers may trace between a failed system call and their look at its error number.
void WriteLine(TraceLevel level, const char* format, va_list arguments) {
    const int errorNumber = errno;
    TraceWriter::Instance().Write(level, format, arguments);
    errno = errorNumber;
}

template <class... Values>
const char* FormatArgument(const char* format, Values... values) {
    if (!IsTracing()) return "";
    // One buffer per thread for each set of value types: a result lasts until the next call with
    // the same types, while a hex value and a size can share a line.
    thread_local char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

}  // namespace

// Relaxed order is enough, since the flag publishes no other data: the paths are read under the
// mutex.
bool IsTracing() { return tracing.load(std::memory_order_relaxed); }

void api_trace(TraceLevel level, const char* format, ...) {
    if (!IsTracing()) return;
    va_list arguments;
    va_start(arguments, format);
    WriteLine(level, format, arguments);
    va_end(arguments);
}

void Trace(const char* format, ...) {
    if (!IsTracing()) return;
    va_list arguments;
    va_start(arguments, format);
    WriteLine(kTraceLine, format, arguments);
    va_end(arguments);
}

void TraceDetail(const char* format, ...) {
    if (!IsTracing()) return;
    va_list arguments;
    va_start(arguments, format);
    WriteLine(kTraceDetail, format, arguments);
    va_end(arguments);
}

tagTAVERR api_trace_return(tagTAVERR code) {
    // The code comes back unchanged, so a caller can trace and return in one statement.
    Trace("return %d\n", code);
    return code;
}

void api_trace_set_tag(const char* name) { TraceWriter::Instance().SetTag(TextOrEmpty(name)); }

void api_trace_set_module_file(const char* name) { TraceWriter::Instance().ProposeSecondFile(TextOrEmpty(name)); }

tagTAVERR api_trace_home(char* buffer, int size) {
    if (!buffer) return TAV_ERR_ARGUMENT;
    // A folder name too long for the buffer is cut, and the answer is still TAV_OK.
    CopyTerminated(buffer, size, HomeFolder());
    return TAV_OK;
}

const char* api_trace_hex(const int* value) { return value ? FormatArgument("%x", *value) : api_trace_str(nullptr); }

const char* api_trace_rect(const RECT* rect) {
    if (!rect) return api_trace_str(nullptr);
    return FormatArgument("left: %d, top: %d, right: %d, bottom: %d", rect->left, rect->top, rect->right, rect->bottom);
}

const char* api_trace_size(const SIZE* size) {
    return size ? FormatArgument("cx: %d, cy: %d", size->cx, size->cy) : api_trace_str(nullptr);
}

}  // namespace tav

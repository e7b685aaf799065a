/*
 * Shows a running count in a small text window, which is opened only when the log mode is
 * LOG_FATAL or LOG_WARNING; without it, an assignment just stores the count and printf does
 * nothing.
 */
#include <tav/log.hpp>
#include <tav/manwin.hpp>
#include <tav/progress.hpp>

namespace {
constexpr int kWindowWidth = 300;
constexpr int kWindowHeight = 200;
}  // namespace

// A step of 0 becomes 1, because the assignment divides by it.
PROGRESS::PROGRESS(const char* title, unsigned step) : step_(std::max(step, 1u)), start_(std::time(nullptr)) {
    const LOG_ACTION mode = global_log.get_mode();
    if (mode == LOG_FATAL || mode == LOG_WARNING) {
        window_ = MANWIN::create_text_window(title, 0, 0, kWindowWidth, kWindowHeight);
    }
}

PROGRESS::~PROGRESS() {
    if (window_) window_->destroy();
}

// With a step of 100, a count of 250 is only stored, while 300 prints "#300", followed by the
// elapsed time once a full second has passed.
unsigned PROGRESS::operator=(unsigned count) {
    count_ = count;
    if (!window_ || count % step_ != 0) return count;
    if (const auto seconds = static_cast<int>(std::time(nullptr) - start_)) {
        printf("#%d\t(%d sec)\n", count, seconds);
    } else {
        printf("#%d\n", count);
    }
    return count;
}

void PROGRESS::printf(const char* format, ...) {
    if (!window_) return;
    va_list arguments;
    va_start(arguments, format);
    window_->vtextf(0, 0, format, arguments);
    va_end(arguments);
    window_->update();
}

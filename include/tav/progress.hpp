// A counter that shows itself in a text window of the debug display, when the mode of `global_log` allows message
// boxes.
#pragma once

#include <tav/export.h>

#include <ctime>

class MANWIN;

class TAV_API PROGRESS {
public:
    /// Every count that is a multiple of `step` is shown; a step of 0 counts as 1.
    PROGRESS(const char* title, unsigned step);
    ~PROGRESS();
    PROGRESS(const PROGRESS&) = delete;
    PROGRESS& operator=(const PROGRESS&) = delete;

    unsigned operator=(unsigned count);
    operator unsigned() const { return count_; }
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    unsigned count_ = 0;
    unsigned step_;
    MANWIN* window_ = nullptr;
    std::time_t start_;
};

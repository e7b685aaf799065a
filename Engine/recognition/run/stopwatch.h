// The time since a moment, by the clock of the diagnostics.
#pragma once

#include <tav/diagnostics.h>

namespace tav {

class Stopwatch {
public:
    int Milliseconds() const { return static_cast<int>(TavDiagClock() - start_); }

private:
    uint32_t start_ = TavDiagClock();
};

}  // namespace tav

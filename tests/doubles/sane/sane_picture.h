// What lies on the glass of the SANE device double.
#pragma once

#include <cstdint>

namespace tav::test {

constexpr int kSaneFeederSheets = 10;

/// The red (0), green (1) or blue (2) of a pixel of the scanned area. A gray scan sees the red.
constexpr uint8_t SaneSample(int x, int y, int colour) { return static_cast<uint8_t>(7 * x + 13 * y + 85 * colour); }

constexpr bool IsSaneInk(int x, int y) { return SaneSample(x, y, 0) < 128; }

}  // namespace tav::test

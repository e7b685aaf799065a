// Lets GoogleTest compare rectangles and show them as numbers.
#pragma once

#include <ostream>

#include "platform/rect.h"

inline void PrintTo(const RECT& rect, std::ostream* out) {
    *out << '{' << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << '}';
}

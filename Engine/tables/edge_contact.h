// Rectangle tests in which all four edges belong to the rectangle.
#pragma once

#include "platform/rect.h"

namespace tav {

constexpr bool MeetsInX(const RECT& a, const RECT& b) { return a.left <= b.right && b.left <= a.right; }
constexpr bool MeetsInY(const RECT& a, const RECT& b) { return a.top <= b.bottom && b.top <= a.bottom; }
constexpr bool Meets(const RECT& a, const RECT& b) { return MeetsInX(a, b) && MeetsInY(a, b); }
constexpr bool Meets(const RECT& rect, const POINT& p) { return Meets(rect, RECT{p.x, p.y, p.x, p.y}); }

}  // namespace tav

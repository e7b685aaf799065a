// Small value classes for points and boxes. Coordinates grow to the right and downwards; 16-bit arithmetic wraps.
#pragma once

#include <tav/export.h>

#include <algorithm>
#include <array>
#include <cstdint>

/// The square roots of 0 to 1023, rounded down.
extern "C" TAV_API const std::array<int8_t, 1024> sqrt_tab;

class TAV_API I2COORD {
public:
    constexpr I2COORD() = default;
    /// Cuts both to 16 bits.
    constexpr I2COORD(int xValue, int yValue) : x(static_cast<int16_t>(xValue)), y(static_cast<int16_t>(yValue)) {}

    I2COORD operator+(I2COORD other) const { return {x + other.x, y + other.y}; }
    I2COORD operator-(I2COORD other) const { return {x - other.x, y - other.y}; }
    I2COORD operator-() const { return {-x, -y}; }
    I2COORD& operator+=(I2COORD other) { return *this = *this + other; }
    I2COORD& operator-=(I2COORD other) { return *this = *this - other; }
    I2COORD& operator*=(int16_t factor) { return *this = {x * factor, y * factor}; }
    I2COORD& operator/=(int16_t divisor) { return *this = {x / divisor, y / divisor}; }
    bool operator==(const I2COORD&) const = default;

    int32_t dot(I2COORD other) const { return static_cast<int32_t>(int64_t{x} * other.x + y * other.y); }
    /// (1, 0) crossed with (0, 1) is -1.
    int32_t cross(I2COORD other) const { return y * other.x - x * other.y; }
    /// Rounded down.
    int32_t length() const;

    int16_t x = 0;
    int16_t y = 0;
};

class TAV_API F4COORD {
public:
    constexpr F4COORD() = default;
    constexpr F4COORD(float xValue, float yValue) : x(xValue), y(yValue) {}
    constexpr F4COORD(I2COORD point) : x(point.x), y(point.y) {}

    F4COORD operator+(F4COORD other) const { return {x + other.x, y + other.y}; }
    F4COORD operator-(F4COORD other) const { return {x - other.x, y - other.y}; }
    F4COORD operator-() const { return {-x, -y}; }
    F4COORD operator*(double factor) const { return {static_cast<float>(x * factor), static_cast<float>(y * factor)}; }
    F4COORD operator/(double divisor) const {
        return {static_cast<float>(x / divisor), static_cast<float>(y / divisor)};
    }
    F4COORD& operator+=(F4COORD other) { return *this = *this + other; }
    F4COORD& operator-=(F4COORD other) { return *this = *this - other; }
    F4COORD& operator*=(double factor) { return *this = *this * factor; }
    F4COORD& operator/=(double divisor) { return *this = *this / divisor; }
    bool operator==(const F4COORD&) const = default;

    float dot(F4COORD other) const { return x * other.x + y * other.y; }
    /// Oriented like I2COORD::cross.
    float cross(F4COORD other) const { return y * other.x - x * other.y; }

    float x = 0;
    float y = 0;
};

/// An upright rectangle. Its right and bottom edges belong to it in tests of containment.
class TAV_API I2BOX {
public:
    /// An inverted box that any union replaces. Its width and height wrap to 2, so it is not `is_empty`.
    I2BOX() = default;
    explicit I2BOX(I2COORD point) : topLeft_(point), bottomRight_(point) {}
    /// Any two opposite corners.
    I2BOX(I2COORD a, I2COORD b) : topLeft_(Min(a, b)), bottomRight_(Max(a, b)) {}
    I2BOX(int32_t x1, int32_t y1, int32_t x2, int32_t y2) : I2BOX(I2COORD(x1, y1), I2COORD(x2, y2)) {}

    int16_t left() const { return topLeft_.x; }
    int16_t top() const { return topLeft_.y; }
    int16_t right() const { return bottomRight_.x; }
    int16_t bottom() const { return bottomRight_.y; }
    I2COORD top_left() const { return topLeft_; }
    I2COORD bottom_right() const { return bottomRight_; }
    I2COORD top_right() const { return {right(), top()}; }
    I2COORD bottom_left() const { return {left(), bottom()}; }
    int16_t width() const { return (bottomRight_ - topLeft_).x; }
    int16_t height() const { return (bottomRight_ - topLeft_).y; }
    bool is_empty() const { return width() <= 0 || height() <= 0; }

    // Setting an edge may invert the box.
    void set_left(int32_t x) { topLeft_.x = static_cast<int16_t>(x); }
    void set_top(int32_t y) { topLeft_.y = static_cast<int16_t>(y); }
    void set_right(int32_t x) { bottomRight_.x = static_cast<int16_t>(x); }
    void set_bottom(int32_t y) { bottomRight_.y = static_cast<int16_t>(y); }
    void outset(int16_t dx, int16_t dy) {
        topLeft_ -= {dx, dy};
        bottomRight_ += {dx, dy};
    }

    /// Negative when the boxes lie apart, 0 when their edges meet.
    int h_overlap(const I2BOX& other) const {
        return std::min(right(), other.right()) - std::max(left(), other.left());
    }
    int v_overlap(const I2BOX& other) const {
        return std::min(bottom(), other.bottom()) - std::max(top(), other.top());
    }

    bool contains(I2COORD point) const { return IsAtMost(topLeft_, point) && IsAtMost(point, bottomRight_); }
    bool contains(const I2BOX& other) const {
        return IsAtMost(topLeft_, other.topLeft_) && IsAtMost(other.bottomRight_, bottomRight_);
    }
    bool overlaps(const I2BOX& other) const {
        return IsBelow(topLeft_, other.bottomRight_) && IsBelow(other.topLeft_, bottomRight_);
    }
    /// A shared edge or corner is enough.
    bool touches(const I2BOX& other) const {
        return IsAtMost(topLeft_, other.bottomRight_) && IsAtMost(other.topLeft_, bottomRight_);
    }

    /// The intersection, which is inverted when there is none.
    I2BOX& operator&=(const I2BOX& other) {
        topLeft_ = Max(topLeft_, other.topLeft_);
        bottomRight_ = Min(bottomRight_, other.bottomRight_);
        return *this;
    }
    I2BOX& operator|=(const I2BOX& other) {
        topLeft_ = Min(topLeft_, other.topLeft_);
        bottomRight_ = Max(bottomRight_, other.bottomRight_);
        return *this;
    }
    I2BOX& operator|=(I2COORD point) { return *this |= I2BOX(point); }
    bool operator==(const I2BOX&) const = default;

private:
    // In both coordinates at once.
    static I2COORD Min(I2COORD a, I2COORD b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
    static I2COORD Max(I2COORD a, I2COORD b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }
    static bool IsAtMost(I2COORD a, I2COORD b) { return a.x <= b.x && a.y <= b.y; }
    static bool IsBelow(I2COORD a, I2COORD b) { return a.x < b.x && a.y < b.y; }

    I2COORD topLeft_{INT16_MAX, INT16_MAX};
    I2COORD bottomRight_{-INT16_MAX, -INT16_MAX};
};

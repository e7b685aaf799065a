// Text pages with known ink, under the light and on the paper that a test wants.
#pragma once

#include <tav/thresholds.hpp>

#include <string>

#include "image/pixel_grid.h"
#include "support/page_image.h"

namespace tav::test {

/// The ink of a page of text.
inline PixelGrid TextInk(SIZE size, const TextStyle& style = {}) {
    TestPage page(size, 300);
    page.Paragraph(Inflated(RectOf(size), -20, -20), Prose(600), style);
    return GridOf(*ToImage(page));
}

/// Paper that falls from gray 240 at the left to 100 at the right, with ink at 30 per cent of it and some noise.
inline PixelGrid Shaded(const PixelGrid& ink) {
    const SIZE size = {static_cast<int>(ink[0].size()), static_cast<int>(ink.size())};
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0, 3);
    return MakeGrid(size, [&](int x, int y) {
        const double paper = 240 - 140.0 * x / size.cx;
        return std::clamp(static_cast<int>(paper * (ink[y][x] ? 0.3 : 1) + noise(random)), 0, 255);
    });
}

inline double PercentWrong(CImage& image, const PixelGrid& ink) {
    const PixelGrid found = GridOf(image);
    if (found.size() != ink.size()) return 100;
    int wrong = 0;
    for (std::size_t y = 0; y < ink.size(); ++y) {
        for (std::size_t x = 0; x < ink[y].size(); ++x) wrong += found[y][x] != ink[y][x];
    }
    return 100.0 * wrong / ink.size() / ink[0].size();
}

/// Sets an integer tunable for a scope.
class ScopedTunable {
public:
    ScopedTunable(const char* name, int value) : name_(name), saved_(get_int_value(name)) {
        EXPECT_TRUE(set_value(name, std::to_string(value).c_str()));
    }
    ~ScopedTunable() { set_value(name_, std::to_string(saved_).c_str()); }

private:
    const char* name_;
    int saved_;
};

}  // namespace tav::test

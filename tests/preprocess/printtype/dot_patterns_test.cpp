#include <gtest/gtest.h>

#include "preprocess/printtype/dot_measures.h"

namespace tav::printtype {
namespace {

/// Ten dots in a level row, and one more at its end that lies `drop` pixels lower.
DotArea DottedRow(int drop) {
    DotArea area;
    for (int i = 0; i < 10; ++i) area.components.push_back({20 * i, 100, 20 * i + 6, 106});
    area.components.push_back({200, 100 + drop, 206, 106 + drop});
    return area;
}

TEST(DotPatterns, ARowTakesOnlyDotsLessThanItsToleranceOffItsLine) {
    // At 300 dpi the tolerance is 4 pixels.
    const DotScale scale({300, 300});
    EXPECT_EQ(RegularRowsTest(DottedRow(3), scale).narrow, 11);
    EXPECT_EQ(RegularRowsTest(DottedRow(4), scale).narrow, 10);
}

}  // namespace
}  // namespace tav::printtype

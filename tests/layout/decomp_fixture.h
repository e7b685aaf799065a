// A decomposition of a white A4 page at 300 dpi, for tests of single stages.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "layout/decomposition/decomp.h"
#include "support/page_image.h"
#include "support/rect_printing.h"
#include "support/started_library.h"

namespace tav::test {

class DecompFixture : public testing::Test {
protected:
    // The stages read the scales and the area from decomp, so both are set before a test calls one
    // of them.
    DecompFixture() {
        decomp.InitScales(*image);
        decomp.area = image->Bounds();
    }

    DECOMPREGION& Add(const RECT& rect, RegionType type = RegionType::TextPiece) {
        DECOMPREGION& region = decomp.regions[decomp.AppendRectRegion(rect)];
        region.type = type;
        region.order = decomp.regionCount;
        return region;
    }

    /// The type letters of the present regions.
    std::string Types() const {
        std::string letters;
        for (const DECOMPREGION& region : decomp.Regions()) {
            if (region.IsPresent()) letters += static_cast<char>(region.type);
        }
        return letters;
    }

    std::vector<RECT> Rects() const {
        std::vector<RECT> rects;
        for (const DECOMPREGION& region : decomp.Regions()) {
            if (region.IsPresent()) rects.push_back(region.rect);
        }
        return rects;
    }

    // The order of these members matters: decomp is built from image, and since members are
    // destroyed in reverse, image outlives decomp and library outlives both.
    StartedLibrary library;
    ImagePtr image = BlankImage({2480, 3508});
    CDecomp decomp{*image};
};

}  // namespace tav::test

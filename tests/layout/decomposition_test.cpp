// The exported decomposition functions, on typeset pages.
#include <gtest/gtest.h>
#include <tav/image_ops.h>

#include <algorithm>
#include <tav/decomposition.hpp>
#include <tav/diagnostics.hpp>
#include <tav/histograms.hpp>
#include <tav/table.hpp>

#include "platform/rect.h"
#include "support/page_image.h"
#include "support/rect_printing.h"
#include "support/started_library.h"

namespace tav::test {
namespace {

class Decomposition : public testing::Test {
protected:
    // Some tests change settings that live outside the fixture, such as the progress callback, so
    // the decomposition is initialised again after each test.
    ~Decomposition() override { DecompInit(); }

    StartedLibrary library;
};

// The margin is computed from the resolution, so the same layout can be drawn at 150 and at 300
// dpi, as the test of the enlarged page needs.
TestPage Columns(int count, int dpi = 300) {
    TestPage page(dpi);
    const int margin = page.Pixels(0.7);
    page.Columns({margin, margin, page.Size().cx - margin, page.Size().cy - margin}, count, Prose(1200));
    return page;
}

/// The words whose centre lies in exactly one zone of text, in per cent.
int CoveredPercent(const CImage& image, const TestPage& page) {
    const std::vector<TrueRun> words = page.Words();
    const auto isCovered = [&](const TrueRun& word) {
        return 1 == std::ranges::count_if(image.Zones(), [&](const CZone& zone) {
                   return zone.fm != FM_NONE && Contains(zone.rect, POINT{CenterX(word.box), CenterY(word.box)});
               });
    };
    return 100 * std::ranges::count_if(words, isCovered) / words.size();
}

// The zone found has to lie between the drawn rectangle grown by 30 pixels and the same one shrunk
// by 30, so each edge may be off by 30 at most: a left edge drawn at 200 may be found from 170 to
// 230.
bool IsNear(const RECT& found, const RECT& drawn) {
    return Contains(Inflated(drawn, 30, 30), found) && Contains(found, Inflated(drawn, -30, -30));
}

// There is room for two counts only, so the image must have one bit per pixel; entry 1 is then the
// black.
DWORD BlackPixels(CImage& image) {
    DWORD counts[2] = {};
    ImageHistogram(&image, nullptr, counts);
    return counts[1];
}

TEST_F(Decomposition, ZonesCoverTheWordsAndKeepToTheirColumns) {
    const struct {
        int columns, dpi, bitsPerPixel;
    } cases[] = {{1, 300, 1}, {2, 200, 1}, {2, 300, 8}, {3, 300, 1}, {3, 600, 1}};
    for (const auto& [columns, dpi, bitsPerPixel] : cases) {
        const TestPage page = Columns(columns, dpi);
        const ImagePtr image = ToImage(page, bitsPerPixel);
        // Both functions run on the same image. Zones that the first run left behind would put
        // words into two zones at once and so lower the coverage of the second.
        for (const auto locate : {DecompLocate, DecompLocateFast}) {
            SCOPED_TRACE(testing::Message()
                         << columns << " columns at " << dpi << ", full " << (locate == DecompLocate));
            ASSERT_EQ(locate(image.get(), 0, nullptr), TAV_OK);
            EXPECT_GE(CoveredPercent(*image, page), 99);
            for (const CZone& zone : image->Zones()) {
                const auto meets = [&](const TrueBlock& column) { return Overlaps(column.box, zone.rect); };
                // Exactly one column means that a zone neither spans the blank between two columns
                // nor lies apart from all text.
                EXPECT_EQ(std::ranges::count_if(page.Blocks(), meets), 1);
            }
        }
    }
}

TEST_F(Decomposition, WordsAreReadInTheOrderOfTheirZones) {
    const struct { int columns, dpi, bitsPerPixel; } cases[] = {{2, 300, 1}, {3, 200, 8}, {3, 600, 1}};
    for (const auto& [columns, dpi, bitsPerPixel] : cases) {
        SCOPED_TRACE(testing::Message() << columns << " columns at " << dpi);
        TestPage page(dpi);
        const int margin = page.Pixels(0.7);
        page.Line({page.Size().cx / 2 - page.Pixels(2), margin + page.Pixels(0.4)}, "The Harbour Reopens After Winter",
                  {.points = 28, .bold = true});
        page.Columns({margin, margin + page.Pixels(0.8), page.Size().cx - margin, page.Size().cy - margin}, columns,
                     Prose(1200));
        const ImagePtr image = ToImage(page, bitsPerPixel);
        ASSERT_EQ(DecompLocate(image.get(), 0, nullptr), TAV_OK);

        // Words whose centre lies in no zone are counted by the coverage test above.
        std::vector<std::pair<int, int>> placesOfWords;  // zone sequence, and block of the page
        for (const TrueRun& word : page.Words()) {
            const POINT centre{CenterX(word.box), CenterY(word.box)};
            const auto zone =
                std::ranges::find_if(image->Zones(), [&](const CZone& z) { return Contains(z.rect, centre); });
            if (zone != image->Zones().end()) placesOfWords.emplace_back(zone->seq, word.block);
        }
        ASSERT_FALSE(placesOfWords.empty());
        EXPECT_EQ(placesOfWords.front().first, 0) << "the headline is read first";
        // Pairs compare by zone first and then by block, and the words are taken in the order of
        // the page. Thus (1, 1), (2, 2) passes, while (2, 1), (1, 2) fails because the later block
        // would be read first.
        EXPECT_TRUE(std::ranges::is_sorted(placesOfWords)) << "a word of a later block lies in an earlier zone";
    }
}

TEST_F(Decomposition, OnlyTheRectangleIsAnalysedAndOldZonesGo) {
    const ImagePtr image = ToImage(Columns(2));
    const RECT leftHalf{0, 0, 1240, 3508};
    // This old zone lies right of the half that is analysed, so it would fail the check below if
    // it survived.
    AppendZone(*image, {1500, 100, 2000, 300});
    ASSERT_EQ(DecompLocate(image.get(), 0, &leftHalf), TAV_OK);
    ASSERT_GT(image->ZoneCount(), 0);
    for (const CZone& zone : image->Zones()) EXPECT_TRUE(Contains(leftHalf, zone.rect));

    // A page without ink succeeds with no zones, even at 3 x 3 pixels, and the zone it had before
    // is removed.
    for (const SIZE size : {SIZE{2480, 3508}, SIZE{3, 3}}) {
        const ImagePtr blank = BlankImage(size);
        AppendZone(*blank, {0, 0, 2, 2});
        EXPECT_EQ(DecompLocate(blank.get(), 0, nullptr), TAV_OK);
        EXPECT_EQ(blank->ZoneCount(), 0);
    }
}

TEST_F(Decomposition, PicturesAndRuledTablesGetTheirOwnZones) {
    TestPage page;
    page.Paragraph({200, 200, 2280, 800}, Prose(150));
    const RECT picture = page.Picture({200, 1000, 1100, 1900}).box;
    const RECT table = page.Table({200, 2200, 2200, 2800}, CellTexts(4, {"North", "1204", "377", "12.5", "open"})).box;
    const ImagePtr image = ToImage(page);
    ASSERT_EQ(DecompLocate(image.get(), 0, nullptr), TAV_OK);

    const auto zones = image->Zones();
    const auto pictureZone = std::ranges::find(zones, FM_NONE, &CZone::fm);
    ASSERT_NE(pictureZone, zones.end());
    EXPECT_TRUE(IsNear(pictureZone->rect, picture));
    const auto tableZone = std::ranges::find(zones, ZONE_TYPE_TABLE, &CZone::type);
    ASSERT_NE(tableZone, zones.end());
    EXPECT_TRUE(IsNear(tableZone->rect, table));
    ASSERT_NE(tableZone->Table(), nullptr);
    // Four rows of five cells make 20.
    EXPECT_EQ(tableZone->Table()->CellCount(), 20);

    tagTAVLINE *horizontal, *vertical;
    int horizontalCount, verticalCount;
    // The search starts at 2000, below the paragraph and the picture, so the rules it returns are
    // those of the table alone: 4 + 1 horizontal and 5 + 1 vertical ones.
    const RECT lowerPart{0, 2000, 2480, 3508};
    ASSERT_EQ(DecompSearchLines(image.get(), &lowerPart, &horizontal, &horizontalCount, &vertical, &verticalCount),
              TAV_OK);
    // The caller owns both arrays. Handing them to owners at once frees them even when an ASSERT
    // below leaves the test early.
    const DiagPtr<tagTAVLINE[]> horizontalOwner(horizontal), verticalOwner(vertical);
    EXPECT_EQ(horizontalCount, 5);
    EXPECT_EQ(verticalCount, 6);
    ASSERT_EQ(DecompFindGriddedTables(image.get(), nullptr, horizontal, horizontalCount, vertical, verticalCount),
              TAV_OK);
    // The zones of the earlier run are gone. The table made from the rules alone has a single
    // cell, unlike the 20 that DecompLocate gave it.
    ASSERT_EQ(image->ZoneCount(), 1);
    EXPECT_TRUE(IsNear(image->Zone(0).rect, table));
    EXPECT_EQ(image->Zone(0).Table()->CellCount(), 1);

    // The picture is passed off as a table. No table is found in it, so the zone turns into
    // graphics and is taken out of recognition.
    const int asTable = AppendZone(*image, picture, ZONE_TYPE_TABLE);
    ASSERT_EQ(DecompLocateTable(image.get(), asTable, 0), TAV_OK);
    EXPECT_EQ(image->Zone(asTable).type, ZONE_TYPE_GRAPHICS);
    EXPECT_EQ(image->Zone(asTable).fm, FM_NONE);
    // The two indices are the nearest invalid ones, just before the first zone and just after the
    // last.
    EXPECT_EQ(DecompLocateTable(image.get(), -1, 0), TAV_ERR_ARGUMENT);
    EXPECT_EQ(DecompLocateTable(image.get(), image->ZoneCount(), 0), TAV_ERR_ARGUMENT);
}

TEST_F(Decomposition, TheClientsOwnBlackAndWhiteImageIsLeftAlone) {
    TestPage page = Columns(2);
    page.Picture({1300, 200, 2280, 1200}, false);
    const ImagePtr gray = ToImage(page, 8);
    CImage* bin = nullptr;
    // The companion stays with the gray image, which is why the test does not free it.
    ASSERT_EQ(ImgGetBinImg(gray->Handle(), &bin), TAV_OK);
    const DWORD blackBefore = BlackPixels(*bin);

    ASSERT_EQ(DecompLocate(bin, 0, nullptr), TAV_OK);
    ASSERT_EQ(gray->GetBin(), bin);
    EXPECT_EQ(BlackPixels(*bin), blackBefore);
    EXPECT_GT(bin->ZoneCount(), 0);

    // This run works on the gray image and drops its companion, so bin must not be used from here
    // on.
    ASSERT_EQ(DecompLocate(gray.get(), 0, nullptr), TAV_OK);
    EXPECT_EQ(gray->GetBin(), nullptr) << "a companion that holds both binarisations must not reach recognition";
}

TEST_F(Decomposition, ZonesOfAnEnlargedPageAreScaledBack) {
    const TestPage page = Columns(2, 150);
    const ImagePtr gray = ToImage(page, 8);
    // The gray image takes over the companion, which is twice its size. Zones found on the
    // companion have to be halved: one that ends at 2000 there ends at 1000 on the gray page, and
    // without scaling it could reach beyond the bounds checked below.
    gray->AttachBin(ToImage(Columns(2, 300)).release(), 2.0f, BINMODE_FIXED);
    ASSERT_EQ(DecompLocate(gray.get(), 0, nullptr), TAV_OK);
    EXPECT_GE(CoveredPercent(*gray, page), 95);
    for (const CZone& zone : gray->Zones()) EXPECT_TRUE(Contains(gray->Bounds(), zone.rect));
}

TEST_F(Decomposition, ATableOfAnEnlargedPageKeepsAllItsCells) {
    const auto drawn = [](int dpi) {
        TestPage page(dpi);
        // The factor is 1 at 150 dpi and 2 at 300, so both drawings show the same page and fit the
        // 2.0 given to AttachBin.
        const int scale = dpi / 150;
        page.Paragraph({100 * scale, 100 * scale, 1140 * scale, 400 * scale}, Prose(150));
        page.Table({100 * scale, 1100 * scale, 1100 * scale, 1400 * scale},
                   CellTexts(4, {"North", "1204", "377", "12.5", "open"}));
        return page;
    };
    const ImagePtr gray = ToImage(drawn(150), 8);
    gray->AttachBin(ToImage(drawn(300)).release(), 2.0f, BINMODE_FIXED);
    ASSERT_EQ(DecompLocate(gray.get(), 0, nullptr), TAV_OK);

    const auto zones = gray->Zones();
    const auto table = std::ranges::find(zones, ZONE_TYPE_TABLE, &CZone::type);
    ASSERT_NE(table, zones.end());
    ASSERT_NE(table->Table(), nullptr);
    EXPECT_EQ(table->Table()->CellCount(), 20);
    // The table keeps a size of its own, which has to be scaled together with the rectangle of its
    // zone.
    EXPECT_EQ(table->Table()->Size().cx, Width(table->rect));
    EXPECT_EQ(table->Table()->Size().cy, Height(table->rect));
}

TEST_F(Decomposition, ProgressRisesToExactlyOneHundred) {
    // The callback captures nothing, so it can reach the list only because the list is static. For
    // the same reason the list outlives the test and is emptied first.
    static std::vector<int> reports;
    reports.clear();
    DecompSetCallback([](tagPROGRESSMONITOR* report) {
        EXPECT_EQ(report->process, TAV_PROCESS_LOCATE_ZONES);
        reports.push_back(report->percent);
        // The error returned here must not end the work: the call below still succeeds and goes on
        // to 100.
        return TAV_ERR_CANCELLED;
    });
    ASSERT_EQ(DecompLocate(ToImage(Columns(1)).get(), 0, nullptr), TAV_OK);
    ASSERT_GT(reports.size(), 8u);
    // Reports climb by 8 from 0. The last one is left out because 100 is not a multiple of 8.
    for (std::size_t i = 0; i + 1 < reports.size(); ++i) EXPECT_EQ(reports[i], 8 * i);
    EXPECT_EQ(reports.back(), 100);
}

TEST_F(Decomposition, SegmentsAreHandedOverOnce) {
    TestPage page;
    page.Paragraph({200, 200, 2280, 800}, Prose(150));
    page.Rule({200, 1000, 2280, 1004});
    SetBeloves(1);
    ASSERT_EQ(DecompLocate(ToImage(page).get(), 0, nullptr), TAV_OK);
    SetBeloves(0);

    // The first round receives the segments; the second has to find them gone, with counts of 0
    // and no array of rectangles.
    for (const bool first : {true, false}) {
        int counts[5];
        RECT* rects[3];
        tagTAVLINE* rules[2];
        GetSegm(&counts[0], &rects[0], &counts[1], &rects[1], &counts[2], &rects[2], &counts[3], &rules[0], &counts[4],
                &rules[1]);
        // The flag doubles as the tolerance: the first round may be off by one line, the second
        // has to give exactly 0.
        EXPECT_NEAR(counts[1], first ? std::ssize(page.Lines()) : 0, first);
        EXPECT_EQ(rects[0] != nullptr, first);
        ASSERT_EQ(counts[4], first ? 1 : 0);
        if (first) {
            // The rule is drawn from 1000 to 1004, so its middle is at 1002.
            EXPECT_NEAR(rules[1]->y2, 1002, 2);
        }
        // The arrays belong to the caller and are released with TavDiagFree. In the second round
        // rects[0] is null at this point.
        for (RECT* array : rects) TavDiagFree(array);
        for (tagTAVLINE* array : rules) TavDiagFree(array);
    }
}

}  // namespace
}  // namespace tav::test

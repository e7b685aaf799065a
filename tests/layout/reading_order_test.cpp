// The reading order, through the zones of an image.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tav/decomposition.hpp>

#include "platform/rect.h"
#include "support/page_image.h"
#include "support/rect_printing.h"
#include "support/started_library.h"

namespace tav::test {
namespace {

// Puts zones on a blank page in a scrambled or awkward order, runs DecompRendRayZones and checks
// which zones come back and in what sequence. Order replaces the zones of the shared image and
// makes the call; Rects and Types then read the result from that same image, so they only mean
// something after it. The tests cover hand-made layouts, letters tied to zones, the limit on the
// number of zones, and random heaps.
struct PlacedZone {
    RECT rect;
    char type = '1';
};

class ZoneOrder : public testing::Test {
protected:
    // Empties the image first, so a test can call this repeatedly. A failed ASSERT in here returns
    // from Order alone; the calling test goes on and compares whatever the image then holds.
    void Order(const std::vector<PlacedZone>& zones) {
        image->FreeZoneBuffer();
        for (const PlacedZone& zone : zones) AppendZone(*image, zone.rect, zone.type);
        ASSERT_EQ(DecompRendRayZones(image.get()), TAV_OK);
    }

    std::vector<RECT> Rects() const {
        std::vector<RECT> rects;
        for (const CZone& zone : image->Zones()) rects.push_back(zone.rect);
        return rects;
    }

    std::string Types() const {
        std::string types;
        for (const CZone& zone : image->Zones()) types += zone.type;
        return types;
    }

    // Declared before the image, so it is constructed first and destroyed last.
    StartedLibrary library;
    ImagePtr image = BlankImage({2480, 3508});
    // GoogleTest builds a new fixture for each test, so each one starts from seed 1 whichever
    // tests ran before it.
    std::mt19937 random{1};
};

TEST_F(ZoneOrder, ShuffledLayoutsComeBackAsTheyAreRead) {
    const struct {
        const char* name;
        std::vector<RECT> inOrder;
        const char* types;
    } layouts[] = {
        {"three columns",
         {{200, 200, 800, 1500},
          {200, 1600, 800, 3200},
          {900, 200, 1500, 900},
          {900, 1000, 1500, 3200},
          {1600, 200, 2200, 2000},
          {1600, 2100, 2200, 3200}},
         "111111"},
        {"a title, two articles and a page number",
         {{700, 150, 1700, 250},
          {200, 350, 1150, 1500},
          {1250, 350, 2200, 1500},
          {200, 1600, 2200, 1800},
          {200, 1850, 1150, 3100},
          {1250, 1850, 2200, 3100},
          {200, 3250, 300, 3300}},
         "H11C11F"},
        {"an article over two of three columns",
         {{200, 200, 1500, 400},
          {200, 450, 800, 1500},
          {900, 450, 1500, 1500},
          {200, 1600, 1500, 3200},
          {1600, 200, 2200, 3200}},
         "C1111"},
        {"a heading in the middle of three columns",
         {{200, 200, 800, 1200},
          {900, 200, 1500, 1200},
          {1600, 200, 2200, 1200},
          {200, 1300, 2200, 1500},
          {200, 1550, 800, 3200},
          {900, 1550, 1500, 3200},
          {1600, 1550, 2200, 3200}},
         "111C111"},
        {"four columns between wide blocks",
         {{200, 200, 2300, 500},
          {200, 550, 650, 2000},
          {750, 550, 1200, 2000},
          {1300, 550, 1750, 2000},
          {1850, 550, 2300, 2000},
          {200, 2100, 2300, 3200}},
         "C11111"},
        {"a wide block under two columns",
         {{200, 200, 1150, 1500}, {1250, 200, 2200, 700}, {1250, 800, 2200, 1500}, {200, 1600, 2200, 3200}},
         "1111"},
    };
    for (const auto& [name, inOrder, types] : layouts) {
        SCOPED_TRACE(name);
        std::vector<PlacedZone> zones;
        // Every zone goes in with the default type '1', so the call itself must turn the title at
        // 150 into 'H' and the page number at 3250 into 'F'.
        for (const RECT& rect : inOrder) zones.push_back({rect});
        for (int round = 0; round < 5; ++round) {
            std::ranges::shuffle(zones, random);
            Order(zones);
            ASSERT_EQ(Rects(), inOrder);
            EXPECT_EQ(Types(), types);
            // Sequence numbers start at 0: the seven zones of the title layout end at 6.
            EXPECT_EQ(image->Zones().back().seq, std::ssize(inOrder) - 1);
        }
    }
}

// The two pieces share the rows 100 to 150 and are joined across a gap of 1400 pixels. The speck
// at the foot is only 11 pixels high and leaves no zone.
TEST_F(ZoneOrder, ARunningHeadInPiecesBecomesOneZoneAndSpecksGo) {
    Order({{{200, 100, 700, 150}},
           {{2100, 100, 2200, 150}},
           {{200, 300, 1150, 3200}},
           {{1250, 300, 2200, 3200}},
           {{500, 3300, 600, 3311}}});
    EXPECT_EQ(Rects(), (std::vector<RECT>{{200, 100, 2200, 150}, {200, 300, 1150, 3200}, {1250, 300, 2200, 3200}}));
}

// The small graphic lies highest on the page and still comes last. The table and the first text
// zone share the rows 1400 to 2000; five zones go in and four come out, with a single '1' among
// them.
TEST_F(ZoneOrder, SmallGraphicsComeLastAndTablesDisplaceTheTextAroundThem) {
    Order({{{200, 200, 2200, 600}, 'g'},
           {{200, 700, 2200, 1200}, 'G'},
           {{200, 1300, 2200, 2000}, 't'},
           {{200, 1400, 2200, 2100}},
           {{200, 2200, 2200, 3000}}});
    EXPECT_EQ(Types(), "Gt1g");
}

TEST_F(ZoneOrder, LettersFollowTheirZones) {
    std::vector<tagLETTER> letters(3);
    letters[0].left = 1300, letters[0].top = 300;
    letters[1].left = 1190, letters[1].top = 300;  // in the gutter
    letters[2].left = 1150, letters[2].top = 300;  // on the edge
    letters[2].zone = 1;
    // The right column is appended first, so it is zone 0 until the call makes it zone 1. The
    // letters' zone numbers have to be swapped along with it, and the letter at 1190, between 1150
    // and 1250, is removed.
    AppendZone(*image, {1250, 200, 2200, 3200});
    AppendZone(*image, {200, 200, 1150, 3200});
    AttachLetters(*image, letters);
    DecompRendRayZones(image.get());
    ASSERT_EQ(image->Letters().size(), 2u);
    EXPECT_EQ(int{image->Letters()[0].zone}, 1);
    EXPECT_EQ(int{image->Letters()[1].zone}, 0);
}

TEST_F(ZoneOrder, TooManyZonesStayAsTheyAre) {
    std::vector<PlacedZone> upwards;
    // Runs from the bottom of the page (top 3200) up to top 25, so an untouched list is told from
    // a sorted one by its first zone.
    for (int i = 128; i > 0; --i) upwards.push_back({{200, 25 * i, 2200, 25 * i + 20}});
    Order(upwards);
    EXPECT_EQ(image->Zone(0).rect, upwards.front().rect);
    // One zone fewer, 127, is sorted again: the topmost zone, last in the list, must now come
    // first.
    upwards.erase(upwards.begin());
    Order(upwards);
    EXPECT_EQ(image->Zone(0).rect, upwards.back().rect);
}

TEST_F(ZoneOrder, NoTextIsLostInAnyLayout) {
    for (int round = 0; round < 2000; ++round) {
        std::vector<PlacedZone> zones(1 + random() % 25);
        for (PlacedZone& zone : zones) {
            // Cells of 380 by 160 pixels, with zones one to three cells wide and high, make
            // overlaps and shared edges frequent. A zone may pass the right side of the page: 2000
            // + 1080 is 3080.
            const int left = 100 + 380 * (random() % 6);
            const int top = 100 + 160 * (random() % 18);
            zone = {{left, top, left + 380 * int(1 + random() % 3) - 60, top + 160 * int(1 + random() % 3) - 40},
                    "1111hkcgG"[random() % 9]};
        }
        Order(zones);
        for (const PlacedZone& zone : zones) {
            // Zones may be joined or grown, but each one put in, graphics included, must lie whole
            // within a single zone of the result.
            ASSERT_TRUE(std::ranges::any_of(Rects(), [&](const RECT& r) { return Contains(r, zone.rect); })) << round;
        }
    }
}

}  // namespace
}  // namespace tav::test

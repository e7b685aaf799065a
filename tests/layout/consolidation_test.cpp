/*
 * These tests run ConsolidatePage, which decides from a zone's shape, letters and neighbours
 * whether it stays text, becomes graphics or is removed. Add creates zones and collects their
 * letters in a vector; Consolidate attaches the letters, runs the function and returns one type
 * character for each zone left, in page order. The image and the letters belong to the fixture, so
 * a test with several cases has to call Clear before each of them.
 */
#include <gtest/gtest.h>
#include <tav/page_tools.h>

#include <tav/letter.hpp>
#include <tav/thresholds.hpp>

#include "platform/rect.h"
#include "support/page_image.h"
#include "support/started_library.h"

namespace tav::test {
namespace {

class Consolidation : public testing::Test {
protected:
    /// A zone whose letters, of 20 x 30 pixels at most, all stand in its top-left corner.
    int Add(const RECT& rect, std::string_view text, char type = ZONE_TYPE_TEXT, int uncertainty = 0) {
        const int zone = AppendZone(*image_, rect, type);
        for (const char character : text) {
            tagLETTER& letter = letters_.emplace_back();
            // A zone smaller than a letter clips it: in a zone 10 pixels wide the box is 10 x 30.
            SetBox(letter, Intersection(rect, Shifted({0, 0, 20, 30}, rect.left, rect.top)));
            SetUncertainty(letter, uncertainty);
            letter.code = character;
            letter.zone = zone;
            letter.pointSize = 6;
        }
        return zone;
    }

    /// The types of the zones that are left.
    std::string Consolidate(DWORD mode = CONSOLIDATE_KEEP_GRAPHICS) {
        AttachLetters(*image_, letters_);
        EXPECT_EQ(ConsolidatePage(image_.get(), mode), TAV_OK);
        std::string types;
        for (const CZone& zone : image_->Zones()) types += zone.type;
        return types;
    }

    // Zones and letters have to go together, because a letter left over would refer by its index
    // to a zone of the next case.
    void Clear() {
        image_->FreeZoneBuffer();
        letters_.clear();
    }

    StartedLibrary library_;
    ImagePtr image_ = BlankImage({2400, 3000});
    std::vector<tagLETTER> letters_;
};

TEST_F(Consolidation, ALoneZoneIsJudgedByItsShapeAndLetters) {
    const struct {
        SIZE size;
        std::string text;
        int uncertainty;
        // The same shape can end differently. A strip of 10 x 400 goes with three certain letters
        // but stays with 200 doubtful ones; "wxyz" in 70 x 60 stays at uncertainty 0 and goes at
        // 90; the same doubtful letters in 200 x 200 leave graphics.
        const char* result;
    } cases[] = {
        {{10, 400}, "abc", 0, ""},        {{10, 400}, std::string(200, 'a'), 99, "1"},
        {{300, 300}, "", 0, "g"},         {{60, 60}, "", 0, ""},
        {{60, 60}, ".", 0, ""},           {{70, 40}, "end", 0, "1"},
        {{70, 60}, "wxyz", 0, "1"},       {{70, 60}, "wxyz", 90, ""},
        {{200, 200}, "wxyz", 90, "g"},    {{90, 80}, "-7-", 0, "1"},
        {{300, 40}, "|!/-.,il", 90, "1"},
    };
    for (const auto& test : cases) {
        Clear();
        Add(Shifted(RectOf(test.size), 1000, 1000), test.text, ZONE_TYPE_TEXT, test.uncertainty);
        EXPECT_EQ(Consolidate(), test.result) << &test - cases;
    }
}

TEST_F(Consolidation, DoubtfulLettersTakeAfterTheirSurroundings) {
    for (const char around : {'1', 'g'}) {
        Clear();
        // Alone, this zone would be removed, as the test above shows. Here its neighbours lie 10
        // pixels above and below it, and it takes their type.
        Add({1000, 1000, 1070, 1060}, "wxyz", ZONE_TYPE_TEXT, 90);
        Add({500, 500, 1500, 990}, std::string(200, 'a'), around);
        Add({500, 1070, 1500, 1500}, std::string(200, 'a'), around);
        EXPECT_EQ(Consolidate(), std::string(3, around));
    }
}

TEST_F(Consolidation, TheRemainingLettersKeepTheirZonesEvenWhenTheyAreInterleaved) {
    Add({100, 100, 110, 500}, "nnn");
    Add({300, 100, 900, 140}, "aaaaaaaa");
    Add({300, 1000, 600, 1300}, "");
    Add({100, 600, 110, 900}, "nn");
    Add({300, 2000, 900, 2040}, "bbbbbbbb");
    const int barcode = Add({2000, 100, 2010, 500}, "ccc");
    image_->SetZoneSeq(3, image_->Zone(0).seq);
    image_->SetZoneFM(barcode, FM_BARCODE);
    // This puts a letter of zone 0 among those of zone 4 and the other way round, so the letters
    // no longer stand in the order of their zones.
    std::swap(letters_[1], letters_[15]);

    // The two narrow strips with few letters go, and so does the empty square, as graphics. The
    // barcode stays although it is just as narrow. Zones 1, 4 and 5 become 0, 1 and 2, and their
    // letters a, b and c give the new index; 8 + 8 + 3 = 19 letters remain.
    EXPECT_EQ(Consolidate(CONSOLIDATE_DELETE_GRAPHICS), "111");
    EXPECT_EQ(image_->Letters().size(), 19u);
    for (const tagLETTER& letter : image_->Letters()) EXPECT_EQ(letter.zone, letter.code - 'a');
    // Two zones shared a sequence number before the call; afterwards the numbers run from 0
    // without gaps.
    for (int i = 0; i < image_->ZoneCount(); ++i) EXPECT_EQ(image_->Zone(i).seq, i);
}

TEST_F(Consolidation, NoiseInAFramedPictureBelongsToIt) {
    Add({500, 500, 1500, 1500}, "", 'r');
    Add({600, 600, 1200, 1200}, "", ZONE_TYPE_GRAPHICS);
    Add({1300, 600, 1310, 1000}, "lll");
    Add({1600, 600, 1610, 1000}, "lll");
    // The strip at 1300 lies inside the frame and becomes graphics, while the equal strip at 1600
    // lies outside and is removed.
    EXPECT_EQ(Consolidate(), "rgg");
}

TEST_F(Consolidation, LabelsBetweenPicturesBecomeGraphicsWhereThatRuleRuns) {
    for (const char* setting : {"1", "0"}) {
        Clear();
        Add({500, 500, 1500, 990}, "", ZONE_TYPE_GRAPHICS);
        Add({900, 1000, 1200, 1040}, "a short label");
        Add({500, 1050, 1500, 1500}, "", ZONE_TYPE_GRAPHICS);
        Add({900, 2000, 1200, 2040}, "far from them");
        ASSERT_TRUE(set_value("zconv_debug_PDF", setting));
        // The label is 10 pixels away from each picture and changes only while the setting is "1".
        // The second label, 500 pixels below, stays text either way.
        EXPECT_EQ(Consolidate(), *setting == '1' ? "ggg1" : "g1g1");
    }
}

}  // namespace
}  // namespace tav::test

/*
 * Checks the editing of a page's zone list through the page handle: insert, add a rectangle,
 * update and delete. A logical zone is one or more rectangles that share a seq, and the index
 * given to the functions counts rectangles across the logical zones. Random edits are mirrored in
 * a plain nested list and compared after each step; two further tests cover refused or repaired
 * input and what an update keeps.
 */
#include <gtest/gtest.h>
#include <tav/zone_list.h>

#include <algorithm>
#include <random>
#include <tav/table.hpp>

#include "support/page_image.h"
#include "support/rect_printing.h"
#include "support/started_library.h"

namespace tav::test {
namespace {

CZone ZoneAt(const RECT& rect, char type = ZONE_TYPE_TEXT) {
    CZone zone;
    zone.rect = rect;
    zone.type = type;
    return zone;
}

class ZoneEditing : public testing::Test {
protected:
    StartedLibrary library_;
    ImagePtr image_ = BlankImage({1000, 800});
    HIMG page_ = image_->Handle();
};

/// The logical zones in reading order, each a list of rectangles.
using Model = std::vector<std::vector<RECT>>;

/// The logical zone of a zone index, and the rectangle's place in it.
std::pair<size_t, size_t> Find(const Model& model, size_t index) {
    // For groups of 2, 1 and 3 rectangles, index 3 drops to 1 and then to 0, which gives group 2,
    // place 0. An index equal to the total gives group model.size(), place 0, the spot for an
    // insert at the end.
    size_t group = 0;
    while (group < model.size() && index >= model[group].size()) index -= model[group++].size();
    return {group, index};
}

TEST_F(ZoneEditing, RandomEditsMatchAListOfLogicalZones) {
    std::mt19937 random(7);
    Model model;
    for (int step = 0; step < 900; ++step) {
        const int count = image_->ZoneCount();
        // Indexes run up to count itself, so the one past the end is tried as well.
        const int index = static_cast<int>(random() % (count + 1));
        const auto [group, place] = Find(model, index);
        const tagTAVERR missing = count == 0 ? TAV_WARN_NO_ZONES : TAV_ERR_ZONE;
        CZone zone = ZoneAt({step, 0, step + 10, 10});
        const int action = static_cast<int>(random() % 5);
        // An insert makes a new logical zone, so it is tried just where one begins. With a place
        // inside a group, as with action 4, the step edits nothing and merely compares again.
        if (action == 0 && place == 0) {
            ASSERT_EQ(ZoneInsert(page_, &zone, index), TAV_OK);
            model.insert(model.begin() + group, {zone.rect});
        } else if (action == 1) {
            ASSERT_EQ(ZoneAddRect(page_, &zone, index), index < count ? TAV_OK : TAV_ERR_ZONE);
            if (index < count) model[group].push_back(zone.rect);
        } else if (action == 2) {
            zone.seq = static_cast<int>(group);
            ASSERT_EQ(ZoneUpdate(page_, &zone, index), index < count ? TAV_OK : missing);
            if (index < count) model[group][place] = zone.rect;
        } else if (action == 3) {
            ASSERT_EQ(ZoneDelete(page_, index), index < count ? TAV_OK : missing);
            if (index < count) model[group].erase(model[group].begin() + place);
            // A logical zone that lost its last rectangle disappears, and the expected seq of
            // those after it falls by one.
            std::erase(model, std::vector<RECT>{});
        }

        Model actual(model.size());
        for (int i = 0; ZoneGetInfo(page_, &zone, i) == TAV_OK; ++i) actual.at(zone.seq).push_back(zone.rect);
        ASSERT_EQ(actual, model) << "step " << step;
    }
    EXPECT_GT(model.size(), 5u);
}

TEST_F(ZoneEditing, RefusesBadRectanglesAndRepairsSettings) {
    // Left equals right at the page's edge: a rectangle without width is accepted, whereas the
    // loop below has one with right 5 before left 6 refused.
    CZone zone = ZoneAt({1000, 0, 1000, 800}, 'x');
    zone.fm = FM_COUNT;
    zone.filter = FILTER_LIMIT;
    EXPECT_EQ(ZoneInsert(nullptr, &zone, 0), TAV_ERR_NO_IMAGE);
    EXPECT_EQ(ZoneAddRect(nullptr, &zone, 0), TAV_ERR_NO_IMAGE);
    EXPECT_EQ(ZoneInsert(page_, &zone, 1), TAV_ERR_ZONE);
    ASSERT_EQ(ZoneInsert(page_, &zone, 0), TAV_OK);
    const CZone& stored = image_->Zone(0);
    EXPECT_TRUE(stored.type == ZONE_TYPE_TEXT && stored.fm == FM_DEFAULT && stored.filter == FILTER_DEFAULT);

    for (const RECT& rect : {RECT{-1, 0, 5, 5}, RECT{0, 0, 1001, 5}, RECT{0, 0, 5, 801}, RECT{6, 0, 5, 5}}) {
        zone.rect = rect;
        EXPECT_EQ(ZoneInsert(page_, &zone, 0), TAV_ERR_ZONE_RECT);
    }
    EXPECT_EQ(image_->ZoneCount(), 1);
    // A further rectangle of a zone is not checked, like the rectangle of an update.
    zone.rect = {0, 0, 1001, 5};
    EXPECT_EQ(ZoneAddRect(page_, &zone, 0), TAV_OK);
    EXPECT_EQ(image_->Zone(1).rect, zone.rect);
    EXPECT_EQ(image_->Zone(1).seq, image_->Zone(0).seq);
}

TEST_F(ZoneEditing, AnUpdateKeepsEngineDataAndFitsTheTable) {
    AppendZone(*image_, {0, 0, 100, 100});
    image_->SetZoneCharSetMask(0, 4);
    const auto update = [&](const RECT& rect, char type) {
        CZone zone = ZoneAt(rect, type);
        EXPECT_EQ(ZoneUpdate(page_, &zone, 0), TAV_OK);
        return image_->Zone(0).Table();
    };

    CTable* table = update({100, 100, 500, 300}, ZONE_TYPE_TABLE);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Cells()[0].rect, (RECT{0, 0, 400, 200}));
    table->SplitCells(TAV_SPLIT_VERTICAL, 200, 1, 1);
    table = update({50, 100, 500, 300}, ZONE_TYPE_TABLE);
    // Cells are relative to the zone. The split at 200 lay at page column 300; with the left edge
    // moved from 100 to 50 it becomes 250, so it stays in place on the page.
    EXPECT_EQ(table->Cells()[1].rect, (RECT{250, 0, 450, 200}));
    EXPECT_EQ(update({50, 100, 500, 300}, ZONE_TYPE_TEXT), nullptr);
    EXPECT_EQ(image_->Zone(0).charSetMask, 4u);
}

}  // namespace
}  // namespace tav::test

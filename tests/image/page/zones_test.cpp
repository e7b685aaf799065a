/*
 * Checks how an image keeps its zones and the tables attached to them through edits, assignment,
 * resizing, rotation and the binary table stream. Each test starts from the fixture's empty 1000 x
 * 800 image, fills it through Add and then compares userdata, rectangles or table pointers. The
 * stream tests go through a file in a temporary folder, and saving and loading are held against
 * the same cell bytes.
 */
#include <tav/table.hpp>

#include "image/pixel_grid.h"
#include "support/started_library.h"
#include "support/temp_folder.h"

namespace tav::test {
namespace {

using namespace std::string_literals;

class Zones : public testing::Test {
protected:
    Zones() { image.Create({1000, 800}, {300, 300}, 1); }

    // Inserts a 600 x 300 zone and, on request, a one-cell table of the same size. An index of -1
    // appends, so the table then goes to the last zone. A failing ASSERT_TRUE returns from here,
    // not from the calling test.
    void Add(DWORD userData, bool withTable, int index = -1) {
        CZone zone;
        zone.rect = {100, 100, 700, 400};
        zone.userdata = userData;
        ASSERT_TRUE(image.InsertZone(index, &zone));
        if (withTable) image.Attach(index < 0 ? image.ZoneCount() - 1 : index, ImgNewTable({600, 300}, {300, 300}, 1));
    }

    tagTAVERR Load(const std::string& stream, int firstZone) {
        HTAVFILE file = 0;
        EXPECT_EQ(TavOpen(folder.Write("tables", stream).c_str(), TAV_OPEN_READ, &file), TAV_OK);
        const tagTAVERR result = image.LoadTableInfo(file, firstZone);
        TavClose(file);
        return result;
    }

    // Members are destroyed in reverse order, so the image goes before the library object does.
    StartedLibrary library;
    TempFolder folder;
    CImage image;
};

TEST_F(Zones, EditsMatchAVectorAndTablesStayWithTheirZones) {
    std::mt19937 random(2);
    std::vector<DWORD> model;  // odd values have a table
    for (DWORD step = 0; step < 600; ++step) {
        const int count = model.size();
        // With fewer than two zones the step always inserts, so a delete leaves at least one. The
        // maximum with 1 below keeps the modulo off zero.
        const int action = count < 2 ? 0 : random() % 5;
        const int a = random() % std::max(count, 1), b = random() % std::max(count, 1);
        if (action <= 1) {
            Add(step, step % 2, a);
            model.insert(model.begin() + a, step);
        } else if (action == 2) {
            image.DeleteZone(a);
            model.erase(model.begin() + a);
        } else if (action == 3) {
            image.ReorderZones(a, b);
            // The target index counts after the removal: moving 0 to 2 in {p, q, r} gives {q, r,
            // p}.
            const DWORD moved = model[a];
            model.erase(model.begin() + a);
            model.insert(model.begin() + b, moved);
        } else {
            // a and b may be equal, and a zone assigned to itself must keep its table.
            image.SetZone(a, &image.Zone(b));
            model[a] = model[b];
        }
    }
    ASSERT_TRUE(std::ranges::equal(image.Zones(), model, {}, &CZone::userdata));
    for (const CZone& zone : image.Zones()) EXPECT_EQ(zone.Table() != nullptr, zone.userdata % 2 == 1);
}

TEST_F(Zones, SettersAreSafeAndKeepRelatedFieldsTogether) {
    Add(0, true);
    image.SetZoneChkSect(0, "a name of far too many characters");
    EXPECT_STREQ(image.Zone(0).chk_sect, "a name of far too");
    image.SetZoneLineStyle(0, 3);
    image.SetZoneLineWidth(0, 0);
    EXPECT_EQ(image.Zone(0).lineStyle, 0);

    for (const int index : {-1, 1}) {
        image.SetZoneParams(index, "abcd", 4);
        EXPECT_EQ(FailureOf(0), TAV_ERR_ARGUMENT);
    }
    image.SetZoneParams(0, "more than sixteen bytes", 17);
    EXPECT_EQ(FailureOf(0), TAV_ERR_ARGUMENT);

    image.SetZoneOrder(0, 4);
    // Assigned through a tagZONE pointer, a zone loses its order and its table, even when the
    // source is the zone itself.
    image.SetZone(0, static_cast<const tagZONE*>(&image.Zone(0)));
    EXPECT_EQ(image.Zone(0).order, CZone::kNoOrder);
    EXPECT_EQ(image.Zone(0).Table(), nullptr);
}

TEST_F(Zones, AssignmentSparesATableThatBothZonesPointTo) {
    Add(0, true);
    CZone sharer;
    sharer.SetTable(image.GetTableInfo(0));
    // Both zones point to the same table here. The image must end up with a table of its own,
    // while the one that sharer holds stays readable.
    image.SetZone(0, &sharer);
    EXPECT_NE(image.GetTableInfo(0), sharer.Table());
    EXPECT_EQ(sharer.Table()->CellCount(), 1);
}

TEST_F(Zones, TablesFollowTheirZones) {
    Add(0, true);
    const RECT wider = {50, 100, 700, 400}, flat = {5, 5, 5, 9}, outside = {0, 0, 1001, 10};
    image.ResizeZone(0, &wider);
    EXPECT_EQ(image.GetTableInfo(0)->Size(), (SIZE{650, 300}));
    ASSERT_TRUE(ImageRotate(&image, IMG_ROTATE_RIGHT));
    // A right turn of the 800 lines maps left to 800 - 400 = 400 and right to 800 - 100 = 700; the
    // old left and right, 50 and 700, become top and bottom.
    EXPECT_EQ(image.Zone(0).rect, (RECT{400, 50, 700, 700}));
    EXPECT_EQ(image.GetTableInfo(0)->Size(), (SIZE{300, 650}));

    image.Attach(0, nullptr);
    EXPECT_EQ(FailureOf(image.ResizeZone(0, &outside)), TAV_ERR_ARGUMENT);
    EXPECT_EQ(FailureOf(image.RescaleZone(0, &flat)), TAV_ERR_ARGUMENT);
    // The rectangle without width that was just refused is accepted once the zone has FM_NONE.
    image.SetZoneFM(0, FM_NONE);
    image.RescaleZone(0, &flat);
    EXPECT_EQ(image.Zone(0).rect, flat);
}

// One cell of 2400 x 1200 units with a left border of width 2; the style 5 follows from version 3 on.
const std::string kCell = "\0\0\0\0\0\0\0\0\x60\x09\0\0\xB0\x04\0\0\0\0\2\0\0\0\0\0"s;
const std::string kStyles = "\5\0\0\0"s;

TEST_F(Zones, SavesTheTablesOfTheZonesThatPassTheFilter) {
    Add(5, true), Add(7, true), Add(5, false), Add(5, true);
    for (const int zone : {0, 3}) image.GetTableInfo(zone)->SetBorderWidth(0, TAV_SIDE_LEFT, 2, 5);
    HTAVFILE file = 0;
    ASSERT_EQ(TavOpen(folder.Path("out").c_str(), TAV_OPEN_WRITE, &file), TAV_OK);
    // Zones 0, 2 and 3 have userdata 5 and are renumbered 0, 1 and 2. The one without a table
    // writes no record but still uses up number 1, so the last record carries 2.
    EXPECT_EQ(image.SaveTableInfo(file, 1, 5), TAV_OK);
    TavClose(file);
    EXPECT_EQ(ReadFileText(folder.Path("out")),
              "\3\0\2\0"s + "\0\0\1\0"s + kCell + kStyles + "\2\0\1\0"s + kCell + kStyles);
}

TEST_F(Zones, LoadsEveryVersionOfTheTableStream) {
    Add(0, true), Add(0, true), Add(0, false);
    const std::string record = "\1\0\1\0"s + kCell;
    const std::pair<std::string, int> streams[] = {
        {"\1\0"s + record, 0}, {"\2\0\1\0"s + record, 0}, {"\3\0\1\0"s + record + kStyles, 5}};
    for (const auto& [stream, style] : streams) {
        // Record number 1 counts from the first zone, also 1, so the table lands in zone 2. Zone 1
        // has no record and loses its table, while zone 0 lies before the range and keeps its own.
        ASSERT_EQ(Load(stream, 1), TAV_OK);
        EXPECT_TRUE(image.GetTableInfo(0) && !image.GetTableInfo(1));
        ASSERT_TRUE(image.GetTableInfo(2));
        const tagCELL_INFO& cell = image.GetTableInfo(2)->Cells()[0];
        // The stream's units are 1200 to the inch, so at 300 dpi four of them make a pixel: 2400 x
        // 1200 becomes 600 x 300.
        EXPECT_EQ(cell.rect, (RECT{0, 0, 600, 300}));
        EXPECT_EQ(cell.leftBorder.width, 2);
        EXPECT_EQ(cell.leftBorder.style, style);
        EXPECT_EQ(cell.reference, TAV_NO_CELL_REFERENCE);
    }

    // An empty stream or a bare version counts as no tables. Version 4 and a record for zone 1 + 2
    // = 3, which does not exist, are argument errors; a stream that stops before the promised data
    // is a read error.
    const std::pair<std::string, tagTAVERR> oddities[] = {{"", TAV_OK},
                                                          {"\3\0"s, TAV_OK},
                                                          {"\4\0"s, TAV_ERR_ARGUMENT},
                                                          {"\3\0\1\0"s, TAV_ERR_FILE_READ},
                                                          {"\3\0\1\0"s + record, TAV_ERR_FILE_READ},
                                                          {"\2\0\1\0\2\0\1\0"s + kCell, TAV_ERR_ARGUMENT}};
    for (const auto& [stream, result] : oddities) {
        EXPECT_EQ(Load(stream, 1), result) << stream.size();
        EXPECT_EQ(image.GetTableInfo(2), nullptr);
    }
}

}  // namespace
}  // namespace tav::test

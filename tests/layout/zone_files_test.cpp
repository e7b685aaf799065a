/*
 * Saves and loads zone files and compares the page's zones, turned into text by Describe, with
 * what each file should give. The binary tests build their expected or older records byte by byte
 * with Fields and Header, and the text tests write the lines out. SaveSample puts three zones on
 * the page and returns the bytes of their file; Load writes any content to the same path and runs
 * a chosen loader on it. Damaged content closes the set, where a loader must refuse the file or
 * keep its zones on the page.
 */
#include <gtest/gtest.h>
#include <tav/kernel.h>
#include <tav/zone_list.h>

#include <cstring>
#include <random>
#include <sstream>
#include <tav/table.hpp>

#include "support/page_image.h"
#include "support/rect_printing.h"
#include "support/started_library.h"
#include "support/temp_folder.h"

using namespace std::string_literals;

namespace tav::test {
namespace {

// Two signature characters, one zero byte and two 2-byte numbers, the record size and the count.
constexpr size_t kHeaderSize = 7;
constexpr size_t kRecordSize = 120;

// Writes each value in width bytes, lowest byte first, and drops what does not fit: 120 in two
// bytes is 0x78 0x00, and -1 fills the bytes with 0xFF.
std::string Fields(int width, std::initializer_list<int64_t> values) {
    std::string bytes;
    for (const int64_t value : values) {
        for (int i = 0; i < width; ++i) bytes += static_cast<char>(value >> 8 * i);
    }
    return bytes;
}

std::string Header(const char* signature, int recordSize, int count) {
    return signature + Fields(1, {0}) + Fields(2, {recordSize, count});
}

/// A line for each zone: rectangle, then sequence, filling method, module, filter, type and the cells.
std::string Describe(const CImage& image) {
    std::ostringstream text;
    for (const CZone& zone : image.Zones()) {
        PrintTo(zone.rect, &text);
        text << " seq " << zone.seq << " fm " << zone.fm << " rm " << zone.rm << " filter " << zone.filter << ' '
             << zone.type;
        for (int i = 0; zone.Table() && i < zone.Table()->CellCount(); ++i)
            PrintTo(zone.Table()->Cells()[i].rect, &text);
        text << '\n';
    }
    return text.str();
}

class ZoneFiles : public testing::Test {
protected:
    /// A text zone and two tables; the first table's user data differs from the others'.
    std::string SaveSample(bool filter = false) {
        AppendZone(*image_, {10, 20, 300, 90});
        for (const int top : {100, 400}) {
            const int zone = AppendZone(*image_, {100, top, 700, top + 200}, ZONE_TYPE_TABLE);
            TableCreateTableInfo(page_, zone);
            TableSplitCells(page_, zone, TAV_SPLIT_VERTICAL, 100 + top, 2, 3);
        }
        // Zone 1 is the first table. Its user data 9 keeps it out of the file when
        // SaveSample(true) selects the zones with user data 0.
        image_->SetZoneUserdata(1, 9);
        CZone& text = image_->Zone(0);
        text.chk_control = CHK_NO_USER_DICT | CHK_CALLBACK_USED;
        text.callbackData = 77;
        text.charSetMask = 0x10;
        text.secondLanguage = static_cast<tagLANGUAGES>(19);
        text.engineParams[15] = 5;
        text.section = 6;
        std::strcpy(text.chk_sect, "Names");
        EXPECT_EQ(ZoneSaveZonesI(page_, path_.c_str(), filter, 0), TAV_OK);
        return ReadFileText(path_);
    }

    tagTAVERR Load(const std::string& content, tagTAVERR (*load)(HIMG, const char*) = ZoneLoadZones) {
        WriteFileText(path_, content);
        return load(page_, path_.c_str());
    }

    // The order matters: path_ is built from folder_ and page_ from image_, and members are
    // initialised in the order of their declaration.
    StartedLibrary library_;
    TempFolder folder_;
    std::string path_ = folder_.Path("page.zon");
    ImagePtr image_ = BlankImage({1000, 800});
    HIMG page_ = image_->Handle();
};

TEST_F(ZoneFiles, TheWrittenRecordHasItsFixedLayout) {
    const std::string file = SaveSample();
    EXPECT_EQ(file.substr(0, kHeaderSize), Header("QZ", kRecordSize, 3));
    // Coordinates are stored at 4 units per pixel of this page: 10, 20, 300, 90 become 40, 80,
    // 1200, 360. CHK_CALLBACK_USED and the callback data 77 do not reach the file. The parts add
    // up to 36 + 2 + 12 + 5 + 32 + 1 + 32 = 120 bytes.
    const std::string record = Fields(4, {0, 40, 80, 1200, 360, 0, FM_MACHINE_PRINT, 0, 0}) + Fields(1, {'1', 0}) +
                               Fields(4, {0, CHK_NO_USER_DICT, 0}) + "Names" + std::string(12 + 1 + 4 + 15, '\0') +
                               Fields(1, {5}) + Fields(4, {0, 0x10, 0xFFFFFF00, -1, 19, -1, 0, 6});
    EXPECT_EQ(file.substr(kHeaderSize, kRecordSize), record);
    // On Linux, writes to this device fail for want of space.
    EXPECT_EQ(ZoneSaveZones(page_, "/dev/full"), TAV_ERR_DISK_FULL);
    EXPECT_EQ(ZoneSaveZonesFilter(page_, path_.c_str(), 1234), TAV_WARN_NO_ZONES);
}

TEST_F(ZoneFiles, LoadingRestoresEverythingThatIsStored) {
    const std::string file = SaveSample();
    const std::string zones = Describe(*image_);
    ASSERT_EQ(Load(file), TAV_OK);
    EXPECT_EQ(Describe(*image_), zones);
    // Saving again and comparing the bytes covers stored fields that Describe does not print, such
    // as section and charSetMask.
    ASSERT_EQ(ZoneSaveZones(page_, path_.c_str()), TAV_OK);
    EXPECT_EQ(ReadFileText(path_), file);
    // Appended zones keep their stored seq, so the same text is expected twice.
    ASSERT_EQ(Load(file, ZoneLoadAppendZones), TAV_OK);
    EXPECT_EQ(Describe(*image_), zones + zones);
}

TEST_F(ZoneFiles, AFilteredFileFitsAnotherPage) {
    SaveSample(true);
    const ImagePtr fine = BlankImage({2000, 1600}, 600);
    ASSERT_EQ(ZoneLoadZones(fine->Handle(), path_.c_str()), TAV_OK);
    // Zones 0 and 2 were saved, and at 600 dpi their pixels double. The table's split at column
    // 500 lies 400 from its left edge, which becomes 800.
    EXPECT_EQ(Describe(*fine),
              "{20, 40, 600, 180} seq 0 fm 1 rm 0 filter 0 1\n"
              "{200, 800, 1400, 1200} seq 2 fm 1 rm 0 filter 0 t{0, 0, 800, 400}{800, 0, 1200, 400}\n");
    // The table ends at row 600, below this page of 500 rows, and is dropped; the text zone
    // remains.
    const ImagePtr small = BlankImage({1000, 500});
    ASSERT_EQ(ZoneLoadZones(small->Handle(), path_.c_str()), TAV_OK);
    EXPECT_EQ(small->ZoneCount(), 1);
}

TEST_F(ZoneFiles, ReadsTheOlderForms) {
    // Each file starts with a zone beyond the page, which must not take the later ones with it.
    const std::string full = Fields(4, {0, 40, 80, 120, 160, 0, 14, 2, 31}) + "h" + std::string(83, '\0');
    // 9000 stored units are 2250 pixels, past the page's width of 1000.
    const std::string farFull = Fields(4, {0, 40, 80, 9000, 160, 5}) + std::string(96, '\0');
    // RZ holds the rectangle in pixels, where the other forms hold four times as much. The
    // expected text also fixes how old values are mapped: fm 14 stays 14 in WZ but becomes 15 in
    // PZ, and filter 2 stays 2 in QZ but becomes 33 in RZ.
    const struct {
        std::string file;
        const char* zone;
    } cases[] = {
        {Header("WZ", 120, 2) + farFull + full, "seq 0 fm 14 rm 2 filter 31 h"},
        {Header("PZ", 120, 2) + farFull + full, "seq 0 fm 15 rm 2 filter 31 h"},
        {Header("QZ", 16, 2) + Fields(2, {0, 0, 9000, 9, 0, 0, 0, '1', 40, 80, 120, 160, 3, 2, 2, 'c'}),
         "seq 3 fm 2 rm 0 filter 2 c"},
        {Header("RZ", 16, 2) + Fields(2, {0, 0, 9000, 9, 0, 0, 0, '1', 10, 20, 30, 40, 3, 2, 2, 'c'}),
         "seq 3 fm 2 rm 0 filter 33 c"},
        {Header("RT", 32, 2) + Fields(4, {0, 0, 9000, 9, 0, 0, 0, '1', 40, 80, 120, 160, 3, 2, 2, 'c'}),
         "seq 3 fm 2 rm 0 filter 2 c"},
        {Header("RC", 28, 2) + Fields(4, {0, 0, 9000, 9, 0, 6, 0, 40, 80, 120, 160, 0, 99, 1}),
         "seq 0 fm 5 rm 7 filter 1 1"},
    };
    for (const auto& [file, zone] : cases) {
        SCOPED_TRACE(file.substr(0, 2));
        const std::string expected = std::string("{10, 20, 30, 40} ") + zone + '\n';
        ASSERT_EQ(Load(file), TAV_OK);
        EXPECT_EQ(Describe(*image_), expected);
        ASSERT_EQ(Load(file, ZoneLoadAppendZones), TAV_OK);
        EXPECT_EQ(Describe(*image_), expected + expected);
    }

    // This form has no signature: a 4-byte count, then six 4-byte fields for each zone, with the
    // rectangle in pixels.
    ASSERT_EQ(Load(Fields(4, {2, 0, 0, 9000, 9, 0, 0, 10, 20, 300, 400, 0x10002, 0})), TAV_OK);
    EXPECT_EQ(Describe(*image_), "{10, 20, 300, 400} seq 0 fm 0 rm 0 filter 0 t{0, 0, 290, 380}\n");
    EXPECT_EQ(image_->Zone(0).userdata, 0x10002u);
}

TEST_F(ZoneFiles, ReadsTheTextForms) {
    for (const std::string end : {"\r\n", "\n", "\r"}) {
        // A starts left of the page and is skipped. The line with three numbers ends the reading,
        // so B, which would fit the page, is not taken. The last number is the character code of
        // the type: 49 is '1' and 116 is 't'.
        const std::string lines = "[ZONES]" + end + "A=-5,0,9,9,0,0,49" + end + "Z=10,20,300,400,0,2,116" + end +
                                  "short=1,2,3" + end + "B=0,0,9,9,0,0,49" + end;
        ASSERT_EQ(Load(lines, ZoneLoadZones2), TAV_OK);
        EXPECT_EQ(Describe(*image_), "{10, 20, 300, 400} seq 0 fm 0 rm 0 filter 33 t{0, 0, 290, 380}\n");
    }

    const std::string before = Describe(*image_);
    const std::string sections =
        "[Main]\r\n[Zone0]\r\nRect=0,0,5000,10\r\nProperties=1,0,49\r\n"
        "[Zone1]\r\nRect=100,200,700,400\r\nProperties=1,31,116\r\nRow0=300,400,700\r\nRow1=400 700\r\n"
        "[Zone2]\r\nRect=1,2,3,4\r\n[Zone3]\r\nRect=1,2,3,4\r\n";
    EXPECT_EQ(Load(sections), TAV_ERR_FILE_READ) << "no binary form";
    // These sections go in front of the zones already there, whereas the [ZONES] list replaced
    // them. A row gives its bottom and then the right edges of its cells, in page coordinates:
    // less the zone's corner 100, 200, Row0=300,400,700 means bottom 100 and edges 300 and 600.
    ASSERT_EQ(Load(sections, ZoneLoadZones2), TAV_OK);
    EXPECT_EQ(Describe(*image_),
              "{100, 200, 700, 400} seq 1 fm 1 rm 0 filter 31 t{0, 0, 300, 100}{300, 0, 600, 100}{0, 100, 600, 200}\n"
              "{1, 2, 3, 4} seq 2 fm 0 rm 0 filter 0 1\n" +
                  before);
    EXPECT_EQ(Load("[Other]\r\n", ZoneLoadZones2), TAV_ERR_FILE_READ);
}

TEST_F(ZoneFiles, TextFormsSavedByNotepadAreRead) {
    // The UTF-8 mark is no character of the file, and the last line may lack its end.
    const std::string mark = "\xEF\xBB\xBF";
    ASSERT_EQ(Load(mark + "[Zones]\r\nA=1,2,3,4,0,0,49\r\nZ=10,20,300,400,0,2,116", ZoneLoadZones2), TAV_OK);
    const std::string zones =
        "{1, 2, 3, 4} seq 0 fm 0 rm 0 filter 0 1\n{10, 20, 300, 400} seq 1 fm 0 rm 0 filter 33 t{0, 0, 290, 380}\n";
    EXPECT_EQ(Describe(*image_), zones);
    // Read across the NUL, the rectangle of the first section would be 10, 20, 300, 400; its pieces make no zone.
    const std::string sections =
        "[Main]\r\n[Zone0]\r\nRect=10,20\0,300,400\r\nProperties=1,0,49\r\n[Zone1]\r\nRect=5,6,7,8"s;
    ASSERT_EQ(Load(mark + sections, ZoneLoadZones2), TAV_OK);
    EXPECT_EQ(Describe(*image_), "{5, 6, 7, 8} seq 1 fm 0 rm 0 filter 0 1\n" + zones);
    EXPECT_EQ(Load(mark + "[Zone", ZoneLoadZones2), TAV_ERR_FILE_READ);
}

TEST_F(ZoneFiles, ALineOfZonesTooLongToUseOrThatIsNoTextIsRefusedByItsNumber) {
    // The s suffix on the second line keeps its NUL; a plain literal would end the string there.
    const struct {
        std::string line;
        std::string refusal;
    } cases[] = {
        // Cut at its 64th character, the long line would pass for a zone, and its rest for another.
        {"B=10,20,300,400,0,2,49" + std::string(42, ' ') + "C=1,2,3,4,0,0,49", "is longer than 64 characters"},
        // Read across its NUL, the line would pass for the zone 10, 20, 300, 400.
        {"B=10,20\0,300,400,0,2,49"s, "is no text"},
    };
    const std::string zone = "A=10,20,300,400,0,2,116";
    for (const auto& [line, refusal] : cases) {
        SCOPED_TRACE(testing::PrintToString(line));
        ASSERT_EQ(Load("[Zones]\r\n" + zone + "\r\n" + line + "\r\n", ZoneLoadZones2), TAV_ERR_FILE_READ);
        char text[512] = "";
        TavGetLastError(nullptr, text, sizeof text - 1);
        EXPECT_EQ(text, path_ + ", line 3 " + refusal);
        // The zone read before the refused line stays on the page.
        EXPECT_EQ(Describe(*image_), "{10, 20, 300, 400} seq 0 fm 0 rm 0 filter 33 t{0, 0, 290, 380}\n");
    }
}

TEST_F(ZoneFiles, DamagedFilesAreRefusedOrStayOnThePage) {
    const std::string file = SaveSample();
    const std::string zones = Describe(*image_);
    // Tries each cut from an empty file to one byte short of the whole 7 + 3 * 120 = 367. Since
    // the loader appends, the comparison after the loop would show a zone that a refused file left
    // behind.
    for (size_t length = 0; length < kHeaderSize + 3 * kRecordSize; ++length) {
        ASSERT_EQ(Load(file.substr(0, length), ZoneLoadAppendZones), TAV_ERR_FILE_READ) << length;
    }
    EXPECT_EQ(Load(Header("QZ", 100, 1) + std::string(200, '\0'), ZoneLoadAppendZones), TAV_ERR_FILE_READ);
    // At 24 bytes a zone, 0x20000000 zones need 3 * 2^32 bytes, which is 0 in 32 bits, so a size
    // worked out in 32 bits would let this 12-byte file pass.
    EXPECT_EQ(Load(Fields(4, {0x20000000, 0, 0})), TAV_ERR_FILE_READ) << "the size needed exceeds 32 bits";
    EXPECT_EQ(Describe(*image_), zones);

    std::mt19937 random(3);
    for (int run = 0; run < 500; ++run) {
        std::string mutated = file;
        for (int i = 0; i < 8; ++i) mutated[random() % mutated.size()] = static_cast<char>(random());
        // The result is ignored, since a file with changed bytes may still be readable. What
        // counts is that the zones on the page afterwards lie within it or are empty.
        Load(mutated);
        for (const CZone& zone : image_->Zones()) {
            ASSERT_TRUE(Contains(image_->Bounds(), zone.rect) || IsEmpty(zone.rect)) << run;
        }
    }
}

}  // namespace
}  // namespace tav::test

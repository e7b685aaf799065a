/*
 * Draws barcodes and mark boxes on test pages, has them recognised, and checks the text, type and
 * position that come back. SymbolImage runs the external zint program for the barcodes, so those
 * tests need it on the path; the mark tests draw their own shapes. Tests that change the barcode
 * types or a setting end with TavSetDefaults, so that the change does not carry over.
 */
#include <cmath>
#include <cstdio>

#include "engines/reading.h"

namespace tav::test {
namespace {

// GoogleTest makes a new fixture for each test, so the member lives exactly as long as one test.
class BarcodesAndMarks : public testing::Test {
    StartedLibrary library_;
};

/// Draws the symbol that zint makes of the text. Its dump has one line for each row, of four modules a digit.
ImagePtr SymbolImage(const std::string& symbology, const std::string& text, int copies = 1) {
    std::vector<std::string> rows(1);
    // The symbology is not quoted, so it can carry further options, as "CODE39 --vers=1" does. The
    // text stands in single quotes and must not contain one.
    FILE* const dump = popen(("zint --dump -b " + symbology + " -d '" + text + "'").c_str(), "r");
    for (int c; (c = fgetc(dump)) != EOF;) {
        if (c == '\n') rows.emplace_back();
        // Each hex digit is kept as its value from 0 to 15, not as a character. Blanks in the dump
        // are skipped.
        if (std::isxdigit(c)) rows.back() += static_cast<char>(std::stoi(std::string(1, c), nullptr, 16));
    }
    EXPECT_EQ(pclose(dump), 0);
    // The dump ends with a newline, which has opened one row too many.
    rows.pop_back();

    constexpr int kModule = 4, kMargin = 100, kCopyDistance = 800;
    // A single row is a linear code and gets bars 150 pixels high. Several rows form a matrix
    // code, whose modules must be square.
    const int rowHeight = rows.size() == 1 ? 150 : kModule;
    TestPage page({1200, copies * kCopyDistance}, 300);
    for (int y = kMargin; const std::string& row : rows) {
        for (int module = 0; module < 4 * std::ssize(row); ++module) {
            const int x = kMargin + module * kModule;
            // The shift binds before the &, so the highest bit is the leftmost module: the digit
            // A, binary 1010, has modules 0 and 2 dark.
            if (!(row[module / 4] & 8 >> module % 4)) continue;
            // Repeats the module in each copy, 800 pixels further down: with two copies the first
            // row is at 100 and at 900.
            for (int top = y; top < copies * kCopyDistance; top += kCopyDistance) {
                page.Fill({x, top, x + kModule, top + rowHeight}, 0);
            }
        }
        y += rowHeight;
    }
    return SingleZoneImage(page);
}

TEST_F(BarcodesAndMarks, SymbolsComeBackWithTheirType) {
    const struct {
        std::string symbology, text;
        tagRECOGNITIONMODULE module;
        tagFILLINGMETHOD method;
        BAR_TYPE type;
    } cases[] = {{"CODE128", "Parcel 42-B", RM_BARCODE, FM_BARCODE, BAR_CODE128},
                 {"EANX", "4006381333931", RM_BARCODE, FM_BARCODE, BAR_EAN},
                 {"CODE39", "SHELF7", RM_BARCODE_2D, FM_BARCODE, BAR_CODE39},
                 {"AZTEC", "seat 14C", RM_BARCODE_2D, FM_BARCODE_2D, BAR_2D},
                 {"DATAMATRIX", "lot 5521", RM_BARCODE, FM_BARCODE_2D, BAR_2D},
                 {"QRCODE", "invoice/2024/0815", RM_BARCODE_2D, FM_BARCODE_2D, BAR_2D}};
    for (const auto& [symbology, text, module, method, type] : cases) {
        SCOPED_TRACE(symbology);
        const ImagePtr image = SymbolImage(symbology, text);
        // Stops the test on a difference, because the checks below need a first letter.
        ASSERT_EQ(Read(*image, module, method), std::u16string(text.begin(), text.end()) + u'\n');
        EXPECT_EQ(image->Letters().front().alternatives[0], type);
        BAR_TYPE last{};
        EXPECT_EQ(TavGetLastBarType(&last), TAV_OK);
        EXPECT_EQ(last, type);
        // The symbol starts at the margin of 100 pixels; one module of 4 pixels is allowed either
        // way.
        EXPECT_NEAR(image->Letters().front().left, 100, 4);
    }
}

TEST_F(BarcodesAndMarks, EveryEnabledFormOfATypeIsRead) {
    // When a plain and a checked form are both enabled, the check digit decides the type. For
    // 1234567 the weights 3 and 1 in turn give a sum of 60, so the check digit is 0: 12345670 is
    // reported as checked, 12345678 as plain. A UPC-A symbol read as EAN gains a leading zero.
    const struct {
        std::string symbology, text;
        std::vector<BAR_TYPE> enabled;
        std::u16string read;
        BAR_TYPE type;
    } cases[] = {{"CODE39", "SHELF7", {BAR_CODE39, BAR_CODE39_CHECKED}, u"SHELF7", BAR_CODE39},
                 {"CODE39 --vers=1", "SHELF7", {BAR_CODE39, BAR_CODE39_CHECKED}, u"SHELF7", BAR_CODE39_CHECKED},
                 {"CODE39", "SHELF7", {BAR_CODE39_START_STOP}, u"*SHELF7*", BAR_CODE39_START_STOP},
                 {"EXCODE39", "Shelf", {BAR_CODE39_FULL_ASCII}, u"Shelf", BAR_CODE39_FULL_ASCII},
                 {"C25INTER", "12345678", {BAR_ITF, BAR_ITF_CHECKED}, u"12345678", BAR_ITF},
                 {"C25INTER", "12345670", {BAR_ITF, BAR_ITF_CHECKED}, u"12345670", BAR_ITF_CHECKED},
                 {"UPCA", "03600029145", {BAR_UPC_A}, u"036000291452", BAR_UPC_A},
                 {"UPCA", "03600029145", {BAR_EAN}, u"0036000291452", BAR_EAN},
                 {"UPCE", "0425261", {BAR_UPC_E}, u"04252614", BAR_UPC_E},
                 {"EANX", "9638507", {BAR_EAN}, u"96385074", BAR_EAN},
                 {"EANX", "400638133393+12", {BAR_EAN, BAR_EAN_SUPPLEMENT}, u"4006381333931 12", BAR_EAN_SUPPLEMENT},
                 {"CODABAR", "A40156B", {BAR_CODABAR}, u"40156", BAR_CODABAR},
                 {"CODE93", "SHELF7", {BAR_CODE93}, u"SHELF7", BAR_CODE93},
                 {"GS1_128", "[10]A7", {BAR_CODE128, BAR_UCC_128}, u"10A7", BAR_UCC_128}};
    for (const auto& [symbology, text, enabled, read, type] : cases) {
        SCOPED_TRACE(symbology + " " + text);
        // Starts with all types off, so only those of this case are enabled.
        BAR_ENA types[BAR_TYPE_COUNT] = {};
        for (const BAR_TYPE each : enabled) types[each] = true;
        ASSERT_EQ(TavSetBarTypes(types), TAV_OK);
        const ImagePtr image = SymbolImage(symbology, text);
        EXPECT_EQ(Read(*image, RM_BARCODE, FM_BARCODE), read + u'\n');
        // The comparison above has already failed then; going on lets the remaining cases run.
        if (image->Letters().empty()) continue;
        EXPECT_EQ(image->Letters().front().alternatives[0], type);
        // The bars are 150 pixels high, so the letter must cover more than half of them.
        EXPECT_GT(image->Letters().front().height, 75);
    }
    TavSetDefaults();
}

TEST_F(BarcodesAndMarks, TwoSymbolsAlikeAreBothRead) {
    EXPECT_EQ(Read(*SymbolImage("CODE128", "Twin", 2), RM_BARCODE, FM_BARCODE), u"Twin\nTwin\n");
}

TEST_F(BarcodesAndMarks, AWrongCheckDigitGivesARejectedLetter) {
    BAR_ENA types[BAR_TYPE_COUNT] = {};
    // Only the checked form is enabled, while the symbol is made without a check digit.
    types[BAR_CODE39_CHECKED] = true;
    ASSERT_EQ(TavSetBarTypes(types), TAV_OK);
    const ImagePtr image = SymbolImage("CODE39", "SHELF7");
    // The zones are assigned and recognised step by step, because the test is about the status, a
    // warning that still comes with a letter.
    AssignZones(*image, RM_BARCODE, FM_BARCODE);
    EXPECT_EQ(TavRecognize(image->Handle(), "."), TAV_WARN_BAD_BARCODE);
    EXPECT_EQ(TextOf(image->Letters()), u"~\n");
    TavSetDefaults();
}

// Sets no types, so it depends on Code 93 being off by default. The same symbol is read above once
// BAR_CODE93 is enabled.
TEST_F(BarcodesAndMarks, ATypeThatIsNotEnabledIsNotRead) {
    const ImagePtr image = SymbolImage("CODE93", "SHELF7");
    AssignZones(*image, RM_BARCODE, FM_BARCODE);
    EXPECT_NE(TavRecognize(image->Handle(), "."), TAV_OK);
    EXPECT_TRUE(image->Letters().empty());
}

TEST_F(BarcodesAndMarks, OnlyInkInsideTheFrameIsAMark) {
    enum { kEmpty, kTicked, kFilled, kBoxCount };
    TestPage page({600, 200}, 300);
    for (int box = 0; box < kBoxCount; ++box) {
        const int x = 100 + 150 * box;
        page.Fill({x, 70, x + 60, 130}, 0);
        // Hollows the box out to a frame 4 pixels thick; the filled one stays solid.
        if (box != kFilled) page.Fill({x + 4, 74, x + 56, 126}, 255);
        // The stroke runs diagonally from 8 to 51 pixels into the box and so never touches the
        // frame, whose inner edges are at 4 and 56.
        for (int i = 8; box == kTicked && i < 48; ++i) page.Fill({x + i, 70 + i, x + i + 4, 72 + i}, 0);
    }
    const ImagePtr image = ToImage(page);
    // Each zone leaves 10 pixels around its box, so the frame lies wholly inside.
    for (int box = 0; box < kBoxCount; ++box) AppendZone(*image, {90 + 150 * box, 60, 170 + 150 * box, 140});

    EXPECT_EQ(Read(*image, RM_OMR, FM_OMR), u"0\n1\n1\n");
    // The same image is read again, and only the answer for the filled box changes, from 1 to 0.
    ASSERT_EQ(OcrChangeSetting("Omr Fill = Yes"), TAV_OK);
    EXPECT_EQ(Read(*image, RM_OMR, FM_OMR), u"0\n1\n0\n");
    TavSetDefaults();
}

TEST_F(BarcodesAndMarks, ARoundFrameIsNoMarkAndNorIsDirtBesideAFrame) {
    TestPage page({600, 200}, 300);
    // Paints the pixels whose distance from the centre lies between innerRadius and 25. With 22
    // this is a thin ring, with 0 a solid disc, which is the one that counts as a mark.
    const auto drawRing = [&](int centerX, int innerRadius) {
        for (int y = -25; y <= 25; ++y) {
            for (int x = -25; x <= 25; ++x) {
                const double radius = std::hypot(x, y);
                if (radius >= innerRadius && radius <= 25)
                    page.Fill({centerX + x, 100 + y, centerX + x + 1, 101 + y}, 0);
            }
        }
    };
    drawRing(100, 22);
    drawRing(250, 0);
    page.Fill({380, 80, 420, 120}, 0);
    page.Fill({384, 84, 416, 116}, 255);
    // Two specks outside the frame, which spans 380 to 420, but inside the zone, which spans 360
    // to 440. They must not turn the empty box into a marked one.
    page.Fill({362, 62, 364, 64}, 0);
    page.Fill({436, 136, 438, 138}, 0);
    const ImagePtr image = ToImage(page);
    for (const int centerX : {100, 250, 400}) AppendZone(*image, {centerX - 40, 60, centerX + 40, 140});

    EXPECT_EQ(Read(*image, RM_OMR, FM_OMR), u"0\n1\n0\n");
}

}  // namespace
}  // namespace tav::test

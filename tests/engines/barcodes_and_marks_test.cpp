#include <cstdio>

#include "engines/reading.h"

namespace tav::test {
namespace {

class BarcodesAndMarks : public testing::Test {
    StartedLibrary library_;
};

/// Draws the symbol that zint makes of the text. Its dump has one line for each row, of four modules a digit.
ImagePtr SymbolImage(const std::string& symbology, const std::string& text) {
    std::vector<std::string> rows(1);
    FILE* const dump = popen(("zint --dump -b " + symbology + " -d '" + text + "'").c_str(), "r");
    for (int c; (c = fgetc(dump)) != EOF;) {
        if (c == '\n') rows.emplace_back();
        if (std::isxdigit(c)) rows.back() += static_cast<char>(std::stoi(std::string(1, c), nullptr, 16));
    }
    EXPECT_EQ(pclose(dump), 0);
    rows.pop_back();

    constexpr int kModule = 4, kMargin = 100;
    const int rowHeight = rows.size() == 1 ? 150 : kModule;
    TestPage page({1200, 500}, 300);
    for (int y = kMargin; const std::string& row : rows) {
        for (int module = 0; module < 4 * std::ssize(row); ++module) {
            const int x = kMargin + module * kModule;
            if (row[module / 4] & 8 >> module % 4) page.Fill({x, y, x + kModule, y + rowHeight}, 0);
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
                 {"QRCODE", "invoice/2024/0815", RM_BARCODE_2D, FM_BARCODE_2D, BAR_2D}};
    for (const auto& [symbology, text, module, method, type] : cases) {
        SCOPED_TRACE(symbology);
        const ImagePtr image = SymbolImage(symbology, text);
        ASSERT_EQ(Read(*image, module, method), std::u16string(text.begin(), text.end()) + u'\n');
        EXPECT_EQ(image->Letters().front().alternatives[0], type);
        BAR_TYPE last{};
        EXPECT_EQ(TavGetLastBarType(&last), TAV_OK);
        EXPECT_EQ(last, type);
        EXPECT_NEAR(image->Letters().front().left, 100, 4);
    }
}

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
        if (box != kFilled) page.Fill({x + 4, 74, x + 56, 126}, 255);
        for (int i = 8; box == kTicked && i < 48; ++i) page.Fill({x + i, 70 + i, x + i + 4, 72 + i}, 0);
    }
    const ImagePtr image = ToImage(page);
    for (int box = 0; box < kBoxCount; ++box) AppendZone(*image, {90 + 150 * box, 60, 170 + 150 * box, 140});

    EXPECT_EQ(Read(*image, RM_OMR, FM_OMR), u"0\n1\n1\n");
    ASSERT_EQ(OcrChangeSetting("Omr Fill = Yes"), TAV_OK);
    EXPECT_EQ(Read(*image, RM_OMR, FM_OMR), u"0\n1\n0\n");
    TavSetDefaults();
}

}  // namespace
}  // namespace tav::test

// The intermediate document, as a converter that copies it sees it.
#include <regex>
#include <tav/locked_bitmap.hpp>

#include "textout/text_pages.h"

namespace tav::test {
namespace {

using testing::HasSubstr;
using testing::Not;

const std::string kTextWindow = "<APO 0,0,0,900,900,0,0,900,900,1>";
const std::string kTableWindow = "<APO 1,0,0,900,900,0,0,900,900,1>";

// The tests call this before they build their TextOutput, so the double is in place when
// converters are looked up.
[[nodiscard]] bool EnterHomeWithCapture(const char* module = "W4W108T.DLN") {
    if (!EnterTempHome()) return false;
    InstallDouble("CONVERTER.DLN", module);
    return true;
}

/// Without the long bitmaps of tab stops.
std::string Captured(TextOutput& output, const char* format = "Captured") {
    return std::regex_replace(Spelled(output.Document(format)), std::regex("<NTB [^>]*>"), "");
}

// Reads the current values first, so changing one field leaves the other document parameters as
// they were.
template <class Change>
void ChangeDocumentParameters(Change change) {
    OUTDOCUMENT document;
    TxtGetoutputParameters(&document, nullptr, nullptr, nullptr);
    change(document);
    TxtSetoutputParameters(&document, nullptr, nullptr, nullptr);
}

TEST(Intermediate, StatesPagesParagraphsAndStyles) {
    if (!EnterHomeWithCapture()) return;
    TextOutput output;
    // The second BBT and the unknown XYZ have to vanish: the expected text has one BBT per page
    // and no XYZ.
    const std::string right = "<BNP 240,1,1440,0,1440,1><SFF 1,0,-1><SFS 12><BBT><BBT>a<XYZ 1><HNL>";
    // The page is given twice because a change of setting states the old value before the new one:
    // STP begins with 0,6 on the first page and with 6,6 on the second.
    output.SetModel(kPageStart + kTextWindow + right + "<EOP>" + kPageStart + kTextWindow + right + "<EOP>");
    const std::string frame = "<APO 00,1,4,0,2,1,900,900,0,0,0,0,0,0,0000,0,0,,0>";
    const std::string indents = "<RUL 01,2,1440,-72,L,R><IPS 10,10,1440,1440,12312>";
    EXPECT_EQ(Captured(output),
              "<DID 3><FDT 4,3,00,0,Times New Roman,00,1,Arial,00,2,Courier New,00,3,Courier New,00>"
              "<SPF 0,0,12,0,200,Times New Roman><POR 0><SFL 0,0,66,60,15840,14400><PGW 85,12240>"
              "<RSM 0,0,10,75,1440,10800><STP 0,6,1440><SBP 6,1440><SLG 1031>" +
                  frame + indents +
                  "<BRA><SBF 240,2><SPF 12,0,0,1,-20,Arial><SPF 0,1,10,1,240,Arial><BBT><AFR>a<EAT><HNL><ERJ><EBT><APF>"
                  "<HNP><POR 0><SFL 15840,14400,66,60,15840,14400><PGW 85,12240>"
                  "<RSM 10,75,10,75,1440,10800><STP 6,6,1440><SBP 6,1440><SLG 1031>" +
                  frame + indents +
                  "<SBF 240,2><SPF 10,1,0,1,-20,Arial><SPF 0,1,10,1,240,Arial><BBT><AFR>a<EAT><HNL><ERJ><EBT><APF>");
    // Captured strips this command, so its start is checked on the full text.
    EXPECT_THAT(Spelled(output.Document("Captured")), HasSubstr("<NTB 80,20,00,"));
}

TEST(Intermediate, ChoosesThePaper) {
    if (!EnterHomeWithCapture()) return;
    TextOutput output;
    const auto page = [](const std::string& size) {
        return "<PDT 6.0,,0,,0,1,0,0,1,0," + size + ",0,0,9,9,0,0,2><EOP>";
    };
    // A scan of A4 rounded to whole pixels is up to a pixel longer or wider than A4, and still A4.
    constexpr char kA4[] = ",16837,15397><PGW 83,11905>";
    // An expectation holds the page height, the text height, which is 1440 twips less, and after
    // PGW the width in units of 144 twips and in twips: 12240 / 144 = 85. At 300 dpi a pixel is
    // 4.8 twips, so 3510 pixels are 16848 twips. That exceeds the 16837 of A4 by more than a
    // pixel, and the paper of 20160 twips is taken.
    const std::pair<const char*, const char*> papers[] = {{"300,2479,3507", kA4},
                                                          {"300,2480,3508", kA4},
                                                          {"200,1654,2339", kA4},
                                                          {"300,2480,3510", ",20160,18720><PGW 85,12240>"},
                                                          {"300,3300,2550", ",12240,10800><PGW 110,15840>"},
                                                          {"300,300,310", ",5952,4512><PGW 29,4195>"}};
    for (const auto& [size, paper] : papers) {
        output.SetModel(page(size));
        EXPECT_THAT(Captured(output), HasSubstr(paper)) << size;
    }
    // Without a resolution, pixels cannot be turned into a length.
    output.SetModel(page("0,10,10"));
    EXPECT_EQ(output.Convert("Captured"), TAV_ERR_TXT_MALFORMED);

    // Neither page is as large as the expected paper: the maximum joins the width of the first,
    // 2550 pixels, with the height of the second, 3300.
    output.SetModel(page("300,2550,100") + page("300,100,3300"));
    for (const int paper : {int{OUT_PAPER_FROM_IMAGE_MAXIMUM}, 20}) {
        ChangeDocumentParameters([&](OUTDOCUMENT& document) {
            document.PaperSize = OUT_PREDEFINED;
            document.nPaperSize = paper;
        });
        EXPECT_EQ(output.Convert("Captured"), paper == 20 ? TAV_ERR_TXT_ARGUMENT : TAV_OK);
        if (paper == 20) break;
        EXPECT_THAT(Captured(output), HasSubstr("15840,14400><PGW 85,12240><SPF"));
    }
}

TEST(Intermediate, WritesTablesByCellsAndByTabs) {
    if (!EnterHomeWithCapture()) return;
    TextOutput output;
    const std::string text(70, 'x');  // more than two blocks of the file
    // The cell edges are 2000, 5000 and 6000 in the first row but 5000 and 6000 in the second, so
    // d covers two of the three columns.
    output.SetModel(kPageStart + kTableWindow + "<CEL 3,9,2000,3000,1000>a<NEC><NTB 1,50,1>" + text +
                    "<HNL>2<HNL><NTB 1,70,1>3<NEC>c<NCR><CEL 2,9,5000,1000>d<NEC>e<NCR>");
    const std::string row = "<BRO 3,0,0,1111,1111,1111,0>";
    // Counted from 1440, the edges are 3440, 6440 and 7440 twips. They also appear in units of 144
    // twips, rounded down: 10, 23, 44 and 51. The column that d covers is still written, as an
    // empty cell whose fourth number is 1.
    EXPECT_THAT(Captured(output),
                HasSubstr("<CDS 08,3,10,23,0,23,44,0,44,51,0,1440,3440,0,3440,6440,0,6440,7440,0><BCM>" + row +
                          "<BCO 1,1,1,0,0,2,2>a<HCB><BCO 2,1,1,0,3,2,2><RUL 01,1,1490,R>" + text +
                          "<HNL>2<HNL><RUL 01,1,1510,R>3<HCB><BCO 3,1,1,0,0,2,2>c<HCB>" + row +
                          "<BCO 1,2,1,0,0,2,2>d<HCB><BCO 2,1,1,1,0,2,2><HCB><BCO 3,1,1,0,0,2,2>e<ECM><HNL>"));

    TxtSetoutputLevel(OL_PART_FORMAT);
    // As tabs, a line has one stop per cell. The stop of the middle cell is at 3454 without a
    // ruler, and at 3504 and 3524 with rulers of 50 and 70. Cells whose text has ended still get
    // their tab, or later cells would slip to the left.
    EXPECT_THAT(Captured(output), HasSubstr("<RUL 01,3,1454,3504,6454,L,R,L><TAB>a<TAB>" + text + "<TAB>c<HNL>" +
                                            "<RUL 01,3,1454,3454,6454,L,L,L><TAB><TAB>2<TAB><HNL>"
                                            "<RUL 01,3,1454,3524,6454,L,R,L><TAB><TAB>3<TAB><HNL>"
                                            "<RUL 01,2,1454,6454,L,L><TAB>d<TAB>e<HNL>"));

    // Each ruler of a cell's line moves its stop on.
    output.SetModel(kPageStart + kTableWindow + "<CEL 2,9,2000,3000><NTB 1,50,1>x<NTB 1,30,2>y<NEC>z<NCR>");
    // The stop is at 1440 + 50 + 30 = 1520, and the last ruler decides the alignment: its 2 gives
    // C.
    EXPECT_THAT(Captured(output), HasSubstr("<RUL 01,2,1520,3440,C,L><TAB>xy<TAB>z<HNL>"));
}

TEST(Intermediate, KeepsTheTextOfCellsBeyondTheTablesLists) {
    if (!EnterHomeWithCapture()) return;
    TextOutput output;
    std::string wideRow = "<CEL 130,9";
    std::string wideCells;
    for (int cell = 0; cell < 130; ++cell) {
        wideRow += ",100";
        wideCells += (cell == 0 ? "" : "<NEC>") + std::string(1, static_cast<char>('A' + cell % 26));
    }
    // The first row announces one cell and brings three, and the second has 130. Whatever exceeds
    // the lists must still come out as text.
    output.SetModel(kPageStart + kTableWindow + "<CEL 1,9,2000>a<NEC>b<NEC>c<NCR>" + wideRow + ">" + wideCells +
                    "<NCR><EOP>");
    for (const OUTPUTLEVEL level : {OL_FULL_FORMAT, OL_PART_FORMAT}) {
        TxtSetoutputLevel(level);
        const std::string text = std::regex_replace(Captured(output), std::regex("<[^>]*>"), "");
        EXPECT_THAT(text, HasSubstr("abc")) << level;
        // Cell 98 holds U, as 98 % 26 = 20, so this run is the last 32 cells in their order.
        EXPECT_THAT(text, HasSubstr("UVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ")) << level;
    }
}

TEST(Intermediate, SpellsCharactersForItsFormatAndRestoresThePage) {
    if (!EnterHomeWithCapture()) return;
    InstallDouble("CONVERTER.DLN", "W4W999T.DLN");
    TextOutput output;
    LetterPage page;
    page.Line(page.Zone({0, 0, 900, 400}), {0, 0}, u"aé");
    output.Append(page);
    const char* word = "Microsoft Word for Windows 97, 2000";
    // In Unicode even the plain a is spelled out, as 0061. Under Windows ANSI it passes as it
    // stands and only é is spelled out.
    const std::string asUnicode = "<XCS 6666,0061><UCS 61><XCS 6666,00E9><UCS 82>";

    ChrSetExport("Windows ANSI");
    EXPECT_THAT(Captured(output, "HTML Level 3"), HasSubstr(">a<XCS 819,E9><UCS 82>"));
    ChrSetExport("Unicode");
    EXPECT_THAT(Captured(output, "HTML Level 3"), HasSubstr(asUnicode));
    EXPECT_THAT(Captured(output, word), HasSubstr(asUnicode));

    // Half of "ě" in 16 bits is ESC, which a converter would take for the start of a command.
    page.Line(page.Zone({0, 400, 900, 800}), {0, 400}, u"ě");
    output.Append(page);
    // The letter is U+011B, low byte first: 1B is spelled out and the high byte 01 follows as it
    // is.
    EXPECT_THAT(Captured(output), HasSubstr("<XCS 819,1B><UCS 88>\x01<HNL>"));

    ChrSetExport("WordPerfect Old");
    // The same converter result can mean success for one format and failure for another: 5 is
    // accepted for HTML Level 3, but for Word it is reported as 2693, which is 2688 + 5.
    const std::tuple<const char*, const char*, int> results[] = {
        {"12", word, TAV_OK}, {"5", "HTML Level 3", TAV_OK}, {"5", word, 2693}, {"7", word, 2695}};
    for (const auto& [given, format, expected] : results) {
        setenv("TAV_TEST_CONVERTER_RESULT", given, 1);
        EXPECT_EQ(output.Convert(format), expected) << given;
        BYTE bytes[4] = {};
        int length = 0;
        ChrConv2Export(U2I(u'é'), sizeof bytes, bytes, &length);
        // The character set chosen before the conversion must be in force again after it, whether
        // it succeeded or failed.
        EXPECT_EQ(bytes[0], CHR_VARIANT_WP_OLD);
    }
}

TEST(Intermediate, IsConvertedOnItsOwnAndThenDeleted) {
    if (!EnterHomeWithCapture()) return;
    TextOutput output;
    output.SetModel(kPageStart + kTextWindow + "word<HNL><EOP>");
    const std::string intermediate = output.folder.Write("icf", output.Document("Captured"));
    const TXTCONVERT job{intermediate.c_str(), output.document.c_str(), 0};
    TxtSetTextformat("Text - Standard");
    // This format does not take the intermediate document. The refusal has to leave the file in
    // place, because the next call reads it.
    EXPECT_EQ(ICFConvert(&job), TAV_ERR_TXT_ARGUMENT);
    TxtSetTextformat("ASCII Standard for DOS");
    EXPECT_EQ(ICFConvert(&job), TAV_OK);
    EXPECT_EQ(ReadFileText(output.document), "word\n");
    EXPECT_THAT(output.folder.Names(), Not(testing::Contains("icf")));
}

TEST(Intermediate, ASuspectWordTakesItsMarkColour) {
    if (!EnterHomeWithCapture()) return;
    TextOutput output;
    LetterPage page;
    const std::span<tagLETTER> letters = page.Line(page.Zone({0, 0, 900, 400}), {0, 0}, u"a bad c");
    // Spaces have no letters of their own, so letters 1 to 3 are b, a and d.
    for (tagLETTER& letter : letters.subspan(1, 3)) letter.doubt = TAV_DOUBT_SUSPECT_WORD;
    output.Append(page);

    const OUTMARK marks{0, 0, 0, 0x0C, {}};
    ASSERT_EQ(TxtSetoutputParameters(nullptr, nullptr, nullptr, &marks), TAV_OK);
    EXPECT_THAT(Captured(output), HasSubstr("a <BCL 12,255,0,0>bad<ECL"));
}

/// The rows at the end of the one picture, without their run lengths.
std::vector<BYTE> PictureRows(const std::string& spelled, size_t rowBytes, size_t height) {
    const size_t end = spelled.find('>', spelled.find("<PCT "));
    // A length byte precedes each run of up to 127 bytes, so a row of 200 bytes takes 202 and one
    // of 600 takes 605. Three more bytes close the picture. Counting back from the end, at two
    // digits per byte, finds the rows without reading the header.
    const size_t storedBytes = height * (rowBytes + (rowBytes + 126) / 127) + 3;
    size_t position = end - 2 * storedBytes;
    const auto next = [&] { return static_cast<BYTE>(std::stoi(spelled.substr((position += 2) - 2, 2), nullptr, 16)); };
    std::vector<BYTE> rows;
    while (rows.size() < rowBytes * height) {
        for (int run = next(); run > 0; --run) rows.push_back(next());
    }
    return rows;
}

TEST(Intermediate, PicturesAreCutFromTheImageFile) {
    if (!EnterHomeWithCapture()) return;
    TextOutput output;
    // The left and right edges are multiples of 8, so at one bit per pixel the cut falls on whole
    // bytes, from 40 / 8 = 5 to 240 / 8 = 30.
    const RECT area{40, 10, 240, 210};
    const std::string file = output.folder.Path("page.bmp");
    for (const WORD depth : {1, 8, 24}) {
        ImagePtr image = BlankImage({320, 300});
        ASSERT_TRUE(image->Create({320, 300}, {300, 300}, depth));
        image->SetFormat(0);
        std::vector<BYTE> expected;
        {
            // The lock ends with this block, before the image is saved.
            const LockedBitmap bitmap(*image);
            for (int y = area.top; y < area.bottom; ++y) {
                for (int x = area.left * depth / 8; x < area.right * depth / 8; ++x) {
                    expected.push_back(bitmap.Row(y)[x] = static_cast<BYTE>(x * 7 + y));
                }
            }
        }
        // The bitmap stores blue, green, red, and the picture red, green, blue.
        for (size_t i = 0; depth == 24 && i < expected.size(); i += 3) std::swap(expected[i], expected[i + 2]);
        ASSERT_EQ(TavSaveImg(file.c_str(), FF_BMP_NO, image->Handle(), 0), TAV_OK);
        image->SetPathName(file.c_str(), 0);

        LetterPage page(std::move(image));
        page.Zone(area, ZONE_TYPE_GRAPHICS);
        // Append adds to the model, and PictureRows expects a single picture, so the page of the
        // previous depth has to go.
        WriteFileText(output.model, "");
        output.Append(page);
        EXPECT_EQ(PictureRows(Spelled(output.Document("Captured")), 200 * depth / 8, 200), expected) << depth;
        EXPECT_THAT(output.Document("Rich Text Format for Windows"), HasSubstr(R"(\picw200\pich200\picwgoal960)"));
        // Pixels are fetched at conversion: once the file is gone, the same model gives a document
        // without the picture.
        std::remove(file.c_str());
        EXPECT_THAT(Spelled(output.Document("Captured")), Not(HasSubstr("<PCT")));
    }
    output.SetModel("<PDT 6.0,*4096,0,,0,1,0,0,1,0,300,9,9,0,0,9,9,0,1,2><APO 2,0,0,90,90,0,0,90,90,1><EOP>");
    EXPECT_EQ(output.Convert("Captured"), TAV_OK);
}

TEST(Intermediate, APictureWhoseFileHoldsAPageTooLargeToRecogniseIsLeftOut) {
    if (!EnterHomeWithCapture()) return;
    TextOutput output;
    const std::string file = output.folder.Path("page.bmp");
    ImagePtr image = BlankImage({320, 300});
    image->SetPathName(file.c_str(), 0);
    LetterPage page(std::move(image));
    page.Zone({40, 10, 240, 210}, ZONE_TYPE_GRAPHICS);
    // The model takes over the file's name here, and the file itself is written afterwards with
    // another width than the page had.
    output.Append(page);
    // The file that the model names now holds a page 23.33 inches wide even at 600 dpi, which is not loaded.
    ASSERT_EQ(TavSaveImg(file.c_str(), FF_BMP_NO, BlankImage({14000, 300})->Handle(), 0), TAV_OK);
    EXPECT_THAT(Spelled(output.Document("Captured")), Not(HasSubstr("<PCT")));
}

}  // namespace
}  // namespace tav::test

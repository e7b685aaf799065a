/*
 * Builds the sample image by typesetting a page, rendering it, adding its true zones, cutting the
 * table into cells and attaching the letters. The conversion half runs a text model through a list
 * of output formats, overwriting one scratch document.
 */
#include "support/sample_page.h"

#include <tav/table.h>
#include <tav/text_output.h>

#include "platform/rect.h"
#include "support/target.h"

namespace tav::fuzz {
namespace {

constexpr RECT kTable = {20, 120, 220, 200};
// Counts from 0 in the order of Typeset, where the table follows the paragraph; reordering the
// zones there means changing this.
constexpr int kTableZone = 1;

test::TestPage Typeset() {
    test::TestPage page({320, 240}, 100);
    page.Paragraph({20, 20, 110, 100}, "Ab cd-\nef gh.", {.italic = true});
    page.Table(kTable, {{"i", "1.5"}, {"j\nk", "2"}}, {.thickness = 1, .text = {.bold = true}});
    page.Picture({250, 20, 280, 40});
    return page;
}

}  // namespace

test::ImagePtr SamplePage() {
    static const test::TestPage page = Typeset();
    test::ImagePtr image = test::ToImage(page);
    test::AppendTrueZones(*image, page);

    const HIMG handle = image->Handle();
    Require(Succeeds(TableCreateTableInfo(handle, kTableZone)), "the table gets a grid");
    // Cuts first at y = (120 + 200) / 2 = 160, then at x = (20 + 220) / 2 = 120, giving the two
    // rows and two columns of the typeset table.
    for (const bool vertical : {false, true}) {
        const int middle = vertical ? (kTable.left + kTable.right) / 2 : (kTable.top + kTable.bottom) / 2;
        TableSelectCells(handle, kTableZone, &kTable);
        TableSplitCells(handle, kTableZone, vertical, middle, 1, 1);
        TableEndSelection(handle, kTableZone);
    }
    test::AttachLetters(*image, test::TrueLetters(page));
    return image;
}

void WriteDocuments(const std::string& textModel) {
    for (const char* format : {"ASCII Standard for Windows", "Rich Text Format for Windows", "Unicode - Standard",
                               "HTML 4.0", "RTF Word 97"}) {
        Require(Succeeds(TxtSetTextformat(format)), "the converters are installed");
        const std::string document = ScratchPath("document");
        const TXTCONVERT job{textModel.c_str(), document.c_str(), u'^'};
        // A refused conversion is accepted here, but Succeeds still aborts on TAV_ERR_EXCEPTION.
        Succeeds(TxtConvert(&job));
    }
}

}  // namespace tav::fuzz

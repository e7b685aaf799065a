// Text-model files: read back into an image, and converted on both routes.
#include <tav/text_model.h>
#include <tav/text_output.h>

#include <algorithm>

#include "support/sample_page.h"
#include "support/target.h"

namespace tav::fuzz {
namespace {

/// With marks, a conversion reads the model once more, to put them in.
void SetMarks(bool areOn) {
    const BYTE color = areOn ? OUT_COLOR_RED : 0;
    OUTMARK marks{color, color, color, color, {}};
    std::ranges::fill(marks.Texts, areOn ? u"*" : u"");
    TxtSetoutputParameters(nullptr, nullptr, nullptr, &marks);
}

}  // namespace

void Consume(std::string_view input) {
    const std::string path = InputFile(input);
    const test::ImagePtr image = test::BlankImage({320, 240});
    for (const int page : {0, 1}) Succeeds(AtmReadAtm(path.c_str(), page, image->Handle()));
    for (const OUTPUTLEVEL level : {OL_FULL_FORMAT, OL_NO_FORMAT}) {
        TxtSetoutputLevel(level);
        SetMarks(level == OL_NO_FORMAT);
        WriteDocuments(path);
    }
}

std::vector<std::string> MakeSeeds() {
    const test::ImagePtr page = SamplePage();
    Require(Succeeds(AtmSort(page->Handle())), "the letters can be sorted");
    const std::string path = ScratchPath("seed");
    const auto appendPage = [&] { return WrittenFile(AtmConvert(page->Handle(), path.c_str(), 0), path); };
    return {appendPage(), appendPage()};
}

}  // namespace tav::fuzz

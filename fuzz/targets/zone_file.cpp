// Binary and text zone files. The zones that have been read are walked and saved again.
#include <tav/table.h>
#include <tav/zones.h>

#include "support/sample_page.h"
#include "support/target.h"

namespace tav::fuzz {
namespace {

// Consume loads the input onto a blank page, reads each zone, passes it to WalkTable and saves the
// zones. A failed load does not stop it: whatever zones the page then has are still used.
// WalkTable gives up on a zone whose cell count is refused, and sorts the cells only after reading
// them all.
void WalkTable(HIMG image, int zone) {
    int count = 0;
    if (!Succeeds(TableGetCellNumber(image, zone, &count))) return;
    tagCELL_INFO info;
    for (int cell = 0; cell < count; ++cell) Succeeds(TableGetCellInfo(image, zone, cell, &info));
    Succeeds(TableSortCells(image, zone));
}

}  // namespace

void Consume(std::string_view input) {
    const test::ImagePtr page = test::BlankImage({800, 600});
    const HIMG image = page->Handle();
    Succeeds(TavLoadZones(image, InputFile(input).c_str()));
    for (int zone = 0; zone < page->ZoneCount(); ++zone) {
        tagZONE info;
        Succeeds(TavGetZoneInfo(image, &info, zone));
        WalkTable(image, zone);
    }
    Succeeds(TavSaveZones(image, ScratchPath("saved").c_str()));
}

std::vector<std::string> MakeSeeds() {
    const std::string path = ScratchPath("seed");
    const test::ImagePtr page = SamplePage();
    const std::string saved = WrittenFile(TavSaveZones(page->Handle(), path.c_str()), path);

    // The binary entry states its length, 28, since the literal alone would end at its first zero
    // byte, after one char.
    std::vector<std::string> seeds = {
        "[Main]\n[Zone0]\nRect=100,200,700,400\nProperties=1,31,116\nRow0=300,400,700\nRow1=400,700\n",
        "[Zones]\nAddress=100,200,700,400,1,1,49\n",
        {"\1\0\0\0\1\0\0\0\2\0\0\0\x50\0\0\0\x60\0\0\0\2\0\0\0\0\0\0\0", 28},  // the form without a signature
    };
    // Only the first two bytes are exchanged. The saved file must have at least two, or substr
    // throws.
    for (const char* signature : {"QZ", "WZ", "PZ", "RT", "RC", "RZ"}) seeds.push_back(signature + saved.substr(2));
    return seeds;
}

}  // namespace tav::fuzz

// sample_page FILE: writes a gray A4 page at 300 dpi as TIFF, with a headline, two columns and a table, a little askew.
#include <tav/images.h>
#include <tav/kernel.h>

#include "support/page_image.h"

using namespace tav::test;

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    TestPage page;
    page.Line({250, 350}, "Notice to Mariners", {.points = 24, .bold = true});
    page.Columns({250, 450, 2230, 2700}, 2, Prose(700));
    page.Table({250, 2850, 2230, 3250},
               {{"Harbour", "Depth", "Berths"}, {"North pier", "12.5", "14"}, {"Old basin", "7.0", "32"}});
    page.Skew(1);

    TavInit(0);
    const tagTAVERR error = TavSaveImg(argv[1], FF_TIFNO, ToImage(page, 8)->Handle(), false);
    TavQuit();
    return error != TAV_OK;
}

// Loading a page, from a file or the scanner, as recognition and view images.
#include <tav/image_load.h>
#include <tav/kernel.h>

#include "platform/trace.h"
#include "preprocess/loading/file_loader.h"
#include "preprocess/loading/load_rules.h"
#include "preprocess/loading/scan_loaders.h"

using namespace tav;

namespace {

// A null `file` asks for a scan. Start and end times go into tunables, where they can be read
// after the call, and the end is noted on failure too.
tagTAVERR LoadPages(const char* file, int page, DWORD flags, LoadProgress progress, LoadedPages& pages) {
    img_load_start = static_cast<int>(TavGetTimeMSec());
    Trace("ImgLoadImage2: filename=%s, page=%d, flags=%X\n", api_trace_str(file), page, flags);
    // With the tunable at 0 neither the file loader nor the scan gets a callback, so the client
    // can no longer cancel through it.
    if (!img_load_progress) progress = {};

    tagTAVERR result;
    if (file) {
        result = LoadFilePages(file, page, flags, progress, pages);
        Trace("ImgLoadImage2: nhimg=%d, return %d\n", ImageCount(pages), result);
    } else {
        result = ImgStartScan(flags, progress, pages);
        Trace("ImgStartScan returned %d\n", result);
        Trace("ImgLoadImage2: return %d\n", result);
    }
    img_load_end = static_cast<int>(TavGetTimeMSec());
    return result;
}

}  // namespace

tagTAVERR ImgLoadImage2(const char* file, int page, DWORD flags, int* resultFlags, HIMG images[4], int* count,
                        void* context, IMG_LOAD_PROGRESS progress) {
    if (!resultFlags || !images || !count) return ImgSetErrorReturn(TAV_ERR_POINTER);
    LoadedPages pages;
    const tagTAVERR result = LoadPages(file, page, flags, {progress, context}, pages);
    *count = ImageCount(pages);
    *resultFlags = pages[1].recognition ? IMG_LOAD_BOOK : 0;
    // Fills the four entries in the order recognition and view of the first page, then of the
    // second. This happens whatever the result, because a file that ends early gives images
    // together with an error. The count is taken before, while `pages` still owns the images.
    for (PageImages& loaded : pages) {
        *images++ = HandOut(loaded.recognition);
        *images++ = HandOut(loaded.view);
    }
    return result;
}

tagTAVERR ImgLoadImage(const char* file, int page, DWORD flags, HIMG* recognition, HIMG* view, void* context,
                       IMG_LOAD_PROGRESS progress) {
    if (!recognition || !view) return ImgSetErrorReturn(TAV_ERR_POINTER);
    LoadedPages pages;
    // There is room for one page here, so the book flag is removed and the page is not asked to be
    // split.
    const tagTAVERR result = LoadPages(file, page, flags & ~IMG_LOAD_BOOK, {progress, context}, pages);
    // Unlike ImgLoadImage2, this drops the images on each error, even those of a page that was
    // read in part.
    if (result != TAV_OK) pages = {};
    *recognition = HandOut(pages[0].recognition);
    *view = HandOut(pages[0].view);
    return result;
}

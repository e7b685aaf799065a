// The toolkit's functions on image files.
#include <tav/image_ops.h>
#include <tav/imagefile.h>
#include <tav/images.h>
#include <tav/kernel.h>

#include <string>

#include "platform/scope_exit.h"
#include "preprocess/interface/front.h"
#include "preprocess/loading/load_rules.h"

using namespace tav;

namespace {

// Opens the file and reads just the page's header, without loading its pixels.
tagTAVERR AskPalette(const char* path, int page, BOOL* paletted) {
    HIMF file = nullptr;
    if (const tagTAVERR error = ImfStart(path, IMF_READ, &file, IMF_TYPE_DETECT)) return error;
    // Stands after the successful start, so a file that failed to open is not closed, while every
    // later return closes it.
    const ScopeExit close([&] { ImfEnd(file); });
    tagIMAGE header;
    if (const tagTAVERR error = ImfLoadHeader(file, page, &header)) return error;
    return ImfIsPalette(file, paletted);
}

tagTAVERR GetPageInfo(const char* path, int page, IMG_INFO& info, IMF_FORMAT& format, BOOL& paletted) {
    // Set before the first call that can fail, so the caller has a defined answer on each path.
    // `info` and `format` have no such default.
    paletted = false;
    if (const tagTAVERR error = ImfGetPageInfo(path, page, &info, &format)) return error;
    // Only these depths are worth opening the file a second time for. A 1-bit or 24-bit page is
    // reported as not paletted without a call to AskPalette.
    const bool mayHavePalette = info.BitsPerPixel == 4 || info.BitsPerPixel == 8;
    if (const tagTAVERR error = mayHavePalette ? AskPalette(path, page, &paletted) : TAV_OK) return error;
    TraceImageInfo(info);
    Trace("\t*pFormat=%d\n", format);
    Trace("\t*bPaletted=%d\n", paletted);
    return TAV_OK;
}

/// The save refuses a page whose depth the format does not take without a record of its own, which would leave the text
/// of an earlier failure, of another file, as the answer's; the front records why. The save refuses such a page before
/// anything else, so its depth alone tells this refusal from the format's others, which name the file themselves.
tagTAVERR SayWhyDepthIsRefused(tagTAVERR result, const char* file, IMF_FORMAT format, HIMG image) {
    // Any other result, success included, passes through with its error record untouched.
    if (result != TAV_ERR_IMF_FORMAT) return result;
    WORD depth = 0;
    IMG_INFO info;
    // If the depth cannot be established, the save's own result stands without a new record.
    if (ImfMatchFileformat(image, format, &depth) != TAV_OK || ImgGetInfo(image, &info) != TAV_OK) return result;
    // The format takes this depth, so the refusal had another cause and the record the save made
    // must not be overwritten.
    if (depth == info.BitsPerPixel) return result;
    // Depth 0 is read as a format that takes no pages at all. Otherwise both depths are named: a
    // 24-bit page for a format that answers 1 gives "a 24-bit page is not saved in this format,
    // which takes 1-bit pages".
    const std::string cause = depth == 0 ? std::string(file) + ": pages are not saved in this format"
                                         : std::string(file) + ": a " + std::to_string(info.BitsPerPixel) +
                                               "-bit page is not saved in this format, which takes " +
                                               std::to_string(depth) + "-bit pages";
    return TavSetError(result, 0, cause.c_str());
}

}  // namespace

tagTAVERR TavGetImgFilePageInfo(const char* file, int page, IMG_INFO* info, IMF_FORMAT* format, BOOL* paletted) {
    Trace("TavGetImgFilePageInfo(LPCSTR = %s, int = %d)\n", api_trace_str(file), page);
    // The pointers are dereferenced inside the lambda, which Forward calls only after finding all
    // of them non-null. Moving the dereferences out would bypass that check.
    return Forward([&] { return GetPageInfo(file, page, *info, *format, *paletted); }, file, info, format, paletted);
}

tagTAVERR TavGetImgFilePageCount(const char* file, int* count) {
    Trace("TavGetImgFilePageCount(LPCSTR = %s)\n", api_trace_str(file));
    const auto countPages = [&] {
        const tagTAVERR result = ImfGetPageCount(file, count);
        // The count is read for the trace only after success, since a failed call need not have
        // written it.
        if (result == TAV_OK) Trace("*lpPageCount=%d\n", *count);
        return result;
    };
    return Forward(countPages, file, count);
}

tagTAVERR TavLoadImgFilePage(const char* file, int page, HIMG* image) {
    Trace("TavLoadImgFilePage(LPCSTR = %s, int = %d, HIMG * = %p)\n", api_trace_str(file), page, image);
    // Clears the caller's handle before loading, so a failed load leaves null there and not an old
    // value. `limit` is a local of this lambda and so ends with the load.
    const auto load = [&] {
        *image = nullptr;
        // A client loads a page this way to recognise it, as TavLoadImg does, and so meets the same limit.
        const RecognisablePagesOnly limit;
        const tagTAVERR result = ImfLoadPage(file, page, image);
        // Tests the handle and not the result, so an image that comes back together with an error
        // also gets its file name and page.
        if (*image) ImgSetPathName(*image, file, page);
        return result;
    };
    return Forward(load, file, image);
}

tagTAVERR TavMatchImgFileFormat(HIMG image, IMF_FORMAT format, BOOL* match) {
    Trace("TavMatchImgFileFormat(HIMG = %p, IMF_FORMAT = %d)\n", image, format);
    // Writes `match` on every path: a failed query gives false along with its error code. A 24-bit
    // image against a format that answers 1 gives false with TAV_OK, so the caller has to look at
    // both.
    const auto compare = [&] {
        WORD depth = 0;
        IMG_INFO info;
        const tagTAVERR result = ImfMatchFileformat(image, format, &depth);
        *match = result == TAV_OK && ImgGetInfo(image, &info) == TAV_OK && depth == info.BitsPerPixel;
        Trace("*match=%d\n", *match);
        return result;
    };
    return Forward(compare, image, match);
}

tagTAVERR TavIsMultipageImgFileFormat(IMF_FORMAT format, BOOL* multipage) {
    Trace("TavIsMultipageImgFileFormat(IMF_FORMAT = %d)\n", format);
    // The answer comes from the format's append mode; no file is opened or needed.
    const auto ask = [&] {
        const tagTAVERR result = ImfGetAppendMode(format, multipage);
        if (result == TAV_OK) Trace("return *bEnabled=%d\n", *multipage);
        return result;
    };
    return Forward(ask, multipage);
}

tagTAVERR TavSaveImg(const char* file, IMF_FORMAT format, HIMG image, BOOL append) {
    Trace("TavSaveImg(LPCSTR = %s, IMF_FORMAT = %d, HIMG = %p, BOOL = %d)\n", api_trace_str(file), format, image,
          append);
    // ImfSave runs first, as an argument, so the explanation is recorded after whatever the save
    // itself recorded. The image must still be valid then, because its depth is read again.
    return Forward([&] { return SayWhyDepthIsRefused(ImfSave(file, format, image, append), file, format, image); }, file,
                   image);
}

tagTAVERR TavSaveImgArea(const char* file, IMF_FORMAT format, HIMG image, const RECT* rect, BOOL append) {
    Trace("TavSaveImgArea(LPCSTR = %s, IMF_FORMAT = %d, HIMG = %p, RECT = %s, BOOL = %d)\n", api_trace_str(file),
          format, image, api_trace_rect(rect), append);
    // Checks the pointers here and not through Forward, because Forward only returns
    // TAV_ERR_POINTER while this also sets the error record. The rectangle is required: null does
    // not stand for the whole image.
    if (!file || !image || !rect) return api_trace_return(TavSetError(TAV_ERR_POINTER, 0, nullptr));
    return api_trace_return(SayWhyDepthIsRefused(ImfSaveRect(file, format, image, rect, append), file, format, image));
}

tagTAVERR TavAppendImgFilePage(const char* file, const char* sourceFile, int sourcePage) {
    Trace("TavAppendImgFilePage(LPCSTR = %s, LPCSTR = %s, int = %d)\n", api_trace_str(file), api_trace_str(sourceFile),
          sourcePage);
    // The caller has no say in the format; FF_UNCHANGED is passed in its place.
    return Forward([&] { return ImfAppendPage(file, FF_UNCHANGED, sourceFile, sourcePage); }, file, sourceFile);
}

tagTAVERR TavInsertImgFilePage(HIMG image, const char* file, int page, IMF_FORMAT format) {
    Trace("TavInsertImgFilePage(HIMG = %p, LPCSTR = %s, int = %d, IMF_FORMAT = %d)\n", image, api_trace_str(file), page,
          format);
    // The order of arguments changes on the way: the format comes last here but second in
    // ImfInsertPage.
    return Forward([&] { return ImfInsertPage(image, format, file, page); }, image, file);
}

tagTAVERR TavCopyImgFilePage(const char* file, int page, const char* sourceFile, int sourcePage) {
    Trace("TavCopyImgFilePage(LPCSTR = %s, int = %d, LPCSTR = %s, int = %d)\n", api_trace_str(file), page,
          api_trace_str(sourceFile), sourcePage);
    // The target comes first and the source second, each as a path and a page. Both pairs have the
    // same types, so the compiler would accept them swapped and the wrong file would be changed.
    return Forward([&] { return ImfInsertPageCopy(file, page, sourceFile, sourcePage); }, file, sourceFile);
}

tagTAVERR TavUpdateImgFilePage(HIMG image, const char* file, int page, IMF_FORMAT format) {
    Trace("TavUpdateImgFilePage(HIMG = %p, LPCSTR = %s, int = %d, IMF_FORMAT = %d)\n", image, api_trace_str(file), page,
          format);
    // As in TavInsertImgFilePage, the format moves from last place to second.
    return Forward([&] { return ImfUpdatePage(image, format, file, page); }, image, file);
}

tagTAVERR TavReplaceImgFilePage(const char* file, int page, const char* sourceFile, int sourcePage) {
    Trace("TavReplaceImgFilePage(LPCSTR = %s, int = %d, LPCSTR = %s, int = %d)\n", api_trace_str(file), page,
          api_trace_str(sourceFile), sourcePage);
    // Keeps the order of TavCopyImgFilePage, target before source, but overwrites the target page
    // where that function inserts a new one.
    return Forward([&] { return ImfUpdatePageCopy(file, page, sourceFile, sourcePage); }, file, sourceFile);
}

tagTAVERR TavDeleteImgFilePage(const char* file, int page) {
    Trace("TavDeleteImgFilePage(LPCSTR = %s, int = %d)\n", api_trace_str(file), page);
    // Only the path is checked here. The page number goes on as given, and judging its range is
    // left to ImfDeletePage.
    return Forward([&] { return ImfDeletePage(file, page); }, file);
}

tagTAVERR TavPackImgFile(const char* file) {
    Trace("TavPackImgFile(LPCSTR = %s)\n", api_trace_str(file));
    return Forward([&] { return ImfPackFile(file); }, file);
}

/*
 * Feeds the lines of a page to a converter, then hands the collected image to a page finisher that
 * fills the recognition and view images. The order is Start, LoadLine for the lines, then Stop;
 * LoadImage does the first two for an image already in memory. The converter handle ties them
 * together: Start refuses while it is set, LoadLine and Stop fail without it, and Finish gives it
 * up. A page with interlaced lines goes through the class twice, the second time from the
 * collected image. The free functions at the end drive the same class for callers that hold an
 * opaque pointer or a complete image.
 */
#include "preprocess/loading/download.h"

#include <algorithm>
#include <tav/binarise.hpp>
#include <tav/locked_bitmap.hpp>
#include <utility>

#include "image/binarise/level_search.h"
#include "image/binarise/tunables.h"
#include "image/raster/depth_lines.h"
#include "platform/trace.h"
#include "preprocess/loading/down_sample.h"
#include "preprocess/loading/kept_error.h"
#include "preprocess/settings/image_settings.h"

using namespace tav;

namespace {

constexpr int kFlips = CONV_FLIP_VERTICAL | CONV_FLIP_HORIZONTAL;

// Attribute bits are tested with the converter's own constants, so the two sets must agree on
// these values, as they must for kFlips. The first match wins: BGR goes before the planar layouts,
// and 0 means that none is stated.
int ColorLayoutOf(int attributes) {
    for (const int layout : {CONV_BGR, CONV_PLANES_BY_LINE, CONV_WHOLE_PLANES})
        if (attributes & layout) return layout;
    return 0;
}

// A page of another depth than 8 bits, or one that cannot be locked, counts as not black.
bool IsBlack(CImage& image) {
    const LockedBitmap bitmap(image);
    if (!bitmap || image.BitsPerPixel() != 8) return false;
    // The search ends at the first byte that is not zero, and looks at Width() bytes a row, so
    // padding at the end of a row has no say.
    for (int y = 0; y < image.Height(); ++y)
        if (std::any_of(bitmap.Row(y), bitmap.Row(y) + image.Width(), std::identity())) return false;
    return true;
}

// Gives the result back unchanged, so that it can wrap the value of a return statement.
tagTAVERR Traced(tagTAVERR result, const char* failure) {
    if (result != TAV_OK) Trace("%s\n", failure);
    return result;
}

}  // namespace

CDownLoadImg::~CDownLoadImg() {
    if (!converter_) return;
    // An unfinished converter may complain, which must not hide why it was left unfinished.
    const KeptError reason;
    StopConv(converter_, nullptr);
}

tagTAVERR CDownLoadImg::Start(SIZE size, SIZE dpi, WORD bitsPerPixel, const BYTE* palette, int attributes) {
    // Checked before a field is set, so a second Start leaves a running download as it was.
    if (size.cx <= 0 || size.cy <= 0 || converter_) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
    const int layout = bitsPerPixel == 24 ? ColorLayoutOf(attributes) : 0;
    const bool isPlanar = layout == CONV_PLANES_BY_LINE || layout == CONV_WHOLE_PLANES;
    width_ = size.cx;
    // A planar page sends a line for each of its three colours: 1000 rows make 3000 lines. The
    // 64-bit count keeps the tripling from overflowing.
    missingLines_ = int64_t{size.cy} * (isPlanar ? 3 : 1);
    keepsColor_ = img_bin_colorbinarization && bitsPerPixel != 1;
    isCameraPicture_ = attributes & IMF_ATTRIB_ASSUMED_DPI;
    needsSecondPass_ = !isPlanar && (attributes & IMF_ATTRIB_INTERLACED);

    // The converter itself folds a palette that is all gray into gray values.
    std::array<BYTE, CImage::kPaletteBytes> colors = {};
    const bool hasPalette = palette && (bitsPerPixel == 4 || bitsPerPixel == 8);
    // An entry has three bytes, so 48 bytes are read for 4 bits and 768 for 8 bits; the caller's
    // palette must be that long.
    if (hasPalette) std::copy_n(palette, 3 << bitsPerPixel, colors.begin());
    const bool widens = bitsPerPixel == 4 && !hasPalette;

    return CatchOutOfMemory([&] {
        // An empty buffer is also the sign by which LoadLine knows that lines go to the converter
        // as they are.
        widenedLine_.resize(widens ? size.cx : 0);
        const int flags = layout | (attributes & kFlips) | (needsSecondPass_ ? CONV_INTERLACED : 0);
        // A first pass over interlaced lines keeps the page's own depth; whether it becomes gray
        // is left to the second pass.
        const IMG_CONVERSION conversion = keepsColor_ || needsSecondPass_ ? IMG_CONVERSION_NO : IMG_CONVERSION_GRAY;
        return StartConv(size, widens ? 8 : bitsPerPixel, dpi, flags, conversion, 0, kEvenBrightness, IMG_RESENH_NO,
                         hasPalette ? colors.data() : nullptr, /*progress=*/0, &converter_);
    });
}

tagTAVERR CDownLoadImg::LoadLine(const BYTE* line) {
    if (!converter_ || !line) return ImgSetErrorReturn(TAV_ERR_POINTER);
    if (missingLines_ == 0) return TAV_OK;
    // Counted before the conversion, so a line that the converter refuses still uses up its place.
    --missingLines_;
    if (widenedLine_.empty()) return LineConv(converter_, line);
    Line4To8(widenedLine_.data(), line, width_);
    return LineConv(converter_, widenedLine_.data());
}

// Passes no attributes, because the rows of a bitmap are already in order. A second pass therefore
// never asks for another one, which ends the recursion in Finish after one level.
tagTAVERR CDownLoadImg::LoadImage(CImage& image) {
    const tagTAVERR started =
        Start(image.Size(), image.Resolution(), image.BitsPerPixel(), image.GetPaletteAddress(), 0);
    if (started != TAV_OK) return Traced(started, "CDownLoadImg.Start error");
    const LockedBitmap bitmap(image);
    if (!bitmap) return Traced(GetImgErrorCode(), "LockBitmap error");
    for (int y = 0; y < image.Height(); ++y)
        if (const tagTAVERR error = LoadLine(bitmap.Row(y))) return Traced(error, "LoadLine error");
    return TAV_OK;
}

tagTAVERR CDownLoadImg::Stop(const FinishRequest& request, LoadedPages& pages) {
    Trace("CDownLoadImg::Stop...\n");
    const tagTAVERR result =
        converter_ ? CatchOutOfMemory([&] { return Finish(request, pages); }) : Traced(TAV_ERR_POINTER, "return FALSE");
    if (result != TAV_OK) {
        pages = {};
        return ImgSetErrorReturn(result);
    }
    Trace("CDownLoadImg::Stop OK\n");
    return TAV_OK;
}

tagTAVERR CDownLoadImg::Finish(const FinishRequest& request, LoadedPages& pages) {
    HIMG collected = nullptr;
    // The member is cleared before the call, so the destructor does not stop the same converter
    // again, even when this call fails.
    if (const tagTAVERR error = ImgStopConv(std::exchange(converter_, nullptr), &collected)) {
        Trace("StopConv: %X\n", error);
        return error;
    }
    ImagePtr page = Adopt(collected);

    if (needsSecondPass_) {
        CDownLoadImg secondPass;
        if (const tagTAVERR error = secondPass.LoadImage(*page)) return error;
        // The first image is no longer needed once its lines are in the second converter, so its
        // memory is freed before the costly finishing.
        page.reset();
        return secondPass.Stop({.loadFlags = request.loadFlags, .progress = request.progress}, pages);
    }

    // Comes before IsBlack, which reads 8-bit pixels as brightness: a page filled with palette
    // index 0 may have another colour than black.
    if (const tagTAVERR error = ExpandPalette(*page)) return Traced(error, "Image Transformation error");
    if (request.isXif && IsBlack(*page)) return Traced(TAV_ERR_IMF_CODEC, "IsBlack error");
    return PageFinisher(request, range_).Finish(std::move(page), keepsColor_, isCameraPicture_, pages);
}

// The caller owns the result until it passes it to StopDownLoadImg. When Start fails, the object
// is deleted here and null is returned.
void* StartDownLoadImg(SIZE size, SIZE dpi, WORD bitsPerPixel, const BYTE* palette, int /*factor*/, int attributes) {
    std::unique_ptr<CDownLoadImg> download(new (std::nothrow) CDownLoadImg);
    if (!download) SetImgErrorCode(TAV_ERR_MEMORY);
    return download && download->Start(size, dpi, bitsPerPixel, palette, attributes) == TAV_OK ? download.release()
                                                                                               : nullptr;
}

int DownLoadImgLine(void* download, BYTE* line) {
    return download && static_cast<CDownLoadImg*>(download)->LoadLine(line) == TAV_OK;
}

int StopDownLoadImg(void* download, int flags, HIMG* recognition, HIMG* view) {
    // Takes ownership before the arguments are checked, so the download is deleted on each way
    // out, and the pointer must not be used again.
    const std::unique_ptr<CDownLoadImg> owner(static_cast<CDownLoadImg*>(download));
    if (!owner || !recognition || !view) return SetImgErrorCode(TAV_ERR_POINTER);
    LoadedPages pages;
    const tagTAVERR result = owner->Stop({.loadFlags = static_cast<DWORD>(flags)}, pages);
    // With IMG_LOAD_BOOK both arrays need room for two handles, since both entries are written
    // whether or not a second page was found.
    for (int i = 0; i < (flags & IMG_LOAD_BOOK ? 2 : 1); ++i) {
        recognition[i] = HandOut(pages[i].recognition);
        view[i] = HandOut(pages[i].view);
    }
    return result == TAV_OK;
}

// The two handles are assigned last, after both steps have succeeded, so a failed load or Stop
// leaves the caller's values alone.
tagTAVERR CreateViewAndOCRHimg(HIMG image, HIMG& recognition, HIMG& view) {
    return WithImage(image, [&](CImage& page) {
        CDownLoadImg download;
        if (const tagTAVERR error = download.LoadImage(page)) return error;
        const ScopedSetting rotation(ThreadImageSettings().rotation, IMG_ROTATE_AUTO);
        const ScopedSetting deskew(ThreadImageSettings().deskew, IMG_DESKEW_AUTO);
        LoadedPages pages;
        if (const tagTAVERR error = download.Stop({}, pages)) return error;
        recognition = HandOut(pages[0].recognition);
        view = HandOut(pages[0].view);
        return TAV_OK;
    });
}

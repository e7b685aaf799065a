// The operations of PIXELS that the toolkit's image functions carry out.
#include <tav/image_load.h>
#include <tav/image_ops.h>
#include <tav/image_settings.h>
#include <tav/imagefile.h>
#include <tav/images.h>
#include <tav/despeckle.hpp>
#include <tav/image.hpp>
#include <tav/thresholds.hpp>

#include <new>
#include <utility>

#include "UTILS/pixels/image_calls.h"
#include "platform/scope_exit.h"

using namespace tav;

namespace {

// Constructed before the three format parameters below, which refer to it by the name
// image_formats.
THRESHOLD_TYPE imageFormats("image_formats",
                            "enum:FF_TIFNO = 0, FF_TIFPB, FF_TIFHU, FF_TIFG31, FF_TIFG32,FF_TIFG4, FF_TIFLZW, FF_PCX, "
                            "FF_DCX, FF_SIM, FF_BMP_NO,FF_BMP_RLE8, FF_BMP_RLE4, FF_AWD, FF_JPG_LOSLESS, FF_JPG_GOOD,"
                            "FF_JPG_MIN, FF_PDA, FF_PNG");
INT_THRESHOLD monochromeFormat(nullptr, FF_TIFG4, "Default file format of 1-bit pixels", "image_formats");
INT_THRESHOLD grayFormat(nullptr, FF_JPG_LOSLESS, "Default file format of 8-bit pixels", "image_formats");
INT_THRESHOLD colorFormat(nullptr, FF_JPG_GOOD, "Default file format of 24-bit pixels", "image_formats");
INT_THRESHOLD defaultSaveMode(nullptr, 0, "Whether a page is appended to its file by default");

// Indexed by the number of quarter turns less one: three turns to the left are one to the right.
constexpr IMG_ROTATE kLeftTurns[] = {IMG_ROTATE_LEFT, IMG_ROTATE_DOWN, IMG_ROTATE_RIGHT};

int DefaultFormat(int bitsPerPixel) {
    // Any depth but 1 and 8 counts as colour; write_file has already refused everything else but
    // 24.
    return bitsPerPixel == 1 ? monochromeFormat : bitsPerPixel == 8 ? grayFormat : colorFormat;
}

/// Puts the thread's settings for loading back as they were.
class SavedLoadSettings {
public:
    SavedLoadSettings() {
        ImgGetImagesource(&source_);
        TavGetImgFileName(fileName_, sizeof fileName_);
        TavGetImgFilePage(&page_);
        ImgGetThresholding(&conversion_);
    }
    ~SavedLoadSettings() {
        ImgSetImagesource(source_);
        TavSetImgFileName(fileName_);
        TavSetImgFilePage(page_);
        ImgSetThresholding(conversion_);
    }

private:
    IMG_SOURCE source_{};
    char fileName_[1024] = {};
    int page_ = 0;
    IMG_CONVERSION conversion_{};
};

/// Null when the file cannot be loaded.
HIMG LoadFile(const char* fileName, IMG_CONVERSION conversion) {
    // Made before the first setter and destroyed on each return, so a failed load also leaves the
    // thread's settings as they were.
    const SavedLoadSettings saved;
    ImgSetImagesource(IMG_SOURCE_FILE);
    TavSetImgFileName(fileName ? fileName : "");
    HIMG image = nullptr;
    if (ImgSetThresholding(conversion) != TAV_OK) return nullptr;
    if (ImgLoad(&image) == TAV_OK) return image;
    // The caller sees only null, so an image handed out in spite of the failure has to be freed
    // here.
    if (image) ImgFree(image);
    return nullptr;
}

bool SaveFile(const PIXELS& pixels, const char* fileName, int format, int saveMode) {
    // Pixels without an image handle are wrapped in a temporary image over their own buffer, which
    // lasts until the save is done.
    const OwnedImage temporary = pixels.get_himg() ? nullptr : ImageOver(pixels);
    const HIMG image = pixels.get_himg() ? pixels.get_himg() : temporary.get();
    return image && ImfSave(fileName, static_cast<IMF_FORMAT>(format), image, saveMode) == TAV_OK;
}

/// Null without memory.
OwnedImage BlankImageLike(const PIXELS& pixels) {
    CImage* image = ImageNew(false);
    // Owns the image from the start, so that it is freed when Create fails.
    OwnedImage owner(image ? image->Handle() : nullptr);
    const SIZE size{pixels.x_size(), pixels.y_size()};
    if (!image || !image->Create(size, {pixels.x_resolution(), pixels.y_resolution()}, pixels.bits_per_pixel()))
        return {};
    return owner;
}

}  // namespace

int32_t PIXELS::read_file(const char* fileName, tagIMG_CONVERSION conversion) {
    // Loaded before assign is called, so a failed load leaves the present pixels in place.
    const HIMG image = LoadFile(fileName, conversion);
    if (!image) FailWithLastError(kLogFailure, "PIXELS::read_file: TavAPI error (0x%x, 0x%x): %s\n");
    assign(image, true);
    return static_cast<int32_t>(layout_.ByteCount());
}

int32_t PIXELS::write_file(const char* fileName, int format, int saveMode) {
    const int depth = bits_per_pixel();
    if (!IsPixelsDepth(depth)) {
        LogFatal(kLogFailure, "PIXELS::write_file: %s: Unsupported bits per pixel of %d\n", fileName, depth);
    }
    // In an image, zero is black except at one bit per pixel.
    const bool needsInversion = layout_.zeroIsBlack != (depth > 1);
    // Works on the buffer itself, so any PIXELS sharing it sees inverted pixels until the second
    // call. At 8 bits with zero as white, false != true asks for inversion; at 1 bit, false !=
    // false does not.
    if (needsInversion) invert();
    const bool saved = SaveFile(*this, fileName, format == kDefault ? DefaultFormat(depth) : format,
                                saveMode == kDefault ? defaultSaveMode : saveMode);
    // Must come before the failure is reported, or a failed save would leave the pixels inverted.
    if (needsInversion) invert();
    if (!saved) FailWithLastError(kLogFailure, "PIXELS::write_file: TavAPI error (0x%x, 0x%x): %s\n");
    return static_cast<int32_t>(layout_.ByteCount());
}

/// Lets `work` change the image behind the handle, and then shows whatever bitmap it has.
template <class Work>
tagTAVERR PIXELS::WhileUnlocked(Work work) {
    CImage* image = CImage::CheckHandle(image_);
    if (!image) return TAV_ERR_IMG_HANDLE;
    // The work may replace the bitmap, so buffer_ must not be used again until the new lock has
    // refreshed it.
    image->UnlockBitmap();
    const ScopeExit lockAgain([&] { buffer_ = image->LockBitmap(); });
    const tagTAVERR result = work(image);
    // LayoutOf derives this flag from the depth alone, which would lose the meaning that zero has
    // in these pixels.
    const bool zeroIsBlack = layout_.zeroIsBlack;
    layout_ = LayoutOf(image_);
    layout_.zeroIsBlack = zeroIsBlack;
    return result;
}

void PIXELS::rotate(int quarterTurns) {
    // Only 1, 2 and 3 turns do anything; other numbers, 4 included, are ignored without an error.
    if (quarterTurns < 1 || quarterTurns > std::ssize(kLeftTurns)) return;
    constexpr char kFailed[] = "PIXELS::rotate: TavAPI error (0x%x, 0x%x): %s\n";
    if (image_) {
        const IMG_ROTATE rotation = kLeftTurns[quarterTurns - 1];
        const auto turn = [&](CImage* image) { return TavRotateImg(image->Handle(), rotation); };
        if (WhileUnlocked(turn) != TAV_OK) FailWithLastError(kLogFailure, kFailed);
        return;
    }

    OwnedImage temporary = ImageOver(*this);
    if (!temporary) FailWithLastError(kLogFailure, kFailed);
    PIXELS turned(temporary.release(), true);
    // ImageOver passes on neither the meaning of zero nor the palette, so both are carried over by
    // hand.
    turned.layout_.zeroIsBlack = layout_.zeroIsBlack;
    turned.palette_ = palette_;
    // With an image behind it, `turned` takes the branch above, so the recursion ends there.
    turned.rotate(quarterTurns);
    // If the image still uses this object's buffer, the pixels were turned in place and only the
    // layout is new. Otherwise the assignment takes over the turned image with its ownership, and
    // the old buffer is detached.
    if (turned.buffer_ == buffer_) {
        layout_ = turned.layout_;
    } else {
        *this = turned;
    }
}

void PIXELS::despeckle(PIXELS** cleaned) const {
    *cleaned = nullptr;
    // Despeckling works in place, so it is given a copy.
    OwnedImage blank = BlankImageLike(*this);
    std::unique_ptr<PIXELS> copy(blank ? new (std::nothrow) PIXELS : nullptr);
    if (!copy) LogFatal(kLogFailure, "PIXELS::despeckle: Memory error\n");
    copy->assign(blank.release(), true);
    copy->paste_in(0, 0, this, 0, 0, x_size(), y_size());
    // The paste copied raw bytes, so the copy first takes this object's meaning of zero. If the
    // image's own meaning differs, invert flips both bytes and flag to match it.
    if (std::exchange(copy->layout_.zeroIsBlack, layout_.zeroIsBlack) != layout_.zeroIsBlack) copy->invert();

    CImage* speckleMap = nullptr;
    const tagTAVERR result = copy->WhileUnlocked([&](CImage* image) { return Despeckle(image, &speckleMap); });
    // Takes the speckle map before the check below can throw, so that it is freed in either case.
    const std::unique_ptr<CImage> mapOwner(speckleMap);
    if (result != TAV_OK) FailWithLastError(kLogFailure, "PIXELS::despeckle: TavAPI error (0x%x, 0x%x): %s\n");
    // Without a map, the copy is dropped and the caller gets null. Otherwise the caller owns the
    // result.
    if (speckleMap) *cleaned = copy.release();
}

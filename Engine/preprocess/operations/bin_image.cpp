// The black-and-white companion of an image. It is made on demand, and kept for as long as the settings that it was
// made under stay the same.
#include <algorithm>
#include <tav/binarise.hpp>
#include <tav/decomposition.hpp>
#include <tav/despeckle.hpp>
#include <tav/inversion.hpp>

#include "image/binarise/conversion_plan.h"
#include "image/page/image_support.h"
#include "image/page/zone_kinds.h"
#include "preprocess/operations/operation_support.h"
#include "preprocess/settings/image_settings.h"

using namespace tav;

namespace {

constexpr int kDespeckleDpi = 280;
constexpr int kSmallestZoneSide = 10;

/// How a companion was made.
class BinRecipe {
public:
    /// What the present settings ask for.
    BinRecipe(const CImage& image, IMG_RESENH enhancement) {
        const ImageSettings& settings = ThreadImageSettings();
        if (image.BitsPerPixel() == 1) {
            // For a 1-bit image nothing but the despeckling matters, so a change of method,
            // brightness or enlargement does not make its companion stale.
            level_ = WantsDespeckle(image);
            return;
        }
        method_ = settings.binarization;
        const Enlargement enlargement = EnlargementFor(enhancement, image.Resolution());
        // The enlargement goes into the recipe, since a companion of another size cannot stand in
        // for this one.
        if (enlargement == Enlargement::Double) method_ |= kDoubled;
        if (enlargement == Enlargement::ThreeHalves) method_ |= kOneAndAHalf;
        // Brightness and threshold each count only for the method that uses them. Changing the
        // other one leaves the companion valid.
        if (settings.binarization == IMG_CONVERSION_AUTO) level_ = settings.brightness;
        if (settings.binarization == IMG_CONVERSION_SET) level_ = settings.threshold;
    }

    static BinRecipe PlainCopy() { return {}; }

    static bool WantsDespeckle(const CImage& image) {
        // The lower of the two resolutions decides: 300 by 200 dpi is not despeckled.
        return ThreadImageSettings().despeckle && std::min(image.XResolution(), image.YResolution()) >= kDespeckleDpi;
    }

    // Returns a marked copy, so that a companion prepared for recognition and an ordinary one are
    // not taken for each other.
    BinRecipe ForRecognition() const {
        BinRecipe recipe = *this;
        recipe.forRecognition_ = true;
        return recipe;
    }

    /// A companion that a client has attached is known by its mode word alone.
    bool HasMade(const CImage& bin) const {
        // Settings of 0 mark a companion that was not attached by Attach(), which always stores a
        // value with the top bit set.
        return bin.GetBinmode() == GetBinMode() && (bin.GetBinSettings() == 0 || bin.GetBinSettings() == Settings());
    }

    /// The companion, or null when the present one is locked and cannot make way.
    CImage* Attach(CImage& image, CImage* bin) const {
        // Success is seen by asking for the companion again, because a locked one stays in its
        // place.
        image.AttachBin(bin, 0, GetBinMode());
        if (image.GetBin() != bin) return nullptr;
        bin->SetBinSettings(Settings());
        return bin;
    }

private:
    static constexpr WORD kDoubled = 0x40;
    static constexpr WORD kOneAndAHalf = 0x80;
    static constexpr WORD kRecognition = 0x200;
    static constexpr WORD kNotSelf = 0x04;

    BinRecipe() = default;

    /// The mode word is short, and different settings can share one.
    WORD GetBinMode() const {
        // With the same method, a level of 2 gives 2 << 8 = 0x200, which is also the recognition
        // mark. Settings() keeps the two apart by putting the mark at bit 24.
        const WORD mode = method_ + (level_ << 8) + (forRecognition_ ? kRecognition : 0);
        // That value is reserved for an image that serves as its own companion, see
        // IsOwnBinImage(), so a recipe that happens to produce it gets one more bit.
        return mode == BINMODE_SELF ? mode | kNotSelf : mode;
    }

    DWORD Settings() const { return 1u << 31 | forRecognition_ << 24 | level_ << 8 | method_; }

    int method_ = 0;
    int level_ = 0;  ///< brightness or threshold; for a 1-bit image, whether it is despeckled
    bool forRecognition_ = false;
};

CImage* AttachNew(CImage& image, ImagePtr bin, const BinRecipe& recipe) {
    // Ownership passes to the image only if attaching worked. Otherwise the new companion is freed
    // here and the caller gets null.
    return bin && recipe.Attach(image, bin.get()) ? bin.release() : nullptr;
}

CImage* BinWithZones(CImage& image) {
    // The zones may have changed since the companion was made, so they are copied, scaled, each
    // time it is reused.
    image.GetBin()->CopyZones(&image, image.GetEnhancementFactor());
    return image.GetBin();
}

bool HasLockedBin(const CImage& image) { return image.GetBin() && image.GetBin()->GetLockCounter() != 0; }

bool HasBinMadeBy(const CImage& image, const BinRecipe& recipe) {
    return image.GetBin() && recipe.HasMade(*image.GetBin());
}

tagTAVERR DespeckleSimply(CImage& page) {
    page.SetPreprocFlags(PREPROC_SIMPLE_DESPECKLE, PREPROC_SIMPLE_DESPECKLE);
    return Despeckle(page.Handle());
}

// True if a 1-bit image can serve as it is: it comes from a gray one, despeckling is not wanted,
// it is a PDF page, or it was found to have no speckle.
bool NeedsNoDespeckledCopy(const CImage& image) {
    return image.GetGray() || !BinRecipe::WantsDespeckle(image) || image.GetPreprocFlags(PREPROC_PDF_PAGE) ||
           image.GetPreprocFlags(PREPROC_SPECKLE_MASK) == PREPROC_NO_SPECKLE;
}

ImagePtr DespeckledCopy(CImage& image) {
    ImagePtr copy = CopyOf(image);
    if (!copy) return nullptr;
    if (const tagTAVERR error = DespeckleSimply(*copy)) return FailWithNull(error);
    // The finding goes back to the source image. If there was no speckle, the source itself can
    // serve later and no copy is needed.
    image.SetPreprocFlags(PREPROC_SPECKLE_MASK, copy->GetPreprocFlags(PREPROC_SPECKLE_MASK));
    return copy;
}

ImagePtr BinarizedCopy(CImage& image, IMG_RESENH enhancement) {
    const ImageSettings& settings = ThreadImageSettings();
    ImagePtr bin(image.ImageConstructor(false));
    if (!bin) return FailWithNull(TAV_ERR_MEMORY);
    const tagTAVERR error =
        ImgConvert2BW(&image, settings.binarization, settings.brightness, settings.threshold, enhancement, bin.get());
    return error == TAV_OK ? std::move(bin) : FailWithNull(error);
}

CImage* MakeBinImg(CImage& image, IMG_RESENH enhancement) {
    // A locked companion is in use and cannot be replaced, so it is returned even if the settings
    // have changed since.
    if (HasLockedBin(image)) return image.GetBin();
    const BinRecipe recipe(image, enhancement);
    if (HasBinMadeBy(image, recipe)) return BinWithZones(image);
    if (image.BitsPerPixel() != 1) return AttachNew(image, BinarizedCopy(image, enhancement), recipe);
    // May return the image itself, so callers that want to change the result have to test for
    // that, as BinarizeOcrImage() does.
    return NeedsNoDespeckledCopy(image) ? &image : AttachNew(image, DespeckledCopy(image), recipe);
}

bool SuitsZoneBinarization(const CImage& image) {
    // Asks for at least an inch each way: at 300 dpi, 300 pixels in width and in height.
    return image.BitsPerPixel() >= 8 && image.Width() >= image.XResolution() && image.Height() >= image.YResolution();
}

/// Binarises the text zones of `bin` again, each on its own, so that a picture or a tint nearby does not bias them.
void RebinarizeZones(CImage& image, CImage& bin) {
    const ImageSettings& settings = ThreadImageSettings();
    // The scale of the companion in half steps, rounded: widths of 1000 and 1500 give (500 + 3000)
    // / 1000 = 3, so coordinate 300 maps back to 200. Without enlargement it is 2.
    const int halves = (image.Width() / 2 + bin.Width() * 2) / image.Width();
    const auto toImage = [halves](int coordinate) { return 2 * coordinate / halves; };

    for (const CZone& zone : bin.Zones()) {
        const RECT& rect = zone.rect;
        const RECT source = {toImage(rect.left), toImage(rect.top), toImage(rect.right), toImage(rect.bottom)};
        if (IsGraphics(zone) || Width(source) < kSmallestZoneSide || Height(source) < kSmallestZoneSide) continue;

        HIMG handle = nullptr;
        ImgBinarizeRect(image.Handle(), &source, IMG_CONVERSION_AUTO, settings.brightness, 0,
                        settings.resolutionEnhancement, &handle);
        const ImagePtr part = Adopt(handle);
        // A failure ends the pass quietly. The remaining zones keep the pixels of the first
        // binarisation, which are still usable.
        if (!part) return;
        const RECT target = Intersection(Shifted(part->Bounds(), rect.left, rect.top), bin.Bounds());
        // Source and target have the same size, so the part is copied pixel for pixel and whatever
        // sticks out of the companion is dropped.
        const RECT used = RectOf(SizeOf(target));
        if (!bin.CopyRect(&target, part.get(), &used, IMG_STRETCH_DELETE)) return;
    }
}

CImage* BinarizeOcrImage(CImage& image) {
    const ImageSettings& settings = ThreadImageSettings();
    CImage* bin = MakeBinImg(image, settings.resolutionEnhancement);
    const BinRecipe recipe = bin == &image ? BinRecipe::PlainCopy() : BinRecipe(image, settings.resolutionEnhancement);
    // The steps below change the pixels, so an image that serves as its own companion gets a
    // separate copy first.
    if (bin == &image) bin = AttachNew(image, CopyOf(image), recipe);
    if (!bin) return nullptr;

    if (BinRecipe::WantsDespeckle(image) && !bin->GetPreprocFlags(PREPROC_DESPECKLED)) {
        if (const tagTAVERR error = DespeckleSimply(*bin)) {
            // A companion that failed halfway through must not be found and reused later.
            DiscardBinImage(image);
            return FailWithNull(error);
        }
    }
    // Attaches the same companion again under the recognition mark. MakeBinImg(), whose recipes
    // lack that mark, will then not reuse it as an ordinary one.
    recipe.ForRecognition().Attach(image, bin);
    if (SuitsZoneBinarization(image) && settings.binarization == IMG_CONVERSION_AUTO) RebinarizeZones(image, *bin);
    return bin;
}

CImage* GetOcrBinImg(CImage& image) {
    if (HasLockedBin(image)) return image.GetBin();
    if (HasBinMadeBy(image, BinRecipe(image, IMG_RESENH_AUTO).ForRecognition())) return BinWithZones(image);
    CImage* const bin = BinarizeOcrImage(image);
    // Applies to a newly made companion only. A reused one has returned above, so its zones are
    // not inverted twice.
    if (bin && ThreadImageSettings().invert == IMG_INVERT_AUTO) ImageAutoInvertZones(bin->Handle());
    return bin;
}

bool IsOwnBinImage(const CImage& image) {
    return image.BitsPerPixel() == 1 &&
           (image.GetGray() || image.GetBinmode() == BINMODE_SELF || image.GetPreprocFlags(PREPROC_PDF_PAGE));
}

tagTAVERR HandOutBinImage(HIMG image, BinImageKind kind, CImage** bin) {
    return WithImage(image, [&](CImage& page) { return ResultOf((*bin = GetBinImg(&page, kind)) != nullptr); });
}

}  // namespace

CImage* GetBinImg(CImage* image, int kind) {
    if (!image) return FailWithNull(TAV_ERR_IMG_HANDLE);
    if (IsOwnBinImage(*image)) return image;
    // A fixed companion wins over the settings and over the kind asked for; just its zones are
    // brought up to date.
    if (image->GetBin() && image->GetBin()->GetBinmode() == BINMODE_FIXED) return BinWithZones(*image);
    switch (kind) {
        case BIN_IMAGE_BY_SETTINGS:
            return MakeBinImg(*image, ThreadImageSettings().resolutionEnhancement);
        case BIN_IMAGE_UNENHANCED:
            return MakeBinImg(*image, IMG_RESENH_NO);
        case BIN_IMAGE_RECOGNITION:
            return GetOcrBinImg(*image);
        default:
            // Without a particular kind, a present companion is good enough whatever settings it
            // was made under.
            return image->GetBin() ? BinWithZones(*image) : MakeBinImg(*image, IMG_RESENH_NO);
    }
}

tagTAVERR ImgGetBinImg(HIMG image, CImage** bin) { return HandOutBinImage(image, BIN_IMAGE_BY_SETTINGS, bin); }

tagTAVERR ImgGetOCRImg(HIMG image, CImage** bin) { return HandOutBinImage(image, BIN_IMAGE_RECOGNITION, bin); }

tagTAVERR ImgGetGrayImg(HIMG image, HIMG* gray) {
    return WithImage(image, [&](CImage& page) {
        // A 1-bit image gives the gray one attached to it, or null if it has none.
        CImage* const source = page.BitsPerPixel() == 1 ? page.GetGray() : &page;
        *gray = source ? source->Handle() : nullptr;
    });
}

tagTAVERR ImgConvertRect2BW(CImage* image, const RECT* rect) {
    if (!image) return ImgSetErrorReturn(TAV_ERR_IMG_HANDLE);
    // Other depths are left alone and count as success.
    if (image->BitsPerPixel() != 8 && image->BitsPerPixel() != 24) return TAV_OK;
    RECT area;
    // The companion must exist first, because the newly binarised part is copied into it.
    CImage* const bin = GetBinImg(image);
    if (!bin || !GetRectOrImage(image, rect, &area)) return GetImgErrorCode();

    const ImageSettings& settings = ThreadImageSettings();
    HIMG handle = nullptr;
    const tagTAVERR error = ImgBinarizeRect(image->Handle(), &area, settings.binarization, settings.brightness,
                                            settings.threshold, settings.resolutionEnhancement, &handle);
    if (error != TAV_OK) return error;
    const ImagePtr part = Adopt(handle);
    const auto toBin = [image](const RECT& r) -> RECT {
        return {image->Or2Bn(r.left), image->Or2Bn(r.top), image->Or2Bn(r.right), image->Or2Bn(r.bottom)};
    };
    // Both rectangles are mapped to the companion's scale: the target at its place in the page,
    // the source from the origin of the part.
    const RECT target = toBin(area), source = toBin(RectOf(SizeOf(area)));
    return ResultOf(bin->CopyRect(&target, part.get(), &source, IMG_STRETCH_DELETE));
}

tagTAVERR ImgConvertZones2BW(HIMG image) {
    return WithImage(image, [](CImage& page) {
        // Success without any work: rebinarising by zones makes sense only with the automatic
        // method.
        if (page.IsPalette() || ThreadImageSettings().binarization != IMG_CONVERSION_AUTO) return TAV_OK;
        for (const CZone& zone : page.Zones()) {
            if (const tagTAVERR error = IsGraphics(zone) ? TAV_OK : ImgConvertRect2BW(&page, &zone.rect)) return error;
        }
        return TAV_OK;
    });
}

tagTAVERR ImgBinarizeInZones(CImage* image, CImage** result) {
    *result = nullptr;
    ImageSettings& settings = ThreadImageSettings();
    HIMG handle = nullptr;
    // The whole page is binarised first, by the global method. This gives the zone search
    // something to work on, and supplies the pixels outside the text zones.
    const tagTAVERR error = ImgConvert2BW(reinterpret_cast<HIMG>(image), IMG_CONVERSION_AUTO_GLOBAL, kEvenBrightness, 0,
                                          settings.resolutionEnhancement, &handle);
    if (error != TAV_OK) return error;
    ImagePtr bin = Adopt(handle);

    if (SuitsZoneBinarization(*image)) {
        {
            // Keeps the zone search from despeckling. The inner block ends before
            // RebinarizeZones(), which runs under the client's setting again.
            const ScopedSetting noDespeckling(settings.despeckle, false);
            DecompLocateFast(bin.get(), /*singleColumn=*/0, nullptr);
        }
        RebinarizeZones(*image, *bin);
        // The zones served only to guide the rebinarising, so the image is handed out without
        // them.
        bin->FreeZoneBuffer();
    }
    *result = bin.release();
    return TAV_OK;
}

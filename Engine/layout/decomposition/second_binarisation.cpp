/*
 * Binarises the gray or colour source of a page a second time, merges the ink of both results into
 * one image and keeps their disagreement in another. The constructor lends the two images to the
 * CDecomp, and the destructor withdraws them, so the object must outlive every stage that reads
 * them. When a step fails, the CDecomp keeps its page and gets no difference image.
 */
#include "layout/decomposition/second_binarisation.h"

#include <tav/image_settings.h>

#include <tav/binarise.hpp>
#include <tav/locked_bitmap.hpp>

#include "layout/decomposition/decomp.h"

namespace tav {
namespace {

constexpr WORD kNeutralBrightness = 50;

std::unique_ptr<CImage> BinariseAgain(const CImage& page) {
    CImage* const source = page.GetGray();
    if (!source || (source->BitsPerPixel() != 8 && source->BitsPerPixel() != 24)) return nullptr;
    if (source->Size() != page.Size()) return nullptr;  // the pixels of an enlarged page cannot be compared
    IMG_CONVERSION setting;
    if (ImgGetBinMethode(&setting) != TAV_OK || setting != IMG_CONVERSION_AUTO) return nullptr;

    std::unique_ptr<CImage> second(ImageNew(false));
    if (!second) return nullptr;
    const tagTAVERR result =
        ImgConvert2BW(source, IMG_CONVERSION_AUTO_UPWARD, kNeutralBrightness, 0, IMG_RESENH_NO, second.get());
    // Equal sizes are a precondition of Combine(), which walks both images with the measures of
    // the first.
    return result == TAV_OK && second->Size() == page.Size() ? std::move(second) : nullptr;
}

std::unique_ptr<CImage> CopyOf(CImage& page) {
    std::unique_ptr<CImage> copy(ImageNew(false));
    return copy && copy->RotateImageArea(&page, nullptr, IMG_ROTATE_NO) ? std::move(copy) : nullptr;
}

/// `first` gets the ink of either, and `second` the ink of only one.
bool Combine(CImage& first, CImage& second) {
    const LockedBitmap either(first);
    const LockedBitmap onlyOne(second);
    if (!either || !onlyOne) return false;
    // Rounds up to whole bytes: a width of 17 pixels takes 3 bytes.
    const int lineBytes = (either.Width() + 7) / 8;
    for (int y = 0; y < either.Height(); ++y) {
        BYTE* const a = either.Row(y);
        BYTE* const b = onlyOne.Row(y);
        for (int i = 0; i < lineBytes; ++i) {
            // Must be taken before `a` changes. Bits 1100 and 1010 differ in 0110 and join to
            // 1110; taken afterwards, the difference would be only 0100.
            const BYTE differing = a[i] ^ b[i];
            a[i] |= b[i];
            b[i] = differing;
        }
    }
    return true;
}

}  // namespace

SecondBinarisation::SecondBinarisation(CDecomp& decomp) : decomp_(decomp), page_(decomp.page) {
    std::unique_ptr<CImage> second = BinariseAgain(*page_);
    if (!second) return;
    // A locked page is in use elsewhere.
    const bool mustSurvive = page_ == &decomp.target || page_->GetLockCounter() > 0;
    std::unique_ptr<CImage> copy = mustSurvive ? CopyOf(*page_) : nullptr;
    CImage* const combined = mustSurvive ? copy.get() : page_;
    if (!combined || !Combine(*combined, *second)) return;

    // Either the copy or the page itself is owned from here on.
    combined_ = mustSurvive ? std::move(copy) : std::unique_ptr<CImage>(page_);
    difference_ = std::move(second);
    decomp.page = combined_.get();
    decomp.difference = difference_.get();
}

SecondBinarisation::~SecondBinarisation() {
    // If the page itself was combined, it is deleted right after this body, so the CDecomp must
    // not keep a pointer to it. Otherwise it gets its former page back.
    decomp_.page = combined_.get() == page_ ? nullptr : page_;
    decomp_.difference = nullptr;
}

}  // namespace tav

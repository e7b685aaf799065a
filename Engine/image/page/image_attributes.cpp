// What an image knows besides its pixels: its colours, its black-and-white partner, its history and its origin.
#include <tav/pdf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "image/page/image_support.h"
#include "image/raster/depth_lines.h"

using namespace tav;

namespace {

constexpr int kPaletteEntries = 256;

constexpr float kCommonDpiRatios[] = {0.25f, 1.0f / 3, 0.5f, 1.0f, 1.5f, 2.0f, 3.0f, 4.0f};
// Resolutions of 299 and 100 give 2.99, which counts as 3, while 250 and 100 stay at 2.5.
constexpr double kDpiRatioTolerance = 0.02;

// Climbs the links from black-and-white to gray; an image without a gray partner is its own
// answer.
const CImage& FirstGrayImage(const CImage& image) {
    const CImage* first = &image;
    while (first->GetGray()) first = first->GetGray();
    return *first;
}

}  // namespace

// ---- Colours ----

DWORD tav::BrightestEntry(const BYTE* palette) {
    const auto brightness = [palette](int entry) {
        const BYTE* const color = palette + 3 * entry;
        return kRedWeight * color[0] + kGreenWeight * color[1] + kBlueWeight * color[2];
    };
    // Of equally bright entries the first wins, so a palette of one colour gives 0.
    int brightest = 0;
    for (int entry = 1; entry < kPaletteEntries; ++entry)
        if (brightness(entry) > brightness(brightest)) brightest = entry;
    return brightest;
}

int CImage::SetPalette(const BYTE* palette) try {
    if (BitsPerPixel() != 8) return SetImgErrorCode(TAV_ERR_ARGUMENT);
    // Null drops the palette but leaves the padding value alone.
    if (!palette) {
        palette_.reset();
        return 1;
    }
    if (!palette_) palette_ = std::make_unique<std::array<BYTE, kPaletteBytes>>();
    // The ramp is recognised by its address and written out here: bytes 0 to 2 become 0, bytes 3
    // to 5 become 1, and so on.
    if (palette == GrayRamp()) {
        for (int i = 0; i < kPaletteBytes; ++i) (*palette_)[i] = i / 3;
    } else {
        // Allows for a source that overlaps the image's own palette.
        std::memmove(palette_->data(), palette, kPaletteBytes);
    }
    // With a palette the padding is an index, so it has to be chosen anew whenever the colours
    // change.
    paddingValue_ = BrightestEntry(palette_->data());
    return 1;
} catch (const std::bad_alloc&) {
    return SetImgErrorCode(TAV_ERR_MEMORY);
}

int CImage::GetPalette(BYTE* palette) const {
    if (!palette_) return SetImgErrorCode(TAV_ERR_ARGUMENT);
    // The caller's buffer needs room for kPaletteBytes.
    std::ranges::copy(*palette_, palette);
    return 1;
}

// This setter and the three below answer with the value they replace.
BYTE CImage::SetFormat(BYTE format) { return std::exchange(bitmap_.format, format); }
DWORD CImage::SetPaddingValue(DWORD value) { return std::exchange(paddingValue_, value); }
TAV_COLOR CImage::SetTransparentColor(TAV_COLOR color) { return std::exchange(transparentColor_, color); }
TAV_COLOR CImage::SetPageColor(TAV_COLOR color) { return std::exchange(pageColor_, color); }

// ---- The black-and-white partner ----

float SnapDpiRatio(int dpi, int baseDpi) {
    if (baseDpi == 0) return 1.0f;
    const double ratio = static_cast<double>(dpi) / baseDpi;
    for (const float common : kCommonDpiRatios)
        if (std::abs(ratio - common) < kDpiRatioTolerance) return common;
    return static_cast<float>(ratio);
}

// On success the gray image owns `bin`, and Free() will delete it. The return value is 1 only for
// BINMODE_SELF; attaching a partner returns 0 as well. A null `bin` just deletes the old partner.
int CImage::AttachBin(CImage* bin, float factor, WORD binMode) {
    const bool servesItself = binMode == BINMODE_SELF;
    if (servesItself && BitsPerPixel() != 1) return 0;
    // Either of these would link an image to itself or close a ring.
    if (!servesItself && bin && (bin == this || bin == gray_)) return SetImgErrorCode(TAV_ERR_ARGUMENT);
    if (bin_ && (bin != bin_ || servesItself)) {
        // Checked before anything is changed, so a locked partner leaves all links intact.
        if (bin_->GetLockCounter() != 0) return SetImgErrorCode(TAV_ERR_IMG_LOCKED);
        delete std::exchange(bin_, nullptr);
    }
    // The links always come in pairs, so that neither image is left pointing at a deleted one.
    if (gray_) std::exchange(gray_, nullptr)->bin_ = nullptr;
    enhancementFactor_ = 1.0f;
    if (servesItself) {
        binMode_ = BINMODE_SELF;
        return 1;
    }
    if (!bin) return 0;

    bin->SetAutoCompress(false);
    // `bin` is cut loose from its own partner and from its former gray image, which would
    // otherwise still delete it. If it was attached here already, this clears `bin_` for a moment.
    delete std::exchange(bin->bin_, nullptr);
    if (bin->gray_) bin->gray_->bin_ = nullptr;
    bin->gray_ = this;
    bin->binMode_ = binMode;
    bin->binSettings_ = 0;
    bin_ = bin;
    // A factor of 0 asks for the ratio of resolutions: a partner at 600 dpi for an image at 300
    // gives 2.
    enhancementFactor_ = factor != 0.0f ? factor : SnapDpiRatio(bin->XResolution(), XResolution());
    bin->CopyZones(this, enhancementFactor_);
    return 0;
}

// The caller becomes the owner of the returned image, or gets null when there was none.
CImage* CImage::DetachBin() {
    if (bin_) {
        bin_->gray_ = nullptr;
        bin_->enhancementFactor_ = 1.0f;
    }
    enhancementFactor_ = 1.0f;
    return std::exchange(bin_, nullptr);
}

int CImage::Or2Bn(int coordinate) const {
    return static_cast<int>(static_cast<long double>(coordinate) * enhancementFactor_);
}

int CImage::Bn2Or(int coordinate) const {
    // Both directions cut off fractions, so a round trip can lose a pixel: at a factor of 1.5, 3
    // becomes 4, and 4 comes back as 2.
    return static_cast<int>(static_cast<long double>(coordinate) / enhancementFactor_);
}

int CImage::GetResEnh() const { return static_cast<int>(enhancementFactor_ * 100.0); }

// Whole percents are coarser than the factor: one third reads as 33, and setting 33 gives 0.33.
void CImage::SetResEnh(int percent) { enhancementFactor_ = static_cast<float>(percent * 0.01); }

// ---- History ----

int CImage::SetModifiedFlag(int on) {
    SetFlags(kModifiedFlag, on ? kModifiedFlag : 0);
    return 1;
}

void CImage::SetPreprocFlags(DWORD mask, DWORD values) {
    // Bits outside the mask survive: flags 0110 with mask 0011 and values 0001 become 0101.
    history_.preprocFlags = (history_.preprocFlags & ~mask) | (values & mask);
}

// Full turns drop out: 3 and 2 quarter turns make 1.
void CImage::AdjustRotation(BYTE quarterTurns) { history_.quarterTurns = (history_.quarterTurns + quarterTurns) % 4; }

void CImage::AdjustSlope(int change) {
    // Added as unsigned, so that a large change wraps round instead of overflowing a signed int.
    history_.slope = static_cast<int16_t>(static_cast<unsigned>(history_.slope) + static_cast<unsigned>(change));
}

// ---- Origin ----

int CImage::SetPathName(const char* path, int page) try {
    // A new origin starts a new history, though the preprocessing flags stay.
    history_.quarterTurns = 0;
    history_.slope = 0;
    history_.flags = 0;
    path_ = path ? path : "";
    page_ = path_.empty() ? 0 : page;
    return 1;
} catch (const std::bad_alloc&) {
    // After a failure the path is empty, and GetPathName() then reports page 0 whatever `page_`
    // holds.
    path_.clear();
    return SetImgErrorCode(TAV_ERR_MEMORY);
}

int CImage::GetPathName(const char** path, int* page) const {
    if (path) *path = GetPathName();
    if (page) *page = path_.empty() ? 0 : page_;
    return !path_.empty();
}

const char* CImage::GetGrayPathName() const { return FirstGrayImage(*this).GetPathName(); }

int CImage::GetGrayPage() const { return FirstGrayImage(*this).GetPage(); }

// The image takes ownership of `info`. Passing the pointer it already has frees nothing, and the
// flag is kept in step with the pointer.
void CImage::SetPdfInfo(PDFINFO* info) {
    if (pdfInfo_ && pdfInfo_ != info) ImfFreePdfInfo(pdfInfo_);
    pdfInfo_ = info;
    SetPreprocFlags(PREPROC_PDF_PAGE, info ? PREPROC_PDF_PAGE : DWORD{0});
}

void CImage::AttachPdfInfo(CImage* other) {
    if (!other || other == this) return;
    SetPdfInfo(std::exchange(other->pdfInfo_, nullptr));
    // The pointer has been taken out already, so this clears the flag of `other` without freeing
    // the data.
    other->SetPdfInfo(nullptr);
}

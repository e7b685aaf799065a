/*
 * Lines a gray page up with its colour image, which may have another resolution, by working out
 * once which colour column and row lie under each gray one. The gray image stands in when there is
 * no usable colour one.
 */
#include "image/colour/color_page.h"

#include <algorithm>
#include <cmath>

#include "image/raster/depth_lines.h"

namespace tav {
namespace {

constexpr int kSixths = 6;
constexpr int kBrightnessWeight = 5;

bool IsUsable(const CImage* color) { return color && (color->BitsPerPixel() == 8 || color->BitsPerPixel() == 24); }

/// For each gray pixel along one axis, the colour pixel under it, times `scale`.
std::vector<int> StepThrough(int grayLength, int grayDpi, int colorLength, int colorDpi, int scale) {
    // Steps are whole sixths of a colour pixel. Gray at 300 dpi over colour at 100 gives 2 sixths,
    // so gray columns 0 to 5 fall on 0, 0, 0, 1, 1, 1.
    const int64_t step = std::max(std::llround(kSixths * SnapDpiRatio(colorDpi, grayDpi)), 1LL);
    std::vector<int> positions(grayLength);
    // The clamp comes before the scaling and keeps rounded steps inside the image.
    for (int i = 0; i < grayLength; ++i) positions[i] = std::min<int64_t>(i * step / kSixths, colorLength - 1) * scale;
    return positions;
}

}  // namespace

ColorPage::ColorPage(CImage* color, CImage& gray, const BYTE* textMask, bool rendered)
    : gray_(gray),
      color_(IsUsable(color) ? *color : gray),
      pixelBytes_(color_.Image().BitsPerPixel() / 8),
      columnOffsets_(
          StepThrough(gray.Width(), gray.XResolution(), color_.Width(), color_.Image().XResolution(), pixelBytes_)),
      rows_(StepThrough(gray.Height(), gray.YResolution(), color_.Height(), color_.Image().YResolution(), 1)),
      textMask_(textMask),
      rendered_(rendered) {}

// Both arguments need three components, even on a gray page. In true colour, grays of 10 and 20
// are 17 apart by components but 50 by brightness, so 50 is the answer.
int ColorPage::Distance(const BYTE* first, const BYTE* second) const {
    int squares = 0;
    for (int i = 0; i < 3; ++i) squares += (first[i] - second[i]) * (first[i] - second[i]);
    const int distance = static_cast<int>(std::sqrt(squares));
    if (!HasTrueColor()) return kBrightnessWeight * distance;
    return std::max(distance, kBrightnessWeight * std::abs(GrayOf(first) - GrayOf(second)));
}

}  // namespace tav

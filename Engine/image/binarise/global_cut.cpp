// Cutting an area at one level, given or found.
#include <tav/histograms.hpp>

#include <algorithm>

#include "image/binarise/gray_lines.h"
#include "image/binarise/histograms.h"
#include "image/binarise/image_errors.h"
#include "platform/rect.h"

namespace tav {
namespace {

constexpr int kTallestFullySampledArea = 128;
constexpr int kSampledLineStep = 4;

GrayLineReader ReaderOf(const LockedBitmap& bitmap, const RECT& area) {
    return {bitmap.Image(), area.left, Width(area), GrayLineReader::Nibbles::AsTheyAre};
}

/// The lowest pixel value that is white at a level of the scale of 256.
int FirstWhiteValue(const CImage& image, int level) {
    if (image.BitsPerPixel() == 4) return PiecesOf(level, kGrayLevels / LevelCount(image));
    return image.IsPalette() ? level % kGrayLevels : level;
}

/// Counts the darkest value of each dark run and the lightest of each light one. Ink and paper then weigh the same,
/// and the gray edges of the strokes do not weigh at all.
GrayHistogram RunExtremeHistogram(const LockedBitmap& bitmap, const RECT& area, int lineStep, int level) {
    const int firstWhite = FirstWhiteValue(bitmap.Image(), level);
    GrayLineReader reader = ReaderOf(bitmap, area);
    GrayHistogram histogram{};
    for (int y = area.top; y < area.bottom; y += lineStep) {
        const std::span<const BYTE> line = reader.Read(bitmap.Row(y));
        for (auto pixel = line.begin(); pixel != line.end();) {
            BYTE extreme = *pixel;
            if (extreme < firstWhite) {
                for (; pixel != line.end() && *pixel < firstWhite; ++pixel) extreme = std::min(extreme, *pixel);
            } else {
                for (; pixel != line.end() && *pixel >= firstWhite; ++pixel) extreme = std::max(extreme, *pixel);
            }
            ++histogram[extreme];
        }
    }
    return histogram;
}

int GlobalLevel(const LockedBitmap& bitmap, const RECT& area) {
    const int lineStep = Height(area) <= kTallestFullySampledArea ? 1 : kSampledLineStep;
    const auto levelOf = [&](const GrayHistogram& histogram) {
        return OtsuLevel(std::span(histogram).first(LevelCount(bitmap.Image())));
    };
    const int firstGuess = levelOf(GatherHistogram(bitmap, area, lineStep));
    return levelOf(RunExtremeHistogram(bitmap, area, lineStep, firstGuess));
}

void ThresholdRect(const LockedBitmap& output, const LockedBitmap& source, const RECT& area, int level) {
    const int firstWhite = FirstWhiteValue(source.Image(), level);
    GrayLineReader reader = ReaderOf(source, area);
    for (int y = area.top; y < area.bottom; ++y) {
        ThresholdLine(output.Row(y - area.top), reader.Read(source.Row(y)), firstWhite);
    }
}

/// Cuts the area into `output`, if there is one, at `chooseLevel(bitmap, area)`.
template <class ChooseLevel>
tagTAVERR CutArea(CImage* output, CImage& source, const RECT* rect, ChooseLevel chooseLevel) {
    if (!HasGrayLevels(source)) return ImgSetErrorReturn(TAV_ERR_IMG_DEPTH);
    if (output == &source) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
    RECT area;
    if (!GetRectOrImage(&source, rect, &area)) return GetImgErrorCode();
    const LockedBitmap sourceBitmap(source);
    if (!sourceBitmap) return GetImgErrorCode();

    const int level = chooseLevel(sourceBitmap, area);
    if (!output) return TAV_OK;

    if (!output->Create(SizeOf(area), source.Resolution(), 1)) return GetImgErrorCode();
    // Only a zone that starts outside the image makes the copy fail without a code of its own.
    if (!rect && !output->CopyZones(&source, 1.0f)) return ImgSetErrorReturn(TAV_ERR_IMG_RECT);
    const LockedBitmap outputBitmap(*output);
    if (!outputBitmap) return GetImgErrorCode();
    ThresholdRect(outputBitmap, sourceBitmap, area, level);
    return TAV_OK;
}

}  // namespace
}  // namespace tav

using namespace tav;

int ImageCutGlobal(CImage* output, CImage* source, WORD* level, const RECT* rect) {
    int found = 0;
    const auto findLevel = [&](const LockedBitmap& bitmap, const RECT& area) {
        return found = GlobalLevel(bitmap, area);
    };
    if (CatchOutOfMemory([&] { return CutArea(output, *source, rect, findLevel); }) != TAV_OK) return 0;
    if (level) *level = static_cast<WORD>(found);
    if (output) output->SetActSlope(source->GetActSlope());
    return 1;
}

int ImageCutThreshold(CImage* output, CImage* source, WORD level, const RECT* rect) {
    if (source->BitsPerPixel() == 1) return output->GetImageArea(source, rect, nullptr, IMG_STRETCH_DELETE);
    const auto givenLevel = [level](const LockedBitmap&, const RECT&) { return level; };
    return CatchOutOfMemory([&] { return CutArea(output, *source, rect, givenLevel); }) == TAV_OK;
}

// Pages of any depth as plain red, green and blue, so that files, images and other decoders can be compared.
#pragma once

#include <tav/imagefile.h>

#include <string>
#include <vector>

#include "support/page_image.h"
#include "support/started_library.h"
#include "support/temp_folder.h"

namespace tav::test {

using RgbPixels = std::vector<uint8_t>;

struct RgbPage {
    tagTAVERR result = TAV_OK;  ///< Of the first call that failed.
    tagIMAGE header{};
    int attributes = 0;
    RgbPixels pixels;
};

/// Reads a page of a chunky, top-down format line by line.
RgbPage ReadRgbPage(const std::string& path, int page = 0);

/// Four-bit pixels without a palette are multiplied by `nibbleScale`.
RgbPixels RgbPixelsOf(CImage& image, int nibbleScale = 17);

enum class NoisePalette { kNone, kShuffledGray, kColors };

/// Random pixels at 200 x 300 dpi.
ImagePtr NoiseImage(SIZE size, int depth, NoisePalette palette = NoisePalette::kNone);

/// A fixture whose tests run once for each engine.
class EachEngine : public testing::TestWithParam<bool> {
protected:
    EachEngine() { ImfSetImfMode(IsObjectEngine()); }
    ~EachEngine() override { ImfSetImfMode(true); }
    static bool IsObjectEngine() { return GetParam(); }

    /// The path of a new file with the image; empty, and a test failure, when it cannot be saved.
    std::string Saved(CImage& image, IMF_FORMAT format);
    RgbPage Read(std::string_view content) { return ReadRgbPage(folder_.Write("read", content)); }

    StartedLibrary library_;
    TempFolder folder_;
};

}  // namespace tav::test

// Picks the line kernels that take an image's rows to another depth.
#pragma once

#include <tav/image.hpp>
#include <vector>

#include "image/raster/depth_lines.h"

namespace tav {

class DepthConverter {
public:
    /// For the `count` pixels from `first` on. The source has 1, 4, 8 or 24 bits, the target 4, 8 or 24.
    DepthConverter(const CImage& source, int first, int count, int targetDepth);

    void Convert(BYTE* target, const BYTE* sourceRow);

private:
    const BYTE* SpanOf(const BYTE* row);
    void ToNibbles(BYTE* target, const BYTE* span);
    void ToGray(BYTE* target, const BYTE* span) const;
    void ToColor(BYTE* target, const BYTE* span) const;

    int sourceDepth_;
    int targetDepth_;
    int first_;
    int count_;
    const BYTE* palette_;
    ByteTable grayOfEntry_{};
    std::vector<BYTE> work_;
};

}  // namespace tav

// What the searches for rules and boxes share.
#pragma once

#include <tav/image_settings.h>

#include <algorithm>
#include <new>
#include <span>
#include <tav/image.hpp>
#include <tav/runs.hpp>
#include <vector>

#include "platform/fault_guard.h"
#include "platform/rect.h"
#include "platform/scope_exit.h"
#include "platform/stop.h"
#include "preprocess/raster/runs.h"

namespace tav {

/// Converts between the coordinates of an image and those of its black-and-white image, which may be larger.
class BinScale {
public:
    /// An image that is its own black-and-white image may still remember having been enlarged; that does not count.
    BinScale(const CImage& image, const CImage& bin) : factor_(&image == &bin ? 1.0 : image.GetEnhancementFactor()) {}

    int ToBin(int value) const { return static_cast<int>(value * factor_); }
    RECT ToBin(const RECT& r) const { return {ToBin(r.left), ToBin(r.top), ToBin(r.right), ToBin(r.bottom)}; }
    int ToImage(int value) const { return static_cast<int>(value / factor_); }
    SIZE ResolutionToImage(SIZE dpi) const { return {std::max(ToImage(dpi.cx), 1), std::max(ToImage(dpi.cy), 1)}; }

private:
    double factor_;
};

/// Calls `visit(index, runs)` for each row, or each column, of an area of a 1-bit image. Positions count from the
/// area's edge. False when the image cannot be read.
template <class Visit>
bool ForEachLineOfRuns(CImage& image, const RECT& area, bool columns, const Visit& visit) {
    WORD lineBytes = 0;
    auto* const reader = image.StartRead(&area, &lineBytes, columns ? IMG_ROTATE_MIRROR_LEFT : IMG_ROTATE_NO);
    if (!reader) return false;
    const ScopeExit stopReading([&] { image.StopRead(reader); });

    const SIZE size = SizeOf(columns ? Transposed(area) : area);
    std::vector<BYTE> line(size.cx / 8 + 1);
    std::vector<TAV_RUN> runs(RunCapacity(size.cx));
    for (int index = 0; index < size.cy; ++index) {
        ThrowIfStopped();
        if (!image.LineRead(reader, line.data())) return false;
        const int count = GetRuns(line.data(), runs.data(), static_cast<int>(runs.size()), 0, size.cx);
        visit(index, std::span<const TAV_RUN>(runs).first(count));
    }
    return true;
}

/// Runs a search so that no exception leaves it, and records a failure as the image error.
template <class Search>
tagTAVERR RunSearch(const Search& search) {
    const auto withinMemory = [&]() -> tagTAVERR {
        try {
            return search();
        } catch (const std::bad_alloc&) {
            return TAV_ERR_MEMORY;
        }
    };
    const tagTAVERR result = Guarded(withinMemory, FaultResult);
    return result == TAV_OK ? TAV_OK : ImgSetErrorReturn(result);
}

}  // namespace tav

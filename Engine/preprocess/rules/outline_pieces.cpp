// The top edge of some ink, and the outline of a component, as straight pieces.
#include <tav/rule_lines.h>

#include <tav/contours.hpp>

#include "preprocess/raster/chain_codes.h"
#include "preprocess/rules/profile_fit.h"
#include "preprocess/rules/search_support.h"

using namespace tav;

namespace {

constexpr int kContourCapacity = 65536;
constexpr int kSmoothingWindow = 4;

tagTAVERR ProfileToLines(const EdgeProfile& profile, tagTAVLINE** pieces, int* count) {
    // The accepted pieces are handed on, not the fitted line itself. Without a fit an empty
    // EdgeFit stands in, so PiecesToArray receives an empty list and no error is raised here.
    const std::optional<EdgeFit> fit = FitProfileLine(profile, SplitProfile(profile).intervals);
    return PiecesToArray(fit.value_or(EdgeFit{}).pieces, pieces, count);
}

/// The moves from one pixel of the outline to the next.
std::vector<Step> PixelSteps(std::span<const BYTE> codes) {
    std::vector<Step> chain;
    for (const BYTE direction : ChainTo8Dir(codes))
        chain.push_back({static_cast<double>(kChainSteps[direction].x), static_cast<double>(kChainSteps[direction].y)});
    return chain;
}

/// Each step of the closed chain becomes the mean of the four from two before it to one after it.
std::vector<Step> SmoothChain(const std::vector<Step>& chain) {
    const std::size_t count = chain.size();
    // With four steps or fewer the window would cover the whole chain and flatten it to one
    // direction.
    if (count <= kSmoothingWindow) return chain;
    std::vector<Step> smooth(count);
    for (std::size_t i = 0; i < count; ++i) {
        for (int offset = -2; offset <= 1; ++offset) {
            // Adding count first keeps the unsigned index from dropping below zero: in a chain of
            // 10, step 0 at offset -2 reads step 8. Each step gives a quarter to four results, so
            // the sum of the chain, and with it the end point, is unchanged.
            const Step& step = chain[(i + count + offset) % count];
            smooth[i].dx += step.dx / kSmoothingWindow;
            smooth[i].dy += step.dy / kSmoothingWindow;
        }
    }
    return smooth;
}

}  // namespace

tagTAVERR iranykodokt(CImage* image, const RECT* rect, tagTAVLINE** pieces, int* count) {
    *pieces = nullptr;
    *count = 0;
    return RunSearch([&] {
        if (image->BitsPerPixel() != 1) return TAV_ERR_IMG_DEPTH;
        RECT area;
        if (!GetRectOrImage(image, rect, &area)) return GetImgErrorCode();
        EdgeProfile profile = {.start = area.left, .rows = {}};
        const auto addColumn = [&](int, std::span<const TAV_RUN> runs) {
            // An empty column gets the row just below the area and not kUncovered, so the profile
            // stays one unbroken stretch for SplitProfile.
            profile.rows.push_back(runs.empty() ? Height(area) : runs.front().start);
        };
        if (!ForEachLineOfRuns(*image, area, /*columns=*/true, addColumn)) return TAV_ERR_MEMORY;
        return ProfileToLines(profile, pieces, count);
    });
}

tagTAVERR vonalt(CImage* image, int x, int y, tagTAVLINE** pieces, int* count) {
    return RunSearch([&] {
        if (image->BitsPerPixel() != 1) return TAV_ERR_IMG_DEPTH;
        if (!image->GetPixel(x, y)) return TAV_OK;

        RECT box;
        const POINT start = {ImageSegment1l(image, {x, y}, &box, nullptr), y};
        std::vector<BYTE> codes(kContourCapacity);
        // A negative result is raised to 0, which leads to an empty outline and not to a failure.
        codes.resize(std::max(ImageContur(image, start, codes.data(), kContourCapacity, nullptr), 0));

        std::vector<Piece> outline;
        if (!codes.empty()) {
            // Smoothing has to come before merging, because SmoothChain gives its neighbours equal
            // weight, which suits steps of one pixel but not merged ones of unequal length.
            std::vector<Step> steps = SmoothChain(PixelSteps(codes));
            MergeSteps(steps);
            PlaceSteps(steps, start.x, start.y, outline);
        }
        return PiecesToArray(outline, pieces, count);
    });
}

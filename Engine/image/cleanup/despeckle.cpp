// Despeckling of black-and-white and of colour pages.
#include <tav/binarise.hpp>
#include <tav/color_binarise.hpp>
#include <tav/thresholds.hpp>

#include <memory>

#include "image/binarise/level_search.h"
#include "image/cleanup/speckle_map.h"

namespace tav {
namespace {

// The middle mode lets a page opt out through its flag for simple despeckling; the other two
// ignore that flag.
enum ThreeWayMode { kThreeWayNever, kThreeWayUnlessDeclined, kThreeWayAlways };

INT_THRESHOLD img_despeckle_3way("img_despeckle_3way", kThreeWayNever);
/// Unless this is set, the map that is handed out numbers its classes as if there were only fine and coarse speckle.
INT_THRESHOLD img_despeckle_3waymap("img_despeckle_3waymap", 0);

/// Makes `map` the map of the suspicious blocks of a 1-bit page.
tagTAVERR MarkSpeckledBlocks(CImage& map, CImage& page) {
    if (!map.Create(BlocksOf(page), page.Resolution(), 8)) return GetImgErrorCode();
    if (const tagTAVERR error = Speckle44(&map, &page)) return error;
    return Median3GrayBW(&map);
}

// The map must already hold the thin counts of Speckle6, and `areas` must fit its size.
tagTAVERR ClassifyBlocks(CImage& map, std::vector<SP>& areas, bool simple) {
    if (const tagTAVERR error = Dilatation8GrayBW(&map)) return error;
    return FilterGray8(&map, areas.data(), simple);
}

// Each filter writes only into blocks of its own class, so no block is cleaned twice. With no
// second image the page is changed in place, and at block borders a later filter sees pixels that
// an earlier one has changed.
tagTAVERR CleanBlocks(CImage& map, CImage& page, bool threeWay) {
    if (const tagTAVERR error = threeWay ? Erosion2(&map, &page, nullptr) : TAV_OK) return error;
    if (const tagTAVERR error = Erosion3(&map, &page, nullptr)) return error;
    return Erosion8(&map, &page, nullptr);
}

// Values 0 and 1 stay, 2 becomes 1 and 3 becomes 2, so the former 1 and 2 can no longer be told
// apart. The cleaning filters compare bytes with the full class numbers, so this has to come after
// them.
tagTAVERR LowerClasses(CImage& map) {
    return WithMap(&map, 0, [](const LockedBitmap& blocks) {
        for (int y = 0; y < blocks.Height(); ++y) {
            for (BYTE& block : std::span(blocks.Row(y), blocks.Width())) block -= block > 1;
        }
    });
}

/// `result` gets the map only if the page had speckle and has been cleaned.
tagTAVERR DespecklePage(CImage& page, std::unique_ptr<CImage>& result) {
    if (page.BitsPerPixel() != 1) return ImgSetErrorReturn(TAV_ERR_IMG_DEPTH);
    // An earlier call may have found the page clean; then there is nothing to do and no map to
    // hand out.
    if (page.GetPreprocFlags(PREPROC_SPECKLE_MASK) == PREPROC_NO_SPECKLE) return TAV_OK;
    const bool simple = page.GetPreprocFlags(PREPROC_SIMPLE_DESPECKLE);
    const bool threeWay = WantsThreeWayAnalysis(simple);

    std::unique_ptr<CImage> map(ImageNew(0));
    if (!map) return GetImgErrorCode();
    if (const tagTAVERR error = MarkSpeckledBlocks(*map, page)) return error;
    std::vector<SP> areas = NewAreas(*map);
    // The speck counts must leave the map before Speckle6 adds its own counts to the same bytes.
    if (const tagTAVERR error = threeWay ? CollectSpeckle(map.get(), &page, areas.data()) : TAV_OK) return error;

    int clean = 0;
    if (const tagTAVERR error = Speckle6(map.get(), &page, &clean)) return error;
    // The finding is stored in the page, so that after a clean result the next call stops at the
    // test above.
    page.SetPreprocFlags(PREPROC_SPECKLE_MASK, clean ? PREPROC_NO_SPECKLE : PREPROC_SPECKLE_FOUND);
    if (clean) return TAV_OK;

    if (const tagTAVERR error = ClassifyBlocks(*map, areas, simple)) return error;
    if (const tagTAVERR error = CleanBlocks(*map, page, threeWay)) return error;
    if (const tagTAVERR error = img_despeckle_3waymap ? TAV_OK : LowerClasses(*map)) return error;
    page.SetPreprocFlags(PREPROC_DESPECKLED, PREPROC_DESPECKLED);
    // Every failure above returns before this, so `result` stays empty then, though the page may
    // already be partly cleaned.
    result = std::move(map);
    return TAV_OK;
}

/// Each pixel of a marked block becomes the mean of the 2 x 2 pixels that it is the first of. Going from the top left,
/// those are all still unchanged.
void SmoothSpeckles(const LockedBitmap& page, const LockedBitmap& map) {
    const int pixelBytes = page.Image().BitsPerPixel() / 8;
    const int lineBytes = page.Width() * pixelBytes;
    const int blockBytes = kBlockSide * pixelBytes;
    for (int y = 0; y < page.Height(); ++y) {
        BYTE* line = page.Row(y);
        // The last line has none below it and serves as its own neighbour, as the last pixel of a
        // line does to the right.
        const BYTE* below = page.Row(std::min(y + 1, page.Height() - 1));
        const BYTE* blocks = map.Row(y / kBlockSide);
        for (int block = 0; block < map.Width(); ++block) {
            if (blocks[block] == SPECKLE_NONE) continue;
            // The last block of a line may reach beyond the page, so the range ends at the line's
            // last byte.
            for (int i = block * blockBytes; i < std::min((block + 1) * blockBytes, lineBytes); ++i) {
                // Stepping by a whole pixel keeps the mean within one colour channel.
                const int right = i + pixelBytes < lineBytes ? i + pixelBytes : i;
                // The mean is rounded down: 10, 20, 30 and 41 give 101 >> 2 = 25.
                line[i] = static_cast<BYTE>((line[i] + line[right] + below[i] + below[right]) >> 2);
            }
        }
    }
}

// Speckle is looked for in a temporary black-and-white copy, which is itself never cleaned. The
// classes found there only tell which blocks of the colour image to smooth; fine and coarse are
// treated alike.
tagTAVERR DespeckleColors(CImage& image) {
    if (image.BitsPerPixel() != 8 && image.BitsPerPixel() != 24) return ImgSetErrorReturn(TAV_ERR_IMG_DEPTH);
    constexpr auto kConversion = static_cast<tagIMG_CONVERSION>(IMG_CONVERSION_GLOBAL | IMG_CONVERSION_EVERY_PIXEL);
    CImage cut;
    if (const tagTAVERR error = ImgConvert2BW(&image, kConversion, kEvenBrightness, 0, IMG_RESENH_NO, &cut)) {
        return error;
    }
    CImage map;
    if (const tagTAVERR error = MarkSpeckledBlocks(map, cut)) return error;
    int clean = 0;
    // For a clean image `error` is TAV_OK here, so this also ends with success and leaves the
    // image unchanged.
    if (const tagTAVERR error = Speckle6(&map, &cut, &clean); error || clean) return error;
    std::vector<SP> areas = NewAreas(map);
    if (const tagTAVERR error = ClassifyBlocks(map, areas, false)) return error;

    const LockedBitmap page(image);
    if (!page) return GetImgErrorCode();
    return WithMap(&map, 0, [&](const LockedBitmap& blocks) { SmoothSpeckles(page, blocks); });
}

}  // namespace

bool WantsThreeWayAnalysis(bool simple) {
    return img_despeckle_3way == kThreeWayAlways || (img_despeckle_3way == kThreeWayUnlessDeclined && !simple);
}

}  // namespace tav

// The caller owns the image put into `map`, which is null after a failure or if the page had no
// speckle. If `map` itself is null, the speckle map is freed here.
tagTAVERR Despeckle(CImage* page, CImage** map) {
    std::unique_ptr<CImage> speckleMap;
    const tagTAVERR result = tav::CatchOutOfMemory([&] { return tav::DespecklePage(*page, speckleMap); });
    if (map) *map = speckleMap.release();
    return result;
}

tagTAVERR Despeckle(HIMG page) {
    CImage* image = CImage::CheckHandle(page);
    return image ? Despeckle(image, nullptr) : TAV_ERR_IMG_HANDLE;
}

tagTAVERR ColorDespeckle(CImage* image) {
    return tav::CatchOutOfMemory([&] { return tav::DespeckleColors(*image); });
}

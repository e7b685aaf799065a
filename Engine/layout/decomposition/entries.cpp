// The exported decomposition functions. Each sets up a CDecomp and hands it to one operation of the driver.
#include <tav/image_ops.h>
#include <tav/image_settings.h>
#include <tav/kernel.h>

#include <atomic>
#include <new>
#include <tav/decomposition.hpp>
#include <tav/image.hpp>
#include <tav/thresholds.hpp>

#include "layout/decomposition/driver.h"
#include "layout/rules/rule_lists.h"
#include "platform/fault_guard.h"

namespace tav {
namespace {

// Nothing reads these two; they are known so that parameter files may name them.
INT_THRESHOLD decomp_start("decomp_start", 0);
INT_THRESHOLD decomp_end("decomp_end", 0);

// Both settings are shared by all calls. WithDecomposition() copies them into the CDecomp at its
// start, so a change made during a decomposition affects only later ones.
std::atomic<LPCALLBACKFN> progressCallback = nullptr;
std::atomic<bool> nonGriddedTables = true;

/// The table calls are short, and report nothing but this.
constexpr int kFinished = 100;

// Passes the code through, so that it can wrap a return value. TAV_OK leaves the last recorded
// error as it was.
tagTAVERR Recorded(tagTAVERR code) {
    if (code != TAV_OK) TavSetError(code, 0, "");
    return code;
}

/// Runs `work` on a decomposition of the black-and-white image that stands for `image`.
template <class Work>
tagTAVERR WithDecomposition(CImage* image, Work work) try {
    if (!CImage::CheckHandle(reinterpret_cast<HIMG>(image))) return GetImgErrorCode();
    // This may be the image itself or a separate one; OnPage() tells the two cases apart by
    // comparing addresses.
    CImage* const page = GetBinImg(image, BIN_IMAGE_UNENHANCED);
    if (!page) return GetImgErrorCode();

    // The client's image is the target that receives the zones, while scales and area come from
    // the black-and-white page. The area starts as the whole page, and `work` may narrow it.
    CDecomp decomp(*image);
    decomp.InitScales(*page);
    decomp.area = page->Bounds();
    decomp.progressCallback = progressCallback;
    decomp.nonGriddedTables = nonGriddedTables;
    return work(decomp);
} catch (const std::bad_alloc&) {
    // The handler belongs to the whole function, so it also covers setting up the CDecomp, which
    // has been destroyed by the time this runs.
    return Recorded(TAV_ERR_MEMORY);
}

/// A black-and-white image that has been fixed to its source, as for a camera picture, may be enlarged.
int OnPage(const CDecomp& decomp, int coordinate) {
    return decomp.page == &decomp.target ? coordinate : decomp.target.Or2Bn(coordinate);
}

// The client gives its coordinates in the target's pixels, so these overloads must be applied
// before a value is compared or combined with anything on the page.
RECT OnPage(const CDecomp& decomp, const RECT& r) {
    return {OnPage(decomp, r.left), OnPage(decomp, r.top), OnPage(decomp, r.right), OnPage(decomp, r.bottom)};
}

// The line is taken by value, so the client's own stays unchanged. Only its end points are scaled;
// the other fields keep the client's values.
tagTAVLINE OnPage(const CDecomp& decomp, tagTAVLINE line) {
    for (int32_t* coordinate : {&line.x1, &line.y1, &line.x2, &line.y2}) *coordinate = OnPage(decomp, *coordinate);
    return line;
}

// A null array or a count of zero or less gives an empty list.
template <class Item>
std::vector<Item> OnPage(const CDecomp& decomp, const Item* items, int count) {
    std::vector<Item> scaled;
    for (int i = 0; items && i < count; ++i) scaled.push_back(OnPage(decomp, items[i]));
    return scaled;
}

// Without a rectangle the area stays the whole page. The rectangle is not clipped here.
void SelectRect(CDecomp& decomp, const RECT* rect) {
    if (rect) decomp.area = OnPage(decomp, *rect);
}

tagTAVERR SelectZone(CDecomp& decomp, int zone) {
    // With three zones, 0 to 2 are accepted, and -1 or 3 gives TAV_ERR_ARGUMENT.
    if (zone < 0 || zone >= decomp.target.ZoneCount()) return Recorded(TAV_ERR_ARGUMENT);
    SelectRect(decomp, &decomp.target.Zone(zone).rect);
    // A zone may reach past the page, so the area is cut down to the part that lies on it.
    decomp.area = Intersection(decomp.area, decomp.page->Bounds());
    return TAV_OK;
}

// Takes the place of PrepareRuleLines() when the client brings its own rules, which are first
// converted to page pixels.
tagTAVERR TakeClientLines(CDecomp& decomp, const tagTAVLINE* horizontal, int horizontalCount,
                          const tagTAVLINE* vertical, int verticalCount) {
    return Recorded(PrepareRuleLinesFromLists(decomp, OnPage(decomp, horizontal, horizontalCount),
                                              OnPage(decomp, vertical, verticalCount)));
}

tagTAVERR LocatePage(CDecomp& decomp) {
    decomp.Progress();
    if (const tagTAVERR result = Recorded(PrepareRuleLines(decomp))) return result;
    decomp.Progress();
    // When the page is the target itself, this already discards the client's old zones, so they
    // are gone even if Decompose() then fails.
    decomp.page->FreeZoneBuffer();
    if (const tagTAVERR result = Decompose(decomp)) return result;
    // Completion is reported only after success.
    decomp.Progress(kFinished);
    return TAV_OK;
}

}  // namespace
}  // namespace tav

using namespace tav;

// Puts back the defaults of the two shared settings, and touches nothing else.
tagTAVERR DecompInit() {
    progressCallback = nullptr;
    nonGriddedTables = true;
    return TAV_OK;
}

tagTAVERR DecompGetVer(int* version) { return ImgGetVer(version); }

tagTAVERR DecompSetCallback(LPCALLBACKFN progress) {
    progressCallback = progress;
    return TAV_OK;
}

// Any nonzero value turns detection on. DecompLocateFast() goes its own way and always works with
// it off.
tagTAVERR DecompEnableNonGriddedTableDetection(int on) {
    nonGriddedTables = on != 0;
    return TAV_OK;
}

tagTAVERR DecompLocate(CImage* image, int singleColumn, const RECT* rect) {
    return WithDecomposition(image, [&](CDecomp& decomp) {
        decomp.forceSingleColumn = singleColumn != 0;
        SelectRect(decomp, rect);
        return LocatePage(decomp);
    });
}

tagTAVERR DecompLocateFast(CImage* image, int singleColumn, const RECT* rect) {
    const auto locate = [&](CDecomp& decomp) {
        decomp.forceSingleColumn = singleColumn != 0;
        // Overrides the shared setting that WithDecomposition() has just copied, for this call
        // only.
        decomp.nonGriddedTables = false;
        SelectRect(decomp, rect);
        return DecomposeFast(decomp);
    };
    // DecomposeFast() does not guard its own stages as Decompose() guards its later ones, so the
    // whole call is guarded here.
    return Guarded([&] { return WithDecomposition(image, locate); }, FaultResult);
}

tagTAVERR DecompLocateTable(CImage* image, int zone, int force) {
    return WithDecomposition(image, [&](CDecomp& decomp) {
        decomp.progressPercent = kFinished;
        // The zone must be selected first: it checks the index that DecomposeZone() uses
        // unchecked, and sets the area.
        if (const tagTAVERR result = SelectZone(decomp, zone)) return result;
        if (const tagTAVERR result = Recorded(PrepareRuleLines(decomp))) return result;
        return DecomposeZone(decomp, zone, force != 0);
    });
}

tagTAVERR DecompSearchLines(CImage* image, const RECT* rect, tagTAVLINE** horizontal, int* horizontalCount,
                            tagTAVLINE** vertical, int* verticalCount) {
    if (!image || !horizontal || !horizontalCount || !vertical || !verticalCount) return Recorded(TAV_ERR_ARGUMENT);
    *horizontal = *vertical = nullptr;
    *horizontalCount = *verticalCount = 0;

    // Both results stay with these owners until both searches have succeeded. If the second fails,
    // the lines of the first are freed and the client keeps the null pointers and zero counts set
    // above; on success release() passes the arrays to the client.
    FoundLines down;
    FoundLines across;
    if (const tagTAVERR result = SearchRuleLines(*image, rect, RuleDirection::Vertical, down)) return result;
    if (const tagTAVERR result = SearchRuleLines(*image, rect, RuleDirection::Horizontal, across)) return result;
    *horizontal = across.lines.release();
    *horizontalCount = across.count;
    *vertical = down.lines.release();
    *verticalCount = down.count;
    return TAV_OK;
}

tagTAVERR DecompFindGriddedTables(CImage* image, const RECT* rect, const tagTAVLINE* horizontal, int horizontalCount,
                                  const tagTAVLINE* vertical, int verticalCount) {
    return WithDecomposition(image, [&](CDecomp& decomp) {
        decomp.progressPercent = kFinished;
        SelectRect(decomp, rect);
        // The client's lists are the only source of rules here; no search for lines is made.
        if (const tagTAVERR result = TakeClientLines(decomp, horizontal, horizontalCount, vertical, verticalCount)) {
            return result;
        }
        decomp.page->FreeZoneBuffer();
        return LocateRuledTables(decomp);
    });
}

tagTAVERR DecompLocateTableFromWords(CImage* image, int zone, int force, const tagTAVLINE* horizontal,
                                     int horizontalCount, const tagTAVLINE* vertical, int verticalCount,
                                     const RECT* words, int wordCount) {
    return WithDecomposition(image, [&](CDecomp& decomp) {
        decomp.progressPercent = kFinished;
        if (const tagTAVERR result = SelectZone(decomp, zone)) return result;
        if (const tagTAVERR result = TakeClientLines(decomp, horizontal, horizontalCount, vertical, verticalCount)) {
            return result;
        }
        // The converted words are a temporary that lives until the call returns, which is long
        // enough for the span that refers to it.
        return LocateTableFromWords(decomp, zone, force != 0, OnPage(decomp, words, wordCount));
    });
}

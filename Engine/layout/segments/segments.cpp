/*
 * Turns the connected components of an area into word boxes, and reports whether the type has a
 * fixed pitch and, on request, how much the area looks like a halftone. The first pass builds
 * words with no pitch and measures them on the way. If the meter, or else the column profile,
 * finds a pitch, the words are built afresh from the same glyph table. Merging comes after that,
 * and only live groups are copied out. The bitmap stays locked from the search for components to
 * the texture count.
 */
#include "layout/segments/segments.h"

#include <tav/image_settings.h>

#include <algorithm>
#include <new>
#include <tav/components.hpp>
#include <tav/diagnostics.hpp>
#include <tav/locked_bitmap.hpp>
#include <tav/sort.hpp>

#include "layout/segments/segment_builder.h"
#include "layout/segments/segment_merging.h"
#include "platform/rect.h"

namespace tav {
namespace {

// The count is handed out as a WORD, which can hold no more.
constexpr std::size_t kMostSegments = UINT16_MAX;

struct Components {
    std::vector<RECT> boxes;  ///< Without the specks; ordered by bottom, then by top.
    int count = 0;            ///< With all specks but single pixels.
};

bool CollectComponents(CImage& image, const RECT& area, Components& components) {
    const bool complete = ForEachComponent(image, &area, [&](const RECT& box, POINT, int) {
        if (Area(box) > 1) ++components.count;
        if (!IsSpeck(box)) components.boxes.push_back(box);
        return true;
    });
    // The builder and the merging rules stop their scans early on the strength of this order by
    // bottom.
    QSortItems(components.boxes,
               [](const RECT& a, const RECT& b) { return a.bottom != b.bottom ? a.bottom - b.bottom : a.top - b.top; });
    return complete;
}

int BodyHeight(const SEGMGROUP& segment) {
    const int initialRight = segment.glyphs.front()->box.right;
    // Skips the initial and the glyphs after it that start no further right than its right edge.
    // After an initial that ends at 30, a glyph at 28 is skipped and the body starts with one at
    // 34. A word of one glyph has the body height 0.
    const auto isBody = [&](const SEGMCOMP* glyph) { return glyph->box.left > initialRight; };
    const Chain body(std::ranges::find_if(segment.glyphs, isBody), segment.glyphs.end());
    return body.empty() ? 0 : Height(BoxAround(body));
}

int CountBackgroundRegions(CImage& image, const RECT& area) {
    const ComponentCallback countOne = [](const RECT*, int, int, void* count) {
        ++*static_cast<int*>(count);
        return 1;
    };
    int count = 0;
    ImageSegmentation0(&image, &area, countOne, &count);
    return count;
}

/// Print has about one hole for each component, and few specks. A halftone has many of the one or of the other.
int Texture(CImage& image, const RECT& area, const Components& components, const GroupTable& segments) {
    // Less than an inch either way is too little to judge.
    if (Width(area) < image.XResolution() || Height(area) < image.YResolution() || segments.Count() == 0) return 0;
    int inSegments = 0;
    for (const SEGMGROUP& segment : segments)
        if (segment.alive) inSegments += segment.Count();
    const int holes = CountBackgroundRegions(image, area);
    const bool isPorous = components.count > 0 && holes > 2 * components.count;
    const bool isSpeckled = inSegments > 0 && components.count > 2 * std::ssize(components.boxes);
    // With 100 components, 450 holes add 4. With 1000 components, 300 boxes and 200 glyphs in
    // segments, the specks add 5. The tests for more than zero also guard these divisions.
    return (isPorous ? holes / components.count : 0) + (isSpeckled ? components.count / inSegments : 0);
}

Segmentation Segment(CImage& image, const RECT& area, bool measureTexture) {
    const LockedBitmap lock(image);
    if (!lock) return {GetImgErrorCode()};
    Components components;
    if (!CollectComponents(image, area, components)) return {TAV_ERR_MEMORY};

    GlyphTable glyphs(components.boxes, image.Size(), image.Resolution());
    PitchMeter meter;
    GroupTable groups = CSegmentBuilder(glyphs, kNoPitch).Build(&meter);
    int pitch = meter.Pitch(image.XResolution());
    // The profile is consulted only when the words themselves show no pitch.
    if (pitch == kNoPitch)
        if (const tagTAVERR error = PitchFromColumns(image, area, pitch)) return {error};
    if (pitch != kNoPitch) {
        // The first pass has used up the seeds, so the table must start over before a second
        // builder can find them.
        glyphs.Restart();
        groups = CSegmentBuilder(glyphs, pitch).Build(nullptr);
    }
    MergeSegments(groups, glyphs);

    Segmentation result = {.fixedPitch = pitch != kNoPitch};
    for (const SEGMGROUP& group : groups)
        if (group.alive && result.segments.size() < kMostSegments)
            result.segments.push_back({group.box, 0, BodyHeight(group)});
    if (measureTexture) result.texture = Texture(image, area, components, groups);
    return result;
}

}  // namespace

Segmentation FindSegments(CImage& image, const RECT& area, bool measureTexture) {
    try {
        return Segment(image, area, measureTexture);
    } catch (const std::bad_alloc&) {
        // Only a lack of memory becomes an error code; other exceptions pass through to the
        // caller.
        return {TAV_ERR_MEMORY};
    }
}

}  // namespace tav

tagTAVERR DecompSegment(CImage* image, DECOMPSEGM** segments, WORD* count, int* fixedPitch, const RECT* rect,
                        int* texture) {
    *segments = nullptr;
    *count = 0;
    // A null `rect` means the whole image, and a null `texture` saves the work of measuring it.
    const tav::Segmentation found = tav::FindSegments(*image, rect ? *rect : image->Bounds(), texture != nullptr);
    // On this path the pitch flag and the texture are not written.
    if (found.error) return found.error;
    *fixedPitch = found.fixedPitch;
    if (texture) *texture = found.texture;
    // An area without words is a success, with a null array and a count of 0.
    if (found.segments.empty()) return TAV_OK;

    *segments = tav::CopyArray(found.segments.data(), found.segments.size()).release();
    // The count is still 0 here, so it never promises segments that are not there.
    if (!*segments) return TAV_ERR_MEMORY;
    *count = static_cast<WORD>(found.segments.size());
    return TAV_OK;
}

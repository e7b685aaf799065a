// The search for text lines: it fits them, levels the page by their vanishing point, and fits them again.
#include <algorithm>
#include <atomic>
#include <new>
#include <tav/components.hpp>
#include <tav/contours.hpp>
#include <tav/diagnostics.hpp>
#include <tav/locked_bitmap.hpp>

#include "layout/baselines/letter_outline.h"
#include "layout/baselines/vanishing_point.h"
#include "platform/float_mode.h"
#include "platform/rect.h"
#include "platform/stop.h"
#include "preprocess/geometry/plane.h"

namespace tav {
namespace {

constexpr int kThinSide = 4;
constexpr int kLeastThinArea = 8;
constexpr int kLongestSide = 200;
constexpr int kMostPasses = 3;
/// A vanishing point that is further from the origin is not refined by a third pass.
constexpr double kFarSquared = 25000000;

/// Set for good by the first search in an image.
std::atomic<bool> ignoreMarks = false;

bool CouldBeLetter(const RECT& box, const RECT& area) {
    // A box of 3 by 2 has area 6 and is a speck; 3 by 3 has 9 and is kept. A box with both sides
    // of 4 or more is never one.
    const bool isSpeck = (Width(box) < kThinSide || Height(box) < kThinSide) && Area(box) < kLeastThinArea;
    // The area is shrunk by one pixel on each side, so a component that touches its edge, and may
    // be cut off there, is left out.
    return !isSpeck && Width(box) <= kLongestSide && Height(box) <= kLongestSide &&
           Contains(Inflated(area, -1, -1), box);
}

class CBaseLines {
public:
    // The transform is copied, and the passes turn the copy. The caller's own changes only when a
    // search hands over its result.
    CBaseLines(CImage& image, const RECT* area, const CTransform& transform)
        : image_(image), area_(area ? *area : image.Bounds()), transform_(transform) {}

    /// Traces the marks, or without them the components of the area.
    bool Collect(std::optional<std::span<const PosMark>> marks) {
        if (image_.BitsPerPixel() != 1) return false;
        const LockedBitmap lock(image_);
        if (!lock) return false;
        // Marks are traced as given, without the size test. An empty span means that there is
        // nothing to trace, not that components should be searched for.
        if (marks) {
            for (const PosMark& mark : *marks) AddComponent(mark.start, mark.boundaryLength);
            return true;
        }
        return ForEachComponent(image_, &area_, [&](const RECT& box, POINT start, int steps) {
            if (CouldBeLetter(box, area_)) AddComponent(start, steps);
            return true;
        });
    }

    /// Whether the last pass found a vanishing point.
    bool Fit() {
        // Each pass fits the lines under the present transform and estimates the vanishing point
        // from them. If an estimate fails, the point of the pass before is kept, but the result is
        // false.
        for (int pass = 1;; ++pass) {
            FitLines();
            const std::optional<CTPoint> estimate = EstimateVanishingPoint(lines_, transform_, image_.Size());
            if (!estimate) return false;
            vanishingPoint_ = *estimate;
            // The limit is a distance of 5000: the point (3000, 4000) gives exactly 25000000 and
            // counts as far, so the search ends after the second pass.
            const bool isFar = estimate->x * estimate->x + estimate->y * estimate->y >= kFarSquared;
            if (pass == kMostPasses || (pass > 1 && isFar)) return true;
            // Turned only when another pass follows. On return the lines therefore still belong to
            // transform_, which Sections needs to map them back to the image.
            transform_.Rot3D(vanishingPoint_, CTPoint(image_.Width() / 2, image_.Height() / 2));
        }
    }

    /// The last one that was found, or the origin.
    const CTPoint& VanishingPoint() const { return vanishingPoint_; }

    /// In image coordinates.
    std::vector<CTSection> Sections() const {
        std::vector<CTSection> sections;
        for (const BLSEGMENT& segment : SegmentsOf(lines_)) {
            CTSection& section = sections.emplace_back();
            transform_.XY2UV(segment.x1, segment.y1, section.p1.x, section.p1.y);
            transform_.XY2UV(segment.x2, segment.y2, section.p2.x, section.p2.y);
        }
        return sections;
    }

    /// False, with the record unchanged, when memory runs out.
    bool HandOver(IMG3D& page) {
        const std::vector<CTSection> sections = Sections();
        // Must come before the components are copied, as it sets their firstPoint. All three
        // copies exist before the page is changed.
        const std::vector<BLPOINT> points = PoolHulls();
        auto sectionTable = CopyArray(sections.data(), sections.size());
        auto componentTable = CopyArray(components_.data(), components_.size());
        auto pointPool = CopyArray(points.data(), points.size());
        if (!sectionTable || !componentTable || !pointPool) return false;

        // From here the page owns the three tables.
        page.sections = sectionTable.release();
        page.sectionCount = static_cast<int>(sections.size());
        page.components = componentTable.release();
        page.componentCount = static_cast<int>(components_.size());
        page.points = pointPool.release();
        page.bodyHeight = MeanBodyHeight(lines_);
        *page.transform = transform_;
        return true;
    }

private:
    void AddComponent(POINT start, int boundaryLength) {
        ThrowIfStopped();
        // One byte more than the boundary length. The clamp turns a negative length into 0 and
        // keeps the sum within int.
        std::vector<BYTE> codes(std::clamp(boundaryLength, 0, INT32_MAX - 1) + 1);
        const int count = ImageContur(&image_, start, codes.data(), static_cast<int>(codes.size()), &area_);
        // A negative count is treated as a contour without codes.
        codes.resize(std::max(count, 0));
        Outline outline = OutlineFromCodes(start, codes);

        BLCOMP component = {};
        component.start = start;
        // Offsets are running sums of the code counts: counts of 5 and 7 put the third component
        // at 12.
        component.codeOffset = components_.empty() ? 0 : components_.back().codeOffset + components_.back().codeCount;
        component.codeCount = static_cast<int>(codes.size());
        // The notches are sought in the full outline, before ConvexHull takes it over and drops
        // the dents.
        FindNotches(outline, component);
        components_.push_back(component);
        hulls_.push_back(ConvexHull(std::move(outline)));
    }

    /// Takes the component's extent, and its own top and base, in the present page coordinates.
    void Measure(BLCOMP& component, Outline hull) const {
        // Both sides start as missing, and a flag is cleared when its line is fitted. The hull
        // comes by value, since its corners are mapped in place and the stored one must remain in
        // image coordinates for the next pass.
        component.flags = BL_NO_TOP | BL_NO_BASE;
        if (hull.empty()) return;
        for (CTPoint& corner : hull) transform_.UV2XY(corner.x, corner.y, corner.x, corner.y);
        const auto [leftmost, rightmost] = std::ranges::minmax(hull, {}, &CTPoint::x);
        const auto [highest, lowest] = std::ranges::minmax(hull, {}, &CTPoint::y);
        component.xMin = leftmost.x;
        component.xMax = rightmost.x;
        component.yMin = highest.y;
        component.yMax = lowest.y;
        for (const BaselineSide side : kBaselineSides) {
            const std::optional<BLSEGMENT> line = FitFlatPart(hull, highest.y, lowest.y, side);
            if (!line) continue;
            component.lines[side] = *line;
            component.flags &= ~NoLineFlag(side);
        }
    }

    void FitLines() {
        // The transform has changed since the last pass, so the extents have to be taken anew
        // before letters are chained.
        for (std::size_t i = 0; i < components_.size(); ++i) Measure(components_[i], hulls_[i]);
        lines_.clear();
        for (const LetterChain& letters : ChainLetters(components_)) lines_.push_back(FitTextLine(letters));
        std::ranges::reverse(lines_);
    }

    // Puts all hulls into one array, each as a ring linked by indices. A first hull of three
    // corners takes 0 to 2 with next 1, 2, 0; a second of four starts at 3 and its last corner
    // leads back to 3. An empty hull gets firstPoint -1.
    std::vector<BLPOINT> PoolHulls() {
        std::vector<BLPOINT> pool;
        for (std::size_t i = 0; i < components_.size(); ++i) {
            const int first = static_cast<int>(pool.size());
            components_[i].firstPoint = hulls_[i].empty() ? -1 : first;
            for (const CTPoint& corner : hulls_[i])
                pool.push_back({corner.x, corner.y, static_cast<int>(pool.size()) + 1});
            if (!hulls_[i].empty()) pool.back().next = first;
        }
        return pool;
    }

    CImage& image_;
    const RECT area_;
    CTransform transform_;
    std::vector<BLCOMP> components_;
    std::vector<Outline> hulls_;  ///< Of each component, in image coordinates.
    std::vector<BLLINE> lines_;   ///< From the last one fitted to the first.
    CTPoint vanishingPoint_;
};

}  // namespace
}  // namespace tav

using namespace tav;

// Gives four integers for each line, the x and y of both ends, and the number of lines in `count`.
// The caller owns the array. When the result is 0, the output arguments are unchanged.
int BaseLines(CImage* image, const RECT* rect, CTransform& transform, int*& segments, int& count) try {
    ResetFpuControl();
    // Holds for the whole process: later calls for an IMG3D search for components and do not use
    // its marks.
    ignoreMarks = true;
    CBaseLines search(*image, rect, transform);
    if (!search.Collect(std::nullopt)) return 0;
    // The result is not needed, because lines are delivered even without a vanishing point.
    search.Fit();

    const std::vector<CTSection> sections = search.Sections();
    std::vector<int> ends;
    for (const auto& [from, to] : sections)
        for (const double coordinate : {from.x, from.y, to.x, to.y}) ends.push_back(TruncatedToInt(coordinate + 0.5));
    // Finding no line ends like a lack of memory, with 0.
    DiagPtr<int[]> array = ends.empty() ? nullptr : CopyArray(ends.data(), ends.size());
    if (!array) return 0;
    segments = array.release();
    count = static_cast<int>(sections.size());
    transform.Rot3D(search.VanishingPoint(), CTPoint(0, 0), CTPoint(image->Width(), image->Height()));
    return 1;
} catch (const std::bad_alloc&) {
    return 0;
}

int BaseLines(IMG3D& page) try {
    ResetFpuControl();
    // Cleared before anything can fail, so that after a failure the page does not show the counts
    // of an earlier search.
    page.sectionCount = page.componentCount = 0;
    page.components = nullptr;
    page.points = nullptr;

    std::optional<std::span<const PosMark>> marks;
    if (!ignoreMarks) marks.emplace(page.marks, std::max(page.markCount, 0));
    CBaseLines search(*page.image, nullptr, *page.transform);
    if (!search.Collect(marks)) return 0;
    if (search.Fit()) return search.HandOver(page);
    // Without a vanishing point the call still succeeds, but the page gets no tables and its
    // transform stays as it was.
    page.noCorrection = 1;
    return 1;
} catch (const std::bad_alloc&) {
    return 0;
}

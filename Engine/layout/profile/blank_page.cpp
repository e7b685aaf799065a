// The test for a blank page. The centre is judged as it is; the margins, where scanners leave shadows and dirt, are
// cleaned first.
#include <tav/image_settings.h>
#include <tav/page_tools.h>

#include <new>
#include <tav/components.hpp>
#include <tav/contours.hpp>
#include <tav/despeckle.hpp>
#include <tav/histograms.hpp>
#include <tav/locked_bitmap.hpp>
#include <vector>

#include "image/raster/bit_lines.h"
#include "layout/pagetools/page_copies.h"
#include "platform/rect.h"
#include "preprocess/raster/boundary_walk.h"

namespace tav {
namespace {

enum class Edge { Top, Bottom, Left, Right };

/// A thirtieth of an inch: less than any character, and as far as a scanner's shadow may lie from the edge.
SIZE SmallestMark(SIZE dpi) { return {dpi.cx / 30, dpi.cy / 30}; }

/// Work images that cannot be had end the test, lest a page be called blank that was not looked at.
void Require(bool succeeded) {
    if (!succeeded) throw std::bad_alloc();
}

/// Two marks, or one large one.
bool HasMarks(CImage& image, const RECT& area) {
    const SIZE least = SmallestMark(image.Resolution());
    int marks = 0;
    bool found = false;
    const bool sawAll = ForEachComponent(image, &area, [&](const RECT& box, POINT, int) {
        if (Width(box) < least.cx || Height(box) < least.cy) return true;
        found = ++marks >= 2 || (Width(box) > 3 * least.cx && Height(box) > 3 * least.cy);
        return !found;
    });
    Require(sawAll || found);
    return found;
}

/// Black in and around the speckled parts of the strip; null when it is clean.
ImagePtr SpeckleMask(CImage& strip) {
    const ImagePtr work = CopyOfArea(strip, nullptr);
    CImage* map = nullptr;
    Require(work && Despeckle(work.get(), &map) == TAV_OK);
    if (!map) return nullptr;
    const ImagePtr mapOwner(map);

    const SIZE size = strip.Size();
    Require(ImageCutThreshold(work.get(), map, 1, nullptr) && work->InvertRect(nullptr) &&
            ImgDilatation8(work->Handle()) == TAV_OK);
    ImagePtr mask = CopyOfArea(*work, nullptr, &size);
    Require(mask != nullptr);
    return mask;
}

/// Calls `visit(corner, code)` for each move of an outline, with the corner that the move leaves.
template <class Visit>
void WalkOutline(const Contour& outline, Visit visit) {
    POINT corner = {outline.x, outline.bottom};
    for (const BYTE* code = outline.firstCode; code <= outline.lastCode; ++code) {
        visit(corner, *code);
        const POINT step = StepOf(static_cast<ContourCode>(*code));
        corner = {corner.x + step.x, corner.y + step.y};
    }
}

/// Erases the components of a margin strip that reach the edge of the page or lie in speckle, and all they enclose.
class StripCleaner {
public:
    StripCleaner(CImage& strip, Edge edge)
        : strip_(strip),
          edge_(edge),
          mask_(SpeckleMask(strip)),
          markBytes_(BytesForBits(strip.Width() + 1)),
          marks_(static_cast<std::size_t>(markBytes_) * strip.Height()) {}

    void Clean() {
        const LockedBitmap pixels(strip_);
        Require(static_cast<bool>(pixels));
        const ContourCallback examine = [](const Contour* outline, void* self) {
            static_cast<StripCleaner*>(self)->Examine(*outline);
            return 0;
        };
        ImageSegmentContour(&strip_, nullptr, CONTOUR_MODE_TREE, examine, this);

        const int length = strip_.Width() + 1;
        for (int y = 0; y < strip_.Height(); ++y) {
            for (TAV_RUN span = FindNextSetBitPair(MarkRow(y), 0, length); span.end < length;
                 span = FindNextSetBitPair(MarkRow(y), span.end + 1, length))
                ClearBitRect(pixels.Row(y), 0, span.start, 0, span.end - span.start, 1);
        }
    }

private:
    BYTE* MarkRow(int y) { return &marks_[static_cast<std::size_t>(y) * markBytes_]; }

    void Examine(const Contour& outline) {
        if (ReachesEdge(outline) || MeetsSpeckle(outline)) return MarkSpans(outline);
        for (const Contour* hole = outline.firstChild; hole; hole = hole->nextSibling)
            for (const Contour* inner = hole->firstChild; inner; inner = inner->nextSibling) Examine(*inner);
    }

    bool ReachesEdge(const Contour& outline) const {
        const SIZE band = SmallestMark(strip_.Resolution());
        if (edge_ == Edge::Top) return outline.top < band.cy;
        if (edge_ == Edge::Left) return outline.left < band.cx;
        if (edge_ == Edge::Bottom) return outline.bottom >= strip_.Height() - band.cy;
        return outline.right >= strip_.Width() - band.cx;
    }

    bool MeetsSpeckle(const Contour& outline) const {
        if (!mask_) return false;
        const LockedBitmap mask(*mask_);
        Require(static_cast<bool>(mask));
        bool meets = false;
        WalkOutline(outline, [&](POINT corner, BYTE) {
            meets |= Contains(mask_->Bounds(), corner) && mask.IsBlack(corner.x, corner.y);
        });
        return meets;
    }

    /// The pixels right of the vertical edges pair up, row by row, into the spans that the outline encloses.
    void MarkSpans(const Contour& outline) {
        WalkOutline(outline, [&](POINT corner, BYTE code) {
            if (code == CONTOUR_UP) SetBit(MarkRow(corner.y - 1), corner.x);
            if (code == CONTOUR_DOWN) SetBit(MarkRow(corner.y), corner.x);
        });
    }

    CImage& strip_;
    const Edge edge_;
    const ImagePtr mask_;
    const int markBytes_;
    std::vector<BYTE> marks_;
};

bool MarginHasMarks(CImage& page, Edge edge) {
    RECT area = page.Bounds();
    if (edge == Edge::Top) area.bottom = page.YResolution() / 3;
    if (edge == Edge::Bottom) area.top = area.bottom - page.YResolution() / 3;
    if (edge == Edge::Left) area.right = page.XResolution() / 3;
    if (edge == Edge::Right) area.left = area.right - page.XResolution() / 3;
    const ImagePtr strip = CopyOfArea(page, &area);
    Require(strip != nullptr);
    StripCleaner(*strip, edge).Clean();
    return HasMarks(*strip, strip->Bounds());
}

/// Inverts a page that is nearly all black.
bool HasContent(CImage& page) {
    const SIZE dpi = page.Resolution();
    const bool hasMargins = dpi.cx < page.Width() && dpi.cy < page.Height();
    const RECT centre = hasMargins ? Inflated(page.Bounds(), -(dpi.cx / 5), -(dpi.cy / 5)) : page.Bounds();

    DWORD counts[2] = {};
    Require(ImageHistogram(&page, &centre, counts));
    const int64_t white = counts[0], black = counts[1];
    if (black > 9 * white)
        Require(page.InvertRect(nullptr));
    else if (9 * black >= white)
        return true;

    if (HasMarks(page, centre)) return true;
    for (const Edge edge : {Edge::Top, Edge::Bottom, Edge::Left, Edge::Right})
        if (hasMargins && MarginHasMarks(page, edge)) return true;
    return false;
}

}  // namespace
}  // namespace tav

tagTAVERR ImgIsEmpty(HIMG handle, int* empty) try {
    if (!empty) return TAV_ERR_POINTER;
    *empty = 1;
    CImage* const image = CImage::CheckHandle(handle);
    if (!image) return GetImgErrorCode();

    tav::ImagePtr page;
    if (image->BitsPerPixel() == 1) {
        page = tav::CopyOfArea(*image, nullptr);
        if (!page) return GetImgErrorCode();
    } else if (const tagTAVERR error = tav::BinariseCopy(*image, page)) {
        return error;
    }
    *empty = !tav::HasContent(*page);
    return TAV_OK;
} catch (const std::bad_alloc&) {
    return ImgSetErrorReturn(TAV_ERR_MEMORY);
} catch (int) {  // the contour search is out of memory
    return ImgSetErrorReturn(TAV_ERR_MEMORY);
}

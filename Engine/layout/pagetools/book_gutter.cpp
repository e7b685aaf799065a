// Finds the gutter of a book spread: a band of columns in the middle of the page that few zones cross, and that is
// nearly all black, like the shadow of a fold, or nearly all white.
#include <tav/image_settings.h>

#include <algorithm>
#include <new>
#include <optional>
#include <tav/decomposition.hpp>
#include <tav/histograms.hpp>
#include <tav/locked_bitmap.hpp>

#include "image/page/zone_kinds.h"
#include "layout/pagetools/page_copies.h"
#include "layout/pagetools/zone_sweep.h"
#include "layout/segments/segments.h"
#include "platform/rect.h"
#include "platform/scope_exit.h"

namespace tav {
namespace {

// Also the answer when memory runs out or the page has no zones.
constexpr BOOK_GUTTER kNoBook = {BOOK_NO_GUTTER, BOOK_BOTH_PAGES, 0, 0};
/// How far beside the content the gutter is looked for when only one side has any.
constexpr int kReachBesideContent = 200;
// A stretch must be wider than this, so 15 columns are the least.
constexpr int kNarrowestGutter = 14;
constexpr std::size_t kFewestSegmentsInTable = 5;

/// How much text crosses a column.
enum class Crossing { None, Slight, Some };

// `end` is the column after the last one.
struct Columns {
    int start = 0;
    int end = 0;

    int Count() const { return end - start; }
};

// Ranks run from 0 for an uncrossed black band to 5 for a white one with some crossing. An
// uncrossed white band (1) thus beats a slightly crossed black one (2).
struct Candidate {
    Columns columns;
    Crossing crossing = Crossing::None;
    Columns band = {};  ///< Its widest black or white part; empty when it has none.
    bool isWhite = false;

    /// Lower is better: little crossing counts most, and then a fold is better than a blank.
    int Rank() const { return 2 * static_cast<int>(crossing) + isWhite; }
};

/// The first of the longest runs that begin above the threshold and do not fall below it.
Columns LongestRunAbove(const std::vector<int>& values, int threshold, int firstColumn) {
    // With the threshold 8 and the first column 100, the values 5 9 8 8 3 give columns 101 to 104:
    // the 9 begins the run and the 8s only carry it on.
    Columns longest;
    for (int i = 0; i < std::ssize(values); ++i) {
        if (values[i] <= threshold) continue;
        const int start = i;
        while (i < std::ssize(values) && values[i] >= threshold) ++i;
        if (i - start > longest.Count()) longest = {firstColumn + start, firstColumn + i};
    }
    return longest;
}

// Splits the first candidate that the picture overlaps. A picture from 450 to 600 leaves 400 to
// 450 and 600 to 700 of a candidate from 400 to 700; a part without columns is dropped.
void CutOutPicture(std::vector<Candidate>& candidates, const RECT& picture) {
    const auto hit = std::ranges::find_if(candidates, [&](const Candidate& candidate) {
        return picture.left < candidate.columns.end && picture.right > candidate.columns.start;
    });
    if (hit == candidates.end()) return;
    const Candidate before = {{hit->columns.start, picture.left}, hit->crossing};
    const Candidate after = {{picture.right, hit->columns.end}, hit->crossing};
    auto place = candidates.erase(hit);
    // The later part goes in first and the earlier one before it, which keeps the candidates in
    // column order. `place` is renewed because inserting makes old iterators invalid.
    for (const Candidate& rest : {after, before})
        if (rest.columns.Count() > 0) place = candidates.insert(place, rest);
}

// One search on one page. The box around the content decides where candidates are looked for; each
// candidate then gets its black or white band from the pixels, the best one gives the gutter, and
// the zones on both sides tell which pages are used. Image and sweep are held by reference and
// must outlive the object.
class GutterSearch {
public:
    GutterSearch(CImage& image, const ZONE_SWEEP& sweep)
        : image_(image), sweep_(sweep), page_(image.Bounds()), content_(FindContent()) {}

    BOOK_GUTTER Run() const {
        // The content edges are reported even if no gutter is found.
        BOOK_GUTTER gutter = {BOOK_NO_GUTTER, BOOK_BOTH_PAGES, content_.left, content_.right};
        if (IsEmpty(content_)) return gutter;
        std::vector<Candidate> candidates = Candidates();
        for (Candidate& candidate : candidates) FindBand(candidate);
        gutter.x = ChooseGutter(std::move(candidates));
        if (gutter.x != BOOK_NO_GUTTER) gutter.pages = PagesWithContent(gutter.x);
        return gutter;
    }

private:
    std::size_t SegmentCount(const RECT& area) const { return FindSegments(image_, area).segments.size(); }

    RECT FindContent() const {
        // Starts inside out, so that the first zone replaces it, and it stays empty if no zone
        // counts. Text zones without segments are left out.
        RECT content = {page_.right, page_.bottom, 0, 0};
        for (const tagZONE& zone : sweep_.zones)
            if (IsGraphics(zone) || SegmentCount(zone.rect) > 0) content = Union(content, zone.rect);
        return content;
    }

    std::vector<Candidate> Candidates() const {
        // On a page 2000 wide, content that begins at 900 lies right of the 800 limit, so columns
        // 700 to 900 are searched. These may run off the page; FindBand() trims them.
        if (content_.left > 0.4 * page_.right) return {{{content_.left - kReachBesideContent, content_.left}}};
        if (content_.right < 0.6 * page_.right) return {{{content_.right, content_.right + kReachBesideContent}}};
        std::vector<Candidate> candidates = GutterCandidates();
        for (const tagZONE& zone : sweep_.zones)
            if (IsGraphics(zone) && 3 * Area(zone.rect) >= Area(page_)) CutOutPicture(candidates, zone.rect);
        return candidates;
    }

    // Adds up the heights of the zones and compares them with the width of the page. For 2000
    // columns, less than 180 is slight, less than 300 is some, and from 300 on the columns are no
    // candidate.
    std::optional<Crossing> CrossingOf(const std::vector<int>& zones) const {
        int64_t height = 0;
        for (const int zone : zones) height += Height(sweep_.zones[zone].rect);
        if (height == 0) return Crossing::None;
        if (height < 0.09 * page_.right) return Crossing::Slight;
        if (height < 0.15 * page_.right) return Crossing::Some;
        return std::nullopt;
    }

    /// The stretches between edges of zones that begin in the middle half of the page.
    std::vector<Candidate> GutterCandidates() const {
        std::vector<Candidate> candidates;
        std::vector<int> activeZones;
        for (std::size_t i = 0; i + 1 < sweep_.events.size(); ++i) {
            const Columns columns = {sweep_.events[i].position, sweep_.events[i + 1].position};
            if (columns.start > 3 * page_.right / 4) break;
            // Must also run for the events left of the middle half, as zones that begin there may
            // still be open inside it.
            ApplyEvent(sweep_.events[i], activeZones);
            const std::optional<Crossing> crossing = CrossingOf(activeZones);
            if (columns.start < page_.right / 4 || !crossing) continue;
            Candidate* const last = candidates.empty() ? nullptr : &candidates.back();
            // Neighbours with equal crossing become one candidate. A stretch that was refused
            // leaves a gap between them, and then they stay apart.
            if (last && last->crossing == *crossing && last->columns.end == columns.start)
                last->columns.end = columns.end;
            else
                candidates.push_back({columns, *crossing});
        }
        return candidates;
    }

    void FindBand(Candidate& candidate) const {
        Columns& columns = candidate.columns;
        // Changes the candidate itself, since ChooseGutter() compares the trimmed width.
        columns = {std::max(columns.start, 0), std::min(columns.end, page_.right)};
        if (columns.Count() <= 0) return;

        // Ink is counted in whole groups of eight rows.
        const RECT area = Intersection(page_, {columns.start, content_.top & ~7, columns.end, content_.bottom & ~7});
        // One count per column. They stay 0, which reads as white, if the content is too low to
        // hold a group of rows.
        std::vector<WORD> ink(columns.Count());
        if (!IsEmpty(area) && ImageRowHist(&image_, &area, ink.data()) != TAV_OK) return;

        // For content 1000 rows high this is 900. A black band begins at a column with more than
        // 900 ink pixels, a white one at a column with fewer than 100.
        const int nearlyAll = static_cast<int>(0.9 * Height(content_));
        std::vector<int> counts(ink.begin(), ink.end());
        candidate.band = LongestRunAbove(counts, nearlyAll, columns.start);
        if (candidate.band.Count() > 0) return;
        for (int& count : counts) count = Height(content_) - count;
        candidate.band = LongestRunAbove(counts, nearlyAll, columns.start);
        candidate.isWhite = true;
    }

    int ChooseGutter(std::vector<Candidate> candidates) const {
        // Also drops empty stretches and those whose histogram failed, as FindBand() leaves them
        // without a band.
        std::erase_if(candidates, [](const Candidate& candidate) { return candidate.band.Count() == 0; });
        if (candidates.empty()) return BOOK_NO_GUTTER;
        // Lower ranks get no second chance: if all candidates of the best rank are refused below,
        // there is no gutter.
        const int bestRank = std::ranges::min(candidates, {}, &Candidate::Rank).Rank();

        int gutter = BOOK_NO_GUTTER, widthToBeat = kNarrowestGutter;
        for (const Candidate& candidate : candidates) {
            if (candidate.Rank() != bestRank || candidate.columns.Count() <= widthToBeat) continue;
            const Columns& band = candidate.band;
            // With this much crossing, the band must be free of segments over the whole height of
            // the page.
            if (candidate.crossing == Crossing::Some && SegmentCount({band.start, 0, band.end, page_.bottom}) > 0)
                continue;
            gutter = (band.start + band.end) / 2;
            widthToBeat = band.Count();
        }
        return gutter;
    }

    /// Shadows at the edges and at the fold come as graphics, and empty frames as tables.
    bool IsContent(const tagZONE& zone, int gutter) const {
        const RECT& box = zone.rect;
        if (!Contains(content_, box)) return false;
        // Tables are judged by their segments alone, before the shadow test.
        if (zone.type == ZONE_TYPE_TABLE) return SegmentCount(box) >= kFewestSegmentsInTable;
        const bool mayBeShadow = box.top <= 0 || box.left <= 0 || box.bottom >= page_.bottom || box.right == gutter;
        // A picture larger than a quarter of the spread counts even if it touches an edge.
        return !IsGraphics(zone) || !mayBeShadow || Area(box) > Area(page_) / 4;
    }

    int PagesWithContent(int gutter) const {
        struct Side {
            RECT rect;
            int64_t content = 0;
            int64_t text = 0;
        };
        Side left = {{0, 0, gutter, page_.bottom}}, right = {{gutter, 0, page_.right, page_.bottom}};
        for (const tagZONE& zone : sweep_.zones) {
            if (!IsContent(zone, gutter)) continue;
            for (Side* side : {&left, &right}) {
                // A zone that lies across the gutter is shared out by area.
                const int64_t area = Overlaps(zone.rect, side->rect) ? Area(Intersection(zone.rect, side->rect)) : 0;
                side->content += area;
                if (!IsGraphics(zone)) side->text += area;
            }
        }
        // Both sides are measured against the left page.
        const int64_t pageArea = Area(left.rect);
        const auto isBlank = [&](const Side& side, double share) {
            return side.content < share * pageArea && side.text < 0.005 * pageArea;
        };
        // With a left page of 1000000 pixels, the left is blank below 150000 of content and the
        // right below 100000, if text stays below 5000. The left is asked first, so two blank
        // sides give the right page.
        return isBlank(left, 0.15) ? BOOK_RIGHT_PAGE : isBlank(right, 0.1) ? BOOK_LEFT_PAGE : BOOK_BOTH_PAGES;
    }

    // The order matters: members are initialised as they are declared, and FindContent() needs the
    // first three.
    CImage& image_;
    const ZONE_SWEEP& sweep_;
    const RECT page_;
    const RECT content_;
};

}  // namespace
}  // namespace tav

using namespace tav;

// Running out of memory is reported as no book. All three pointers are used without a check.
BOOK_GUTTER* CutPages(BOOK_GUTTER* gutter, CImage* image, const ZONE_SWEEP* sweep) {
    try {
        *gutter = GutterSearch(*image, *sweep).Run();
    } catch (const std::bad_alloc&) {
        *gutter = kNoBook;
    }
    return gutter;
}

tagTAVERR DetectBook(HIMG handle, BOOK_GUTTER* gutter) {
    if (!gutter) return TAV_ERR_POINTER;
    *gutter = kNoBook;
    CImage* image = CImage::CheckHandle(handle);
    if (!image) return TAV_ERR_IMG_HANDLE;
    // Owns the black and white copy that `image` may point to, so it must live until the end of
    // the function.
    ImagePtr binarised;
    if (image->BitsPerPixel() != 1) {
        if (const tagTAVERR error = BinariseCopy(*image, binarised)) return error;
        image = binarised.get();
    }

    if (const tagTAVERR error = DecompLocateFast(image, 0, nullptr)) return error;
    if (image->ZoneCount() == 0) return TAV_OK;

    const LockedBitmap lock(*image);
    if (!lock) return GetImgErrorCode();
    ZONE_SWEEP* sweep = nullptr;
    if (const tagTAVERR error = ImgClear_TextZone_Init(image->Handle(), FM_DEFAULT, &sweep))
        return ImgSetErrorReturn(error);
    // Declared after the lock, so the sweep is released while the image is still locked.
    const ScopeExit quit([&] { ImgClearQuit(sweep); });
    CutPages(gutter, image, sweep);
    return TAV_OK;
}

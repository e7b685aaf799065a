// SearchPosMark: the direction of the text, the point where its lines meet, and then that of the column edges.
#include <tav/diagnostics.hpp>
#include <utility>

#include "image/binarise/image_errors.h"
#include "preprocess/perspective/column_edges.h"
#include "preprocess/perspective/directions.h"
#include "preprocess/perspective/position_marks.h"

using namespace tav;

namespace {

constexpr double kTextAngleTolerance = 0.349;
constexpr double kDirectionLength = 1000;
constexpr double kFirstGate = 0.3;
constexpr double kSecondGate = 0.1;
/// Lines that lie closer together than this, in pixels, do not show where they meet.
constexpr double kSmallestSpread = 77;

/// A table for the client. None for no items.
template <class Item>
DiagPtr<Item[]> TableOf(const std::vector<Item>& items) {
    if (items.empty()) return nullptr;
    DiagPtr<Item[]> table = CopyArray(items.data(), items.size());
    if (!table) throw std::bad_alloc();
    return table;
}

/// Owns the tables that the record points to, until the options hand some of them to the caller.
class PerspectiveSearch {
public:
    // Clears the pointers without freeing what they held, so the record must not be the sole owner
    // of any table when a search begins.
    explicit PerspectiveSearch(IMG3D& page) : page_(page) {
        page.centre.Init(page.image->Width() / 2, page.image->Height() / 2);
        ForgetTables();
        page.markCapacity = page.markCount = page.edgeVectorCapacity = page.edgeVectorCount = 0;
        page.sectionCount = page.componentCount = page.noCorrection = 0;
    }

    tagTAVERR Run() {
        const tagTAVERR result = Search();
        if (result == TAV_OK) HandOverTables();
        return result;
    }

    // Also runs when a stage throws. The record points into storage that the members free right
    // after this body, so the pointers have to go first.
    ~PerspectiveSearch() {
        if (!handedOver_) ForgetTables();
    }

private:
    tagTAVERR Search() {
        // A page that is left uncorrected also returns TAV_OK, so the flag has to be tested beside
        // the result.
        if (const tagTAVERR result = FindTextDirection(); result != TAV_OK || page_.noCorrection) return result;
        const tagTAVERR result = FindColumnEdges(page_, edges_);
        page_.edgeVectorCapacity = page_.edgeVectorCount = static_cast<int>(edges_.size());
        if (result != TAV_OK) return result;

        // From here the flag only tells that no column edges were found. It is taken back, because
        // the text direction alone still gives a correction.
        const bool hasEdges = !std::exchange(page_.noCorrection, 0);
        CTransform& transform = *page_.transform;
        // Cleared so that Failure can tell an error raised by the transform from geometry that has
        // no solution.
        SetImgErrorCode(TAV_OK);
        const int built = hasEdges
                              ? transform.Rot3DStretch(page_.textVanishingPoint, page_.edgeVanishingPoint, page_.centre)
                              : transform.Rot3D(page_.textVanishingPoint, page_.centre);
        return built ? TAV_OK : Failure();
    }

    tagTAVERR FindTextDirection() {
        if (!FindTextAngle() || Wants(IMG3D_KEEP_MARKS)) return LeaveUncorrected();
        page_.horizontal = std::abs(page_.textAngle) < kEighthTurn;
        // Until the text lines are fitted they count as parallel, so their meeting point is a mere
        // direction: an angle of 0.1 gives about (1000, 100). BaseLines runs with the transform
        // made from it.
        page_.textVanishingPoint.Infinite(kDirectionLength, kDirectionLength * std::tan(page_.textAngle));
        page_.transform->Rot3D(page_.textVanishingPoint, page_.centre);

        SetImgErrorCode(TAV_OK);
        const int foundLines = BaseLines(page_);
        // The tables are taken over before the result is looked at, so that they are freed on the
        // failing path too.
        sections_.reset(page_.sections);
        components_.reset(page_.components);
        points_.reset(page_.points);
        if (!foundLines) return Failure();
        // A caller who asks for these tables gets them as they are now: the search ends with
        // TAV_OK, and Run hands them over.
        if (page_.noCorrection || Wants(IMG3D_KEEP_COMPONENTS | IMG3D_KEEP_SECTIONS)) return LeaveUncorrected();
        return FitTextVanishingPoint() ? TAV_OK : LeaveUncorrected();
    }

    bool FindTextAngle() {
        marks_ = CollectMarks(*page_.image);
        // The record points into the vector's own storage, so marks_ must not grow or shrink after
        // this.
        page_.marks = marks_.data();
        page_.markCapacity = page_.markCount = static_cast<int>(marks_.size());
        if (marks_.empty()) return false;

        LinkMarks(marks_);
        if (Wants(IMG3D_KEEP_MARKS)) DrawLinks(marks_);
        page_.textAngle = DominantAngle3(marks_);
        const bool found = ClipAngles(std::span(marks_), &PosMark::linkAngle, kTextAngleTolerance, page_.textAngle);
        // Marks without an angle after the clipping drop out, including those that never had a
        // link.
        for (PosMark& mark : marks_)
            if (mark.linkAngle == kNoAngle) mark.kind = POSMARK_EXCLUDED;
        return found;
    }

    // Fits a line through one sample per section, in the coordinates of a pencil of rows, and
    // reads the meeting point off its slope and intercept. The first fit uses a wide gate around
    // zero; the second starts afresh with a narrow gate around the first result, so a section's
    // fate in the first round does not bind it in the second.
    bool FitTextVanishingPoint() {
        const Pencil rows = Pencil::OfRows(page_.centre, page_.textAngle);
        const std::span sections(page_.sections, page_.sectionCount);
        const auto sampleOf = [&](const CTSection& section) {
            const CTLine line = SectionLine(section);
            return rows.Sample(line, line.b == 0 ? kQuarterTurn : std::atan(-line.a / line.b));
        };

        CLMSX fit;
        fit.Init(0, 0, kFirstGate);
        for (const CTSection& section : sections) fit.Add(sampleOf(section), 1);
        double slope, intercept;
        if (!fit.Calc(slope, intercept)) return false;

        fit.Init(slope, intercept, kSecondGate);
        ValueRange offsets;
        for (CTSection& section : sections) {
            if (const CTPoint sample = sampleOf(section); fit.Add(sample, 1)) {
                offsets.Add(sample.x);
            } else {
                // A rejected section stays in the table and is marked by its first end, which a
                // caller who keeps the fitted sections can see.
                section.p1.infinite = 1;
            }
        }
        if (Wants(IMG3D_KEEP_FITTED_SECTIONS)) return false;
        if (!fit.Calc(slope, intercept) || slope == 0 || fit.Dispersion() > kMaxPencilDispersion) return false;

        // With too little spread the slope says nothing reliable about the distance, so only the
        // direction at the mean offset is used. The weights are all 1, which makes sx / weight
        // that mean.
        page_.textVanishingPoint = offsets.Span() < kSmallestSpread
                                       ? rows.DirectionAt(fit.sx / fit.weight, slope, intercept)
                                       : rows.VanishingPoint(slope, intercept);
        // The arctangent of the quotient gives the same angle whether the point lies to the left
        // or to the right: (500, 50) and (-500, -50) both give about 0.1.
        const CTVector direction = PointDifference(page_.textVanishingPoint, page_.centre);
        page_.textAngle = std::atan(direction.y / direction.x);
        return true;
    }

    bool Wants(int options) const { return page_.options & options; }

    tagTAVERR LeaveUncorrected() {
        page_.noCorrection = 1;
        return TAV_OK;
    }

    /// The geometry fails without an error code, and that only means that the page cannot be corrected.
    tagTAVERR Failure() { return GetImgErrorCode() != TAV_OK ? GetImgErrorCode() : LeaveUncorrected(); }

    void ForgetTables() {
        page_.marks = nullptr;
        page_.edgeVectors = nullptr;
        page_.sections = nullptr;
        page_.components = nullptr;
        page_.points = nullptr;
        page_.edgeSearch = nullptr;
    }

    void HandOverTables() {
        // Vectors cannot give their storage away, so these two are copied. The copying can throw,
        // and therefore comes before anything is released or handedOver_ is set; the destructor
        // then still clears the record.
        DiagPtr<PosMark[]> marks = Wants(IMG3D_KEEP_MARKS) ? TableOf(marks_) : nullptr;
        DiagPtr<EdgeVector[]> edges = Wants(IMG3D_KEEP_EDGES) ? TableOf(edges_) : nullptr;
        ForgetTables();
        handedOver_ = true;
        page_.marks = marks.release();
        page_.edgeVectors = edges.release();
        if (Wants(IMG3D_KEEP_SECTIONS | IMG3D_KEEP_FITTED_SECTIONS)) page_.sections = sections_.release();
        if (Wants(IMG3D_KEEP_COMPONENTS)) {
            page_.components = components_.release();
            page_.points = points_.release();
        }
    }

    IMG3D& page_;
    std::vector<PosMark> marks_;
    std::vector<EdgeVector> edges_;
    DiagPtr<CTSection[]> sections_;
    DiagPtr<BLCOMP[]> components_;
    DiagPtr<BLPOINT[]> points_;
    bool handedOver_ = false;
};

}  // namespace

tagTAVERR SearchPosMark(IMG3D& page) {
    // Tested before the search is built, because its constructor already reads the image's size.
    if (!page.image || !page.transform) return ImgSetErrorReturn(TAV_ERR_POINTER);
    return CatchOutOfMemory([&] { return PerspectiveSearch(page).Run(); });
}

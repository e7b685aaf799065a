// DotTypeDetection: gathers batches of components from the largest zones on, and weighs the signs of dots in them.
#include <tav/components.hpp>
#include <tav/print_type.hpp>

#include "platform/stop.h"
#include "platform/trace.h"
#include "preprocess/printtype/dot_measures.h"

using namespace tav;
using namespace tav::printtype;

namespace {

constexpr int kLowestDpi = 2;
/// The bit of CZone::flags that rules out dot-matrix print.
constexpr BYTE kNoDotsFlag = 0x01;
/// The components of a gray differ by less.
constexpr int kColourDifference = 3;
constexpr int kFewestOfLargePrint = 41;

bool IsPicture(const CZone& zone) { return zone.type == ZONE_TYPE_GRAPHICS || zone.type == ZONE_TYPE_LARGE_GRAPHICS; }

/// Dot-matrix printers do not print on black or on colours.
bool RulesOutDots(const CZone& zone) {
    // Black counts as a colour here. An RGB of 120, 121, 122 is still gray, while 200, 201, 204 is
    // coloured.
    const auto [darkest, brightest] = std::minmax({zone.color.red, zone.color.green, zone.color.blue});
    const bool isColoured =
        zone.color.kind == TAV_COLOR_RGB && (brightest == 0 || brightest - darkest >= kColourDifference);
    return isColoured || (zone.flags & kNoDotsFlag);
}

/// What a zone adds to its batch only if it proves to be text.
struct DotSigns {
    // Adds one zone's signs to those of the batch, field by field; a new field has to be added
    // here too, or it is lost between zones.
    DotSigns& operator+=(const DotSigns& other) {
        components += other.components;
        noise += other.noise;
        tiny += other.tiny;
        regular += other.regular;
        marks += other.marks;
        return *this;
    }

    int components = 0;
    int noise = 0;
    int tiny = 0;
    int regular = 0;  ///< Tiny components in even rows or columns.
    BandMarks marks;
};

/// Up to 512 components, of one zone or several.
class DotBatch {
public:
    /// The histogram needs no bins beyond the page's height.
    DotBatch(const DotScale& scale, int pageHeight)
        : scale_(scale), heights_(std::min(scale.dpi.cx / 2, pageHeight + 1)) {}

    /// False when the print is too large for a dot-matrix printer.
    bool AddArea(const LockedBitmap& bitmap, bool hasOtherZones) {
        DotArea area;
        DotSigns signs;
        ForEachComponent(bitmap.Image(), nullptr, [&](const RECT& box, POINT, int) {
            // The limit holds for the batch as a whole: with 500 components counted already, this
            // zone can list 12 more.
            if (Count() + std::ssize(area.components) >= kMaxBoxes) return false;
            signs.noise += !Sort(box, area);
            return true;
        });
        // Has to run before the two tests below, which read the counts that it fills in.
        Measure(bitmap, area, signs);
        if (LargePrintTest(signs.components)) return false;
        if (IsText(area, signs, hasOtherZones)) signs_ += signs;
        return true;
    }

    int Count() const { return signs_.components; }

    // The order of the tests matters, as the first that fits decides. Of 200 components, 110
    // paired and 20 unpaired marks give 24 pins at once, since 90 exceeds 20 and 110 exceeds 100.
    tagFILLINGMETHOD Decide() const {
        const int count = Count(), tiny = signs_.tiny, regular = signs_.regular;
        const auto [unpaired, paired] = signs_.marks;
        // At 300 dpi the commonest height must be above 6 pixels; below that, loose dots outnumber
        // the letters.
        const bool hasWholeLetters = heights_.Mode() > scale_.dpi.cy / 50;
        const bool mostlyPaired = paired - unpaired > 0.1 * count;

        if (mostlyPaired && paired > 0.5 * count) return FM_DOT_MATRIX_24;
        const bool isSmooth = tiny < 0.25 * count && paired < 0.1 * count && unpaired < 0.1 * count;
        if ((hasWholeLetters && isSmooth) || forks_ > 0.05 * count) return FM_MACHINE_PRINT;
        if (hasWholeLetters) {
            if (unpaired > 0.4 * count && paired > 0.15 * count && tiny >= 0.05 * count) return FM_DOT_MATRIX_9;
        } else {
            if (mostlyPaired && paired > 0.3 * count) return FM_DOT_MATRIX_24;
            const bool looksDotted = (tiny >= count / 3 && unpaired >= paired - 2) || unpaired > count / 2 ||
                                     (tiny > count / 4 && unpaired > count / 10 && unpaired > paired - 2);
            // Dots in even rows may be mere leaders. With 200 components, 90 tiny and 80 regular,
            // only 10 are left against a limit of 40, so the marks on the strokes must speak for
            // dots instead.
            const bool isMoreThanLeaders =
                tiny - regular > (count - regular) / 3 || paired > 0.1 * count || unpaired > 0.1 * count;
            if (looksDotted && isMoreThanLeaders) return FM_DOT_MATRIX_9;
        }
        const bool hasLooseDots = tiny > count / 2 && regular < tiny / 2;
        const bool hasBumpyStrokes = tiny > 0.15 * count && unpaired + paired > count / 2;
        return hasLooseDots || hasBumpyStrokes ? FM_DOT_MATRIX_9 : FM_MACHINE_PRINT;
    }

private:
    /// Puts the box on its list. False for noise.
    bool Sort(const RECT& box, DotArea& area) {
        // At 300 dpi `largestSpeck` is 2. A component is then longer than 2 pixels and 2 to 100
        // across, a dot is exactly 2 by 2, and a speck is smaller. A rule, wider than 50 pixels
        // and than one and a half times its height, goes on no list but is not noise either.
        const int dpi = scale_.dpi.cx, largestSpeck = scale_.noiseSize - 1;
        const bool isRule = Width(box) > std::max(3 * Height(box) / 2, dpi / 6);
        if (isRule) return true;
        const auto [shorter, longer] = std::minmax({Width(box), Height(box)});
        if (longer > largestSpeck && shorter <= dpi / 3 && shorter >= 2) {
            area.components.push_back(box);
            heights_.Add(Height(box));
            return true;
        }
        if (area.dots.size() < kMaxBoxes && shorter == largestSpeck && longer == largestSpeck) {
            area.dots.push_back(box);
        } else if (area.specks.size() < kMaxBoxes && longer <= largestSpeck) {
            area.specks.push_back(box);
        }
        return false;
    }

    void Measure(const LockedBitmap& bitmap, const DotArea& area, DotSigns& signs) {
        // Marks on flat components are held back until the rows are known, because dashes of a
        // ruled line would pass for bumpy strokes.
        BandMarks ofFlatComponents;
        for (const RECT& box : area.components) {
            if (scale_.IsTiny(box)) {
                ++signs.tiny;
                continue;
            }
            const StrokeShape shape = StrokeBandMarks(bitmap, box, scale_);
            forks_ += shape.forks;
            (scale_.IsFlat(box) ? ofFlatComponents : signs.marks) += shape.marks;
        }
        const RegularRows rows = RegularRowsTest(area, scale_);
        signs.regular = rows.narrow + RegularColumnsTest(area, scale_);
        signs.components = static_cast<int>(area.components.size());

        // With 40 wide boxes in even rows among 90 components, 40 exceeds 30: the dashes leave the
        // count at 50, and the marks of all flat components are dropped.
        const bool hasDashedRules = rows.wide > signs.components / 3;
        if (hasDashedRules) {
            signs.components -= rows.wide;
        } else {
            signs.marks += ofFlatComponents;
        }
    }

    // At 300 dpi the two main heights must lie above 50 and above 75 pixels. The histogram also
    // holds the earlier zones of the batch, but this zone alone must bring 41 components.
    bool LargePrintTest(int areaComponents) const {
        if (areaComponents < kFewestOfLargePrint) return false;
        const PeakSet peaks = heights_.Peaks();
        return peaks.Smaller() > scale_.dpi.cy / 6 && peaks.Larger() > scale_.dpi.cy / 4;
    }

    // Many specks are accepted only if they gather into blobs like characters. Otherwise a zone
    // that is alone passes whatever its noise, and one among others may have noise up to three
    // quarters of its components.
    bool IsText(const DotArea& area, const DotSigns& signs, bool hasOtherZones) const {
        const bool isSpeckled = signs.noise + signs.tiny > signs.components / 3 && signs.tiny / 2 >= signs.regular;
        if (isSpeckled) return SpeckBlobsTest(area, scale_);
        return !hasOtherZones || signs.noise <= 3 * signs.components / 4;
    }

    DotScale scale_;
    Histogram heights_;
    DotSigns signs_;
    int forks_ = 0;
};

/// A full batch that speaks for 9 pins stands unless a second full batch says otherwise.
tagTAVERR DotTypeDetectZones(CImage& page, std::span<const CZone* const> range, tagFILLINGMETHOD& method,
                             int* decided) {
    const auto answer = [&](tagFILLINGMETHOD verdict, tagTAVERR result = TAV_OK) {
        method = verdict;
        return result;
    };
    std::vector<const CZone*> zones;
    for (const CZone* zone : range) {
        // Pictures go first, so that their colours cannot rule out dots for the text around them.
        if (IsPicture(*zone)) continue;
        if (RulesOutDots(*zone)) return answer(FM_MACHINE_PRINT);
        zones.push_back(zone);
    }
    // The largest zones fill the batch first; equal ones keep their order.
    std::ranges::stable_sort(zones, std::greater(), [](const CZone* zone) { return Area(zone->rect); });

    const auto usable = [](int dpi) { return dpi < kLowestDpi ? kUsualDpi : dpi; };
    const DotBatch emptyBatch(DotScale({usable(page.XResolution()), usable(page.YResolution())}), page.Height());
    DotBatch batch = emptyBatch;
    const auto decide = [&] {
        // Set only when a batch is really weighed and otherwise left alone, so the caller must
        // give it a value beforehand.
        if (decided) *decided = 1;
        return batch.Decide();
    };

    bool isSecondBatch = false, isDecided = false;
    tagTAVERR error = TAV_OK;
    for (const CZone* zone : zones) {
        ThrowIfStopped();
        if (HasNoExtent(*zone)) continue;
        CImage copy;
        if ((error = CopyZone(page, *zone, copy)) != TAV_OK) break;
        const LockedBitmap area(copy);
        if (!area) continue;
        if (!batch.AddArea(area, zones.size() > 1)) return answer(FM_MACHINE_PRINT);
        if (batch.Count() < kMaxBoxes || isDecided) continue;

        const tagFILLINGMETHOD verdict = decide();
        if (verdict != FM_DOT_MATRIX_9) return answer(verdict);
        // The zones that are left can add nothing to a full second batch, but one that cannot be read is reported.
        isDecided = isSecondBatch;
        if (!isSecondBatch) batch = emptyBatch;
        isSecondBatch = true;
    }

    // Out of memory leaves `method` as it was. After any other error, a full first batch still
    // gives 9 pins along with the error, and too few components give FM_DEFAULT with it.
    if (error == TAV_ERR_MEMORY) return error;
    if (isSecondBatch) return answer(FM_DOT_MATRIX_9, error);
    return batch.Count() < kFewestComponents ? answer(FM_DEFAULT, error) : answer(decide());
}

}  // namespace

tagTAVERR DotTypeDetection(CImage* image, tagFILLINGMETHOD* method, int* decided) {
    CImage* const bilevel = GetBinImg(image);
    if (!bilevel) return GetImgErrorCode();
    // Without `method` each zone is judged by itself, so `hasOtherZones` is false there and noise
    // alone does not exclude it.
    const tagTAVERR result =
        DetectInZones(*image, *bilevel, method, [&](std::span<const CZone* const> zones, tagFILLINGMETHOD& answer) {
            return DotTypeDetectZones(*bilevel, zones, answer, decided);
        });
    if (method) Trace(*method == FM_MACHINE_PRINT ? "OTD: ANYFONT\n" : "OTD: DOT\n");
    return result;
}

/*
 * Turns a conversion request into a plan for the line converter, or refuses it with an error code.
 * The enlargement is settled first, because both the sizes and the pre-conversion depend on it.
 * Sizes, conversion, layout and depth are checked next, and only a request that passes gets its
 * stages. Those say what is done to each line as it comes and what waits until the page is
 * complete.
 */
#include "image/binarise/conversion_plan.h"

#include <algorithm>
#include <limits>

namespace tav {
namespace {

constexpr int kHighestDoubledDpi = 150;
constexpr int kHighestEnlargedDpi = 200;

// A palette is gray if the three bytes of each entry are equal. It may be read to the end of
// kPaletteBytes whatever the depth, so a 4-bit source needs a palette of that length too.
bool IsGrayPalette(const BYTE* palette) {
    for (const BYTE* entry = palette; entry < palette + CImage::kPaletteBytes; entry += 3) {
        if (entry[0] != entry[1] || entry[0] != entry[2]) return false;
    }
    return true;
}

/// The source lines, as far as they matter for the plan.
struct Source {
    // Must stay the first member: members are initialised in the order of their declaration, and
    // the other two are worked out from this one.
    int depth;
    int layout;
    bool hasPalette;

    // Layout flags count only for colour lines: the whole mask at 24 bits, CONV_BGR alone at 32.
    // At other depths they are ignored, as is a palette at any depth but 4 or 8.
    explicit Source(const ConversionRequest& request)
        : depth(request.bitsPerPixel),
          layout(request.flags & (depth == 24   ? CONV_LAYOUT_MASK
                                  : depth == 32 ? CONV_BGR
                                                : 0)),
          hasPalette(request.palette && (depth == 4 || depth == 8)) {}

    bool IsPlanar() const { return layout == CONV_PLANES_BY_LINE || layout == CONV_WHOLE_PLANES; }
};

void PlanEnlargement(const ConversionRequest& request, const Source& source, tagIMG_CONVERSION conversion,
                     ConversionPlan& plan) {
    const bool keepsColors = conversion == IMG_CONVERSION_NO && (source.hasPalette || source.depth >= 24);
    if (plan.interlaced || source.depth == 1 || keepsColors) return;
    const Enlargement wanted = EnlargementFor(request.enhancement, request.dpi);
    // These pages are enlarged only when complete, and then by doubling alone: even ThreeHalves
    // sets doubleAtEnd.
    if (conversion == IMG_CONVERSION_GLOBAL || source.IsPlanar()) {
        plan.doubleAtEnd = wanted != Enlargement::None;
    } else if (source.depth != 32) {
        plan.enlargement = wanted;
    }
}

bool PlanGeometry(const ConversionRequest& request, ConversionPlan& plan) {
    const int largest = std::max({request.size.cx, request.size.cy, request.dpi.cx, request.dpi.cy});
    // Has to come before the casts to int below. Doubling 1,500,000,000 gives 3,000,000,000, more
    // than the largest 32-bit int, 2,147,483,647.
    if (Enlarged(largest, plan.enlargement) > std::numeric_limits<int>::max()) return false;
    const auto enlarged = [&](int length) { return static_cast<int>(Enlarged(std::max(length, 0), plan.enlargement)); };
    plan.size = {enlarged(request.size.cx), enlarged(request.size.cy)};
    plan.dpi = {enlarged(request.dpi.cx), enlarged(request.dpi.cy)};
    // The height is not tested, and a negative one has become 0 above. Doubling at the end is not
    // part of these sizes.
    return plan.size.cx > 0 && plan.dpi.cx > 0 && plan.dpi.cy > 0;
}

PreConversion ChoosePreConversion(const Source& source, tagIMG_CONVERSION conversion, Enlargement enlargement) {
    const bool unchanged = conversion == IMG_CONVERSION_NO;
    switch (source.depth) {
        case 4: {
            if (source.hasPalette) {
                return unchanged ? PreConversion::NibblesToIndices : PreConversion::PaletteNibblesToGray;
            }
            // A fixed threshold or plain gray can work on packed nibbles, as long as the line is
            // not enlarged.
            const bool needsBytes = conversion == IMG_CONVERSION_AUTO || conversion == IMG_CONVERSION_GLOBAL ||
                                    enlargement != Enlargement::None;
            return needsBytes ? PreConversion::NibblesToGray : PreConversion::None;
        }
        case 8:
            return source.hasPalette && !unchanged ? PreConversion::PaletteToGray : PreConversion::None;
        case 24:
            // Planar lines are left alone here even if gray is wanted, since PlanStages() sets
            // writerMakesGray for them.
            return unchanged || source.IsPlanar() ? PreConversion::None : PreConversion::ColorToGray;
        case 32:
            return unchanged ? PreConversion::DropFirstByte : PreConversion::ColorToGray;
        default:
            return PreConversion::None;
    }
}

void PlanStages(const Source& source, tagIMG_CONVERSION conversion, ConversionPlan& plan) {
    plan.preConversion = ChoosePreConversion(source, conversion, plan.enlargement);
    plan.keepsPalette = source.hasPalette && conversion == IMG_CONVERSION_NO;
    // The colour order is dealt with in one place. If ColorToGray handles it, the writer is told
    // LINES_RGB; if 32-bit colours are kept, CONV_BGR is passed on to the writer.
    plan.blueFirst = source.layout == CONV_BGR && plan.preConversion == PreConversion::ColorToGray;
    plan.writerLayout = plan.blueFirst ? LINES_RGB : source.layout;
    plan.writerMakesGray = source.IsPlanar() && conversion != IMG_CONVERSION_NO;

    if (plan.preConversion == PreConversion::DropFirstByte) {
        plan.workingDepth = 24;
    } else {
        // Planar colours that the writer turns to gray count as 8 bits, although their
        // pre-conversion is None.
        plan.workingDepth = plan.preConversion != PreConversion::None || plan.writerMakesGray ? 8 : source.depth;
    }

    // By now the lines are as gray as they will get.
    if (conversion == IMG_CONVERSION_GRAY || source.depth == 1) conversion = IMG_CONVERSION_NO;
    // Just one of the two fields receives the conversion. The other keeps the IMG_CONVERSION_NO
    // from the reset in PlanConversion().
    const bool needsWholePage = conversion == IMG_CONVERSION_GLOBAL || source.IsPlanar() || plan.interlaced;
    (needsWholePage ? plan.atEnd : plan.onLines) = conversion;
}

}  // namespace

// The finer of the two resolutions decides. Under IMG_RESENH_AUTO, 100 x 150 dpi is doubled, 100 x
// 200 gets ThreeHalves and 100 x 201 stays as it is.
Enlargement EnlargementFor(tagIMG_RESENH enhancement, SIZE dpi) {
    if (enhancement == IMG_RESENH_YES) return Enlargement::Double;
    const int finest = std::max(dpi.cx, dpi.cy);
    if (enhancement != IMG_RESENH_AUTO || finest > kHighestEnlargedDpi) return Enlargement::None;
    return finest <= kHighestDoubledDpi ? Enlargement::Double : Enlargement::ThreeHalves;
}

tagTAVERR PlanConversion(const ConversionRequest& request, ConversionPlan& plan) {
    const Source source(request);
    auto conversion = static_cast<tagIMG_CONVERSION>(request.conversion & ~IMG_CONVERSION_CALLER_BIT);
    plan = {.interlaced = (request.flags & CONV_INTERLACED) != 0};
    // Sees the conversion as requested, before a gray palette changes it below. So a source with a
    // palette and IMG_CONVERSION_NO is not enlarged, even if the palette is gray.
    PlanEnlargement(request, source, conversion, plan);

    const bool knownConversion = conversion >= IMG_CONVERSION_AUTO && conversion <= IMG_CONVERSION_GRAY;
    const bool knownLayout = source.IsPlanar() ? !plan.interlaced : source.layout == 0 || source.layout == CONV_BGR;
    // PlanGeometry() runs first and writes to the plan even if the request is then refused, so the
    // plan holds good only after TAV_OK.
    if (!PlanGeometry(request, plan) || !knownConversion || !knownLayout) return TAV_ERR_ARGUMENT;
    constexpr int kDepths[] = {1, 4, 8, 24, 32};
    if (!std::ranges::count(kDepths, source.depth)) return TAV_ERR_IMG_DEPTH;

    // A gray palette need not be kept: as IMG_CONVERSION_GRAY, the indices become gray values and
    // keepsPalette stays false.
    if (source.hasPalette && conversion == IMG_CONVERSION_NO && IsGrayPalette(request.palette)) {
        conversion = IMG_CONVERSION_GRAY;
    }
    PlanStages(source, conversion, plan);
    return TAV_OK;
}

}  // namespace tav

/*
 * Lists the distinct colours of a cell and decides from their place in the text mask which are
 * print and where the threshold goes. CountCellColours makes the list, and ResolveWithPdfMask
 * needs it sorted from dark to light, as it is when the page has a mask. A decision is possible
 * only when two or three of the colours occur in text.
 */
#include "image/colour/few_colors.h"

#include <algorithm>
#include <cstdlib>

#include "image/colour/cell_record.h"
#include "image/raster/depth_lines.h"

namespace tav {
namespace {

constexpr int kMostColors = 4;
/// By how much the components of one colour may differ on a rendered page.
constexpr int kRenderedTolerance[3] = {10, 10, 11};

// On a rendered page a first component of 100 matches 110 but not 111. The comparison is with the
// colour first met, so the list can depend on the order of the scan.
bool Matches(const Color& known, const Color& color, bool rendered) {
    if (!rendered) return known == color;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(known[i] - color[i]) > kRenderedTolerance[i]) return false;
    }
    return true;
}

/// The number of colours when it is none of them.
int IndexOf(std::span<const CellColor> colors, const Color& color, int previous, bool rendered) {
    // The colour of the pixel before is tried first, which keeps a run in one entry even when an
    // earlier entry would match within the tolerance too.
    if (previous < std::ssize(colors) && Matches(colors[previous].color, color, rendered)) return previous;
    int index = 0;
    while (index < std::ssize(colors) && !Matches(colors[index].color, color, rendered)) ++index;
    return index;
}

// The bits of `followsInText` stand for positions in the list, so they have to be renumbered along
// with it.
std::vector<CellColor> SortedByGray(const std::vector<CellColor>& colors) {
    std::vector<int> order;
    for (int i = 0; i < std::ssize(colors); ++i) order.push_back(i);
    std::ranges::stable_sort(order, {}, [&](int i) { return colors[i].gray; });

    std::vector<CellColor> sorted;
    for (const int index : order) {
        CellColor& color = sorted.emplace_back(colors[index]);
        color.followsInText = 0;
        // With the order 2, 0, 1 the old colour 2 becomes colour 0, so a mask of 4 turns into 1.
        for (std::size_t k = 0; k < order.size(); ++k)
            color.followsInText |= (colors[index].followsInText >> order[k] & 1) << k;
    }
    return sorted;
}

struct MaskDecision {
    // At least 1, since ResolveWithPdfMask also reads the colour before it.
    int firstWhite;  ///< the darkest colour above the threshold
    bool doubtful;
    unsigned textColors = 0;  ///< bit k: colour k is print
};

/// Whether, of two colours found in text, the lighter is the print: print lies wholly inside the text boxes.
bool LighterIsPrint(const CellColor& darker, const CellColor& lighter) {
    // The integer division is meant: it gives 1 when all pixels of a colour are in text and
    // otherwise 0. The darker colour wins only if it lies wholly inside and the lighter does not;
    // a tie goes to the lighter.
    return lighter.textPixels / lighter.pixels >= darker.textPixels / darker.pixels;
}

MaskDecision DecideTwoTextColors(std::span<const CellColor> colors, int darker, int lighter, bool hasBand) {
    const bool skipsOneColor = lighter - darker == 2;
    const bool bandIsPrint = skipsOneColor && hasBand;
    // A band between the two reverses the verdict. If colours 0 and 2 are in text, only 0 wholly,
    // and colour 1 is the band, then 2 is taken for print: `firstWhite` is 2 and `textColors` is
    // 6.
    const bool printIsLight = LighterIsPrint(colors[darker], colors[lighter]) != bandIsPrint;
    // The cut goes right beside the print, so colours between the two fall on the side of the
    // background.
    return {.firstWhite = printIsLight ? lighter : darker + 1,
            .doubtful = lighter - darker > 1,
            .textColors = 1u << (printIsLight ? lighter : darker) | (bandIsPrint ? 1u << 1 : 0)};
}

/// The colour that touches both others is the print, and the threshold goes next to it.
std::optional<MaskDecision> DecideThreeTextColors(std::span<const CellColor> colors, int dark, int middle, int light) {
    const auto follows = [&](int color, int previous) { return (colors[color].followsInText >> previous & 1) != 0; };
    // Contact is read from left to right along a row: the dark colour must come straight after the
    // light one somewhere in text.
    if (!follows(dark, light)) return std::nullopt;
    if (follows(dark, middle)) return MaskDecision{dark + 1, middle - dark > 1};
    // For colours 0, 1 and 3 this puts the cut below 3, and the gap between 1 and 3 makes it
    // doubtful.
    if (follows(middle, light)) return MaskDecision{light, light - middle > 1};
    return std::nullopt;
}

std::optional<MaskDecision> Decide(std::span<const CellColor> colors, bool hasBand) {
    std::vector<int> inText;
    for (int i = 0; i < std::ssize(colors); ++i) {
        if (colors[i].textPixels > 0) inText.push_back(i);
    }
    if (inText.size() == 2) return DecideTwoTextColors(colors, inText[0], inText[1], hasBand);
    if (inText.size() == 3) return DecideThreeTextColors(colors, inText[0], inText[1], inText[2]);
    return std::nullopt;
}

}  // namespace

std::vector<CellColor> CountCellColours(const ColorPage& page, const RECT& rect) {
    std::vector<CellColor> colors;
    int index = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        const BYTE* row = page.ColorRow(y);
        // Starts afresh in each row, because the end of one row does not touch the start of the
        // next. `index` may carry over, being just a first guess.
        unsigned previousInText = 0;
        for (int x = rect.left; x < rect.right; ++x) {
            const Color color = page.ColorAt(row, x);
            index = IndexOf(colors, color, index, page.IsRendered());
            // Reached when four colours are known and the pixel matches none of them.
            if (index == kMostColors) return {};
            if (index == std::ssize(colors)) colors.push_back({color, GrayOf(color.data())});

            CellColor& entry = colors[index];
            ++entry.pixels;
            const bool inText = page.IsInText(x, y);
            if (inText) {
                ++entry.textPixels;
                entry.followsInText |= previousInText;
            }
            previousInText = inText ? 1u << index : 0;
        }
    }
    return page.HasTextMask() ? SortedByGray(colors) : colors;
}

BYTE LevelBetween(const CellColor& darker, const CellColor& lighter) {
    const int middle = (darker.gray + lighter.gray) / 2;
    // Grays of 100 and 101 have their middle at 100, which would turn the darker one white as
    // well, so the level becomes 101.
    return static_cast<BYTE>(middle == darker.gray ? middle + 1 : middle);
}

bool ResolveWithPdfMask(std::span<const CellColor> colors, bool hasBand, cinf3& cell) {
    const std::optional<MaskDecision> decision = Decide(colors, hasBand);
    if (!decision) return false;
    const CellColor& lastBlack = colors[decision->firstWhite - 1];
    const CellColor& firstWhite = colors[decision->firstWhite];
    cell.threshold = LevelBetween(lastBlack, firstWhite);
    cell.state = decision->doubtful ? cinf3::kDoubtful : cinf3::kDecided;
    // No listed colour has a gray between these two, so the threshold may move within them without
    // a colour changing sides.
    cell.stable = {static_cast<BYTE>(lastBlack.gray), static_cast<BYTE>(firstWhite.gray)};
    // Whatever is not print counts as background. Three text colours leave `textColors` at 0, so
    // then every bit is set.
    cell.backgroundClasses = BackgroundClasses(~decision->textColors);
    return true;
}

}  // namespace tav

/*
 * Decides whether the rule lines over a rectangle make it a table. The rules are first marked as
 * spanning the rectangle or merely lying in its rows; then the spanning ones are counted in each
 * direction and the counts turned into points. Enough points lead to a look at the words on the
 * page, and without evidence a second try also counts rules that end at other rules. The marks
 * live in the flags of the page's own rules, so a new marking replaces the one before.
 */
#include "layout/rules/table_test.h"

#include <algorithm>
#include <cstdlib>

#include "layout/blocks/word_segments.h"
#include "layout/rules/transposed.h"

// What speaks of horizontal rules here serves the vertical ones too, on a transposed page.
namespace tav {
namespace {

/// The ends of a thinner rule may have faded away.
constexpr int kThickRule = 4;
// With more spanning verticals than this, a rectangle is no longer taken for columns of text.
constexpr std::size_t kMostColumnRules = 4;

// Three rules each way just reach this with 50 + 50 points, and so do five verticals alone.
constexpr int kFewestPoints = 100;
constexpr int kMostPointsOfFairEvidence = 200;
constexpr int kHighestTableTexture = 4;

unsigned CrossingFlag(const DECOMPRULE& rule, const RECT& rect, int inch) {
    if (rule.y < rect.top || rule.y > rect.bottom) return 0;
    // Across 1000 pixels at 300 dpi, a thin rule may fall short by 100 pixels at each end, a thick
    // one by 30.
    const int slack = (rule.thickness < kThickRule ? Width(rect) : inch) / 10;
    return rule.x <= rect.left + slack && rule.Right() >= rect.right - slack ? kRuleSpanning : kRuleMarked;
}

/// The rules of one direction that span a rectangle.
struct RuleCensus {
    int borders = 0;
    int inner = 0;
    std::vector<int> distances;  ///< of each from the one before it, or from the edge; 0 for the first border

    int Count() const { return borders + inner; }
};

// Needs the rules ordered by y, since a distance is taken from the spanning rule before. With near
// = 30 and rows 0 to 300, rules at 5, 10, 150 and 295 give two borders, one inner rule and the
// distances 0, 5, 140 and 145.
RuleCensus CountSpanningRules(std::span<const DECOMPRULE> rules, const RECT& rect, int near) {
    RuleCensus census;
    bool hasTop = false;
    bool hasBottom = false;
    int previous = rect.top;
    for (const DECOMPRULE& rule : rules) {
        if (!(rule.flags & kRuleSpanning)) continue;
        int distance = rule.y - previous;
        if (!hasTop && rule.y < rect.top + near) {
            hasTop = true;
            distance = 0;
        } else if (!hasBottom && rule.y > rect.bottom - near) {
            hasBottom = true;
        } else if (distance > near) {
            ++census.inner;
        }
        census.distances.push_back(distance);
        previous = rule.y;
    }
    census.borders = hasTop + hasBottom;
    return census;
}

/// A few evenly spaced rules down most of the page part its columns of text.
bool AreColumnRules(const CDecomp& decomp, const RECT& rect, const RuleCensus& vertical) {
    const bool fillsPage = Width(rect) > decomp.width * 3 / 4 && Height(rect) > decomp.height * 3 / 4;
    if (!fillsPage || vertical.distances.size() < 2 || vertical.distances.size() > kMostColumnRules) return false;
    // A border at the left edge enters with distance 0, which makes the spacing uneven and so
    // speaks against text columns.
    const auto [narrowest, widest] = std::ranges::minmax(vertical.distances);
    return widest - narrowest < decomp.dpi.cx / 10;
}

/// The rules that cross more than half of the rectangle, from one spanning rule to another.
int CountPartialRules(std::span<const DECOMPRULE> rules, std::span<const DECOMPRULE> across, const RECT& rect,
                      int near) {
    // The x of `across` is compared with the ends of `rules`, so both must be transposed or
    // neither.
    const auto meetsSpanningRule = [&](int x) {
        return std::ranges::any_of(across, [&](const DECOMPRULE& other) {
            return (other.flags & kRuleSpanning) && std::abs(other.x - x) < near;
        });
    };
    return std::ranges::count_if(rules, [&](const DECOMPRULE& rule) {
        return (rule.flags & kRuleMarked) && rule.length > Width(rect) / 2 && meetsSpanningRule(rule.x) &&
               meetsSpanningRule(rule.Right());
    });
}

int PointsForVertical(int count) {
    constexpr int kPoints[] = {0, 0, 0, 50, 75, 100, 200};
    return kPoints[std::min<int>(count, std::size(kPoints) - 1)];
}

int PointsForHorizontal(int count) {
    constexpr int kPoints[] = {0, 0, 0, 50, 75, 100, 150, 150, 150, 200};
    return kPoints[std::min<int>(count, std::size(kPoints) - 1)];
}

bool SegmentCountTest(CImage& page, const RECT& rect, int fewestWords) {
    WordSegments found;
    return FindWordSegments(page, rect, true, found) == TAV_OK && found.texture <= kHighestTableTexture &&
           std::ssize(found.words) >= fewestWords;
}

RuleEvidence TableEvidence(const CDecomp& decomp, const RECT& rect, int vertical, int horizontal) {
    const int points = PointsForVertical(vertical) + PointsForHorizontal(horizontal);
    // The points come first, as they spare a hopeless rectangle the word search. Four verticals
    // and five horizontals give 75 + 100 points, which is fair evidence if at least seven words
    // are found.
    if (points < kFewestPoints || !SegmentCountTest(*decomp.page, rect, std::max(vertical, horizontal) + 2)) {
        return RuleEvidence::None;
    }
    return points > kMostPointsOfFairEvidence ? RuleEvidence::Strong : RuleEvidence::Fair;
}

}  // namespace

void MarkCrossingRules(CDecomp& decomp, const RECT& rect) {
    constexpr unsigned kMarks = kRuleMarked | kRuleSpanning;
    for (DECOMPRULE& rule : decomp.horizontalRules) {
        rule.flags = (rule.flags & ~kMarks) | CrossingFlag(rule, rect, decomp.dpi.cx);
    }
    for (DECOMPRULE& rule : decomp.verticalRules) {
        // A vertical rule runs along y, so its slack follows the vertical resolution.
        rule.flags = (rule.flags & ~kMarks) | CrossingFlag(rule.Transposed(), Transposed(rect), decomp.dpi.cy);
    }
}

RuleEvidence RuleLineTableTest(CDecomp& decomp, const RECT& rect) {
    const auto isCentredTextHere = [&](const DECOMPREGION& r) {
        return r.flags == kRegionCentred && Overlaps(r.rect, rect);
    };
    // This returns before any marking, so the rules keep the marks they had.
    if (std::ranges::any_of(decomp.Regions(), isCentredTextHere)) return RuleEvidence::None;

    MarkCrossingRules(decomp, rect);
    const SIZE near{decomp.dpi.cx / 10, decomp.dpi.cy / 10};
    // The copy takes the fresh marks with it, so it has to come after the marking.
    const std::vector<DECOMPRULE> laidFlat = Transposed(decomp.verticalRules);
    const RuleCensus horizontal = CountSpanningRules(decomp.horizontalRules, rect, near.cy);
    const RuleCensus vertical = CountSpanningRules(laidFlat, Transposed(rect), near.cx);
    if (horizontal.inner + vertical.inner == 0 || AreColumnRules(decomp, rect, vertical)) return RuleEvidence::None;

    const RuleEvidence evidence = TableEvidence(decomp, rect, vertical.Count(), horizontal.Count());
    if (evidence != RuleEvidence::None) return evidence;

    // Merged cells interrupt rules.
    const int moreHorizontal = CountPartialRules(decomp.horizontalRules, decomp.verticalRules, rect, near.cx);
    const int moreVertical = CountPartialRules(laidFlat, Transposed(decomp.horizontalRules), Transposed(rect), near.cy);
    if (moreHorizontal + moreVertical == 0) return RuleEvidence::None;
    return TableEvidence(decomp, rect, vertical.Count() + moreVertical, horizontal.Count() + moreHorizontal);
}

}  // namespace tav

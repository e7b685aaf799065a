/*
 * Repairs text zones in two steps, using the boxes of the connected pieces of ink as evidence.
 * First each zone widens to take in letters at its sides, then neighbouring strips are joined
 * until no pair is left to join. Both steps measure distances in letter heights, taken afresh from
 * the ink inside the zone, and change the page's zones in place. A zone with too little ink to
 * measure neither widens nor starts a join.
 */
#include "cut_words.h"

#include <optional>
#include <tav/components.hpp>
#include <vector>

#include "support/box.h"

namespace tav::zoning {
namespace {

using engine::Box;

/// Fewer pieces of ink do not tell how large a zone's letters are.
constexpr std::size_t kFewestLetters = 8;
constexpr int kLowestLettersPerInch = 40;
/// In letter heights.
constexpr int kLargestLetter = 2;

// The test for emptiness comes first because two negative sides would give a positive product.
int64_t Area(const Box& box) { return box.IsEmpty() ? 0 : int64_t{box.Width()} * box.Height(); }
bool Overlap(const Box& a, const Box& b) { return !a.Within(b).IsEmpty(); }
bool HoldsCentre(const Box& outer, const Box& inner) { return outer.Holds(inner.CenterX(), inner.CenterY()); }

class Mender {
public:
    Mender(CImage& page, CImage& print, const RECT* area) : page_(page) {
        ForEachComponent(print, area, [&](const Box& piece, POINT, int) {
            // Drops specks, which would pull the median height down. At 300 dpi a piece 8 pixels
            // high stays (320 >= 300) and one of 7 goes (280).
            if (piece.Height() * kLowestLettersPerInch >= print.YResolution()) ink_.push_back(piece);
            return true;
        });
    }

    // The loop ends because each join deletes at least one zone.
    void Mend() {
        for (int zone = 0; zone < page_.ZoneCount(); ++zone) {
            if (IsText(zone)) TakeInEdgeLetters(zone);
        }
        while (JoinOneBlock()) continue;
    }

private:
    bool IsText(int zone) const { return page_.Zone(zone).type == ZONE_TYPE_TEXT; }
    Box BoxOf(int zone) const { return page_.Zone(zone).rect; }

    /// The median; 0 when it is not known.
    int LetterHeight(const Box& box) const {
        std::vector<int> heights;
        for (const Box& piece : ink_) {
            if (HoldsCentre(box, piece)) heights.push_back(piece.Height());
        }
        if (heights.size() < kFewestLetters) return 0;
        const auto middle = heights.begin() + heights.size() / 2;
        std::ranges::nth_element(heights, middle);
        return *middle;
    }

    /// Whether the box overlaps no zone but this one.
    bool IsFree(const Box& box, int zone) const {
        for (int other = 0; other < page_.ZoneCount(); ++other) {
            if (other != zone && Overlap(box, BoxOf(other))) return false;
        }
        return true;
    }

    void TakeInEdgeLetters(int zone) {
        const int height = LetterHeight(BoxOf(zone));
        // Fixed before the loop, so that letters taken in do not carry the reach further along the
        // row.
        const Box reach = BoxOf(zone).Grown(height, 0);
        for (const Box& piece : ink_) {
            // With a letter height of 30, pieces 20 to 60 high and up to 60 wide pass. An unknown
            // height of 0 lets none pass.
            const bool isLetter = 3 * piece.Height() >= 2 * height && piece.Height() <= kLargestLetter * height &&
                                  piece.Width() <= kLargestLetter * height;
            const bool isOnItsLines = reach.top <= piece.CenterY() && piece.CenterY() < reach.bottom;
            if (!isLetter || !isOnItsLines || piece.GapTo(reach) >= 0) continue;
            Box grown = BoxOf(zone);
            grown.Include(piece);
            if (IsFree(grown, zone)) page_.Zone(zone).rect = grown;
        }
    }

    /// Side by side, nearer than a letter is high, and without a rule line between them.
    bool AreOneBlock(const Box& a, const Box& b) const {
        const Box shared = a.Within(b);
        // For boxes side by side the shared part has its left and right swapped, and swapping them
        // back gives the gap. Columns 10..100 and 110..200 share 110..100, so the gap is 100..110.
        // Boxes that share columns give a negative width.
        const Box gap = {shared.right, shared.top, shared.left, shared.bottom};
        if (gap.Width() < 0 || gap.Height() <= 0 || 2 * gap.Height() < std::min(a.Height(), b.Height())) return false;
        // If either height is unknown this is 0, and no gap is narrower than that.
        const int height = std::min(LetterHeight(a), LetterHeight(b));
        const auto isRule = [&](const Box& piece) {
            return Overlap(piece, gap) && piece.Height() > kLargestLetter * height;
        };
        return gap.Width() < height && std::ranges::none_of(ink_, isRule);
    }

    /// The box together with the further strips of its block, which lie mostly within it. Nothing when another zone is
    /// in the way.
    std::optional<Box> WholeBlock(Box block) const {
        for (int zone = 0; zone < page_.ZoneCount(); ++zone) {
            const Box strip = BoxOf(zone);
            const int64_t shared = Area(strip.Within(block));
            if (shared == Area(strip) || !IsText(zone) || 2 * shared < Area(strip)) continue;
            block.Include(strip);
            // Starts over, since the larger block may now cover half of a strip that was passed
            // before. Each strip is included at most once, so this ends.
            return WholeBlock(block);
        }
        for (int zone = 0; zone < page_.ZoneCount(); ++zone) {
            const int64_t shared = Area(BoxOf(zone).Within(block));
            // A zone cut by the block's edge, or one inside it that is not text, forbids the join.
            // ReplaceStrips can therefore delete whatever overlaps the block.
            if (shared > 0 && (shared < Area(BoxOf(zone)) || !IsText(zone))) return std::nullopt;
        }
        return block;
    }

    /// Gives whether there was a block to join.
    bool JoinOneBlock() {
        for (int zone = 0; zone < page_.ZoneCount(); ++zone) {
            for (int later = zone + 1; IsText(zone) && later < page_.ZoneCount(); ++later) {
                if (!IsText(later) || !AreOneBlock(BoxOf(zone), BoxOf(later))) continue;
                Box pair = BoxOf(zone);
                pair.Include(BoxOf(later));
                const std::optional<Box> block = WholeBlock(pair);
                if (!block) continue;
                ReplaceStrips(zone, *block);
                // Boxes and indexes have changed, so the search must begin again.
                return true;
            }
        }
        return false;
    }

    void ReplaceStrips(int kept, const Box& block) {
        page_.Zone(kept).rect = block;
        // Goes backwards so that a deletion does not move the zones still to be visited.
        for (int zone = page_.ZoneCount() - 1; zone >= 0; --zone) {
            if (zone != kept && Overlap(BoxOf(zone), block)) page_.DeleteZone(zone);
        }
    }

    CImage& page_;
    std::vector<Box> ink_;
};

}  // namespace

void MendCutWords(CImage& page, CImage& print, const RECT* area) { Mender(page, print, area).Mend(); }

}  // namespace tav::zoning

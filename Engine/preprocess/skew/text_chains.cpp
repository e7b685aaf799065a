/*
 * Links letters into text lines and decides whether the lines run along the rows or the columns of
 * the page. For the decision the items are sorted and linked in both directions, and votes from
 * letter shapes and neighbour distances are weighed against each other. The winning frame replaces
 * the caller's items, so on a landscape page x and y are swapped from then on. Linking needs items
 * sorted by x, and collecting chains relies on the links it leaves.
 */
#include "preprocess/skew/text_chains.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <tav/thresholds.hpp>
#include <tuple>

#include "platform/stop.h"
#include "preprocess/deskew/skew_vector.h"

namespace tav {
namespace {

/// Most pages are upright, so the votes for columns must outweigh those for rows by this much.
DOUBLE_THRESHOLD deskew_landscape_handicap("deskew_landscape_handicap", 1.06);

constexpr int kMaxHeightRatio = 3;
constexpr std::size_t kShortestChain = 3;

bool ContinuesLine(const SkewItem& from, const SkewItem& to, SIZE aspect, int slope) {
    const int distance = to.x - from.x;
    // The miss is measured from where the slope would put the next centre. With slope 20 and a
    // distance of 50 the expected drop is 1, so a letter 4 lower misses by 3.
    const int miss = std::abs(to.y - from.y - distance * slope / kSlopeUnit);
    if (miss > to.height / 2) return false;
    if (to.height > kMaxHeightRatio * from.height || from.height > kMaxHeightRatio * to.height) return false;
    const int half = distance / 2;
    // Near letters may miss by nearly their whole distance, farther ones by half of it. After a
    // letter 30 wide, both a distance of 50 and one of 100 give a tolerance of 50.
    const int tolerance = half < from.width ? 2 * half : half;
    return miss * aspect.cx <= tolerance * aspect.cy;
}

SkewItems SwapAxes(SkewItems items) {
    // The four values leave the link at its default, which drops indices that belong to the old
    // order.
    for (SkewItem& item : items) item = {item.y, item.x, item.height, item.width};
    return items;
}

/// The items in one frame, sorted and linked along its x axis.
struct Frame {
    Frame(const SkewItems& unsorted, SIZE aspect) : sourceIndex(unsorted.size()) {
        std::iota(sourceIndex.begin(), sourceIndex.end(), 0);
        // The index as last key settles ties between equal centres, so the order is fully
        // determined although the sort is not stable.
        std::ranges::sort(sourceIndex, {}, [&](int i) { return std::tuple(unsorted[i].x, unsorted[i].y, i); });
        items.reserve(unsorted.size());
        for (const int i : sourceIndex) items.push_back(unsorted[i]);
        LinkRight(items, aspect, 0);
    }

    /// For each of the unsorted items, how far away its successor is.
    std::vector<std::optional<int>> Distances() const {
        std::vector<std::optional<int>> distances(items.size());
        // The distances go back to the order of the unsorted items, so that entry i means the same
        // letter in the frames of rows and columns.
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].next != kNoItem) distances[sourceIndex[i]] = items[items[i].next].x - items[i].x;
        return distances;
    }

    std::vector<int> sourceIndex;
    SkewItems items;
};

Frame AlongRows(const SkewItems& items, const PageScale& scale) { return {items, scale.aspect}; }

Frame AlongColumns(const SkewItems& items, const PageScale& scale) {
    // The aspect is swapped along with the axes, since the former height now runs along x.
    return {SwapAxes(items), {scale.aspect.cy, scale.aspect.cx}};
}

struct Votes {
    int portrait = 0;
    int landscape = 0;
};

/// Most letters are taller than wide.
Votes ShapeVotes(const SkewItems& items, const PageScale& scale) {
    const auto isBodySize = [](int length, int dpi) { return length >= dpi / 20 && length <= dpi / 4; };
    Votes votes;
    for (const SkewItem& item : items) {
        if (!isBodySize(item.width, scale.dpi.cx) || !isBodySize(item.height, scale.dpi.cy)) continue;
        const int across = scale.ScaledWidth(item.width), down = scale.ScaledHeight(item.height);
        // Very slender shapes do not vote. At 300 dpi sides of 15 to 75 pixels count, so 20 by 30
        // votes portrait and 30 by 20 landscape, but 15 by 70 fails because 15 is not above 70 / 4
        // = 17. Square shapes go to portrait.
        if (across > down && down > across / 4) ++votes.landscape;
        if (across <= down && across > down / 4) ++votes.portrait;
    }
    // Of 100 items at least 20 must have voted, or the shapes have no say.
    const bool tooFew = votes.portrait + votes.landscape < std::ssize(items) / 5;
    return tooFew ? Votes{} : votes;
}

/// A letter stands closer to the next one in its line than to the next line.
Votes NeighbourVotes(const Frame& rows, const Frame& columns, const PageScale& scale) {
    const auto toRight = rows.Distances(), toBelow = columns.Distances();
    Votes votes;
    for (std::size_t i = 0; i < toRight.size(); ++i) {
        if (toRight[i] && toBelow[i]) {
            const int across = scale.ScaledWidth(*toRight[i]), down = scale.ScaledHeight(*toBelow[i]);
            // One distance must be less than half the other: 20 to the right and 50 below is a
            // vote for portrait, 20 and 35 is none. A letter with a neighbour on one side only
            // votes for that side.
            votes.portrait += 2 * across < down;
            votes.landscape += 2 * down < across;
        } else {
            votes.portrait += toRight[i].has_value();
            votes.landscape += toBelow[i].has_value();
        }
    }
    return votes;
}

bool VotesForLandscape(Votes shapes, Votes neighbours) {
    // Adding 1 keeps a missing vote from wiping out the other factor. Without any votes 1 stands
    // against 1.06 by default, and the page counts as portrait.
    const double landscape = (neighbours.landscape + 1.0) * (shapes.landscape + 1.0);
    const double portrait = (neighbours.portrait + 1.0) * (shapes.portrait + 1.0);
    return landscape >= static_cast<float>(portrait * *&deskew_landscape_handicap);
}

}  // namespace

bool DecideLandscape(SkewItems& items, const PageScale& scale, tagIMG_ROTATE hint) {
    // A given direction skips the voting, but the items are still sorted and linked as the chains
    // need them.
    if (hint != IMG_ROTATE_AUTO) {
        items = (IsQuarterTurn(hint) ? AlongColumns(items, scale) : AlongRows(items, scale)).items;
        return IsQuarterTurn(hint);
    }
    Frame rows = AlongRows(items, scale), columns = AlongColumns(items, scale);
    const bool landscape = VotesForLandscape(ShapeVotes(items, scale), NeighbourVotes(rows, columns, scale));
    items = std::move(landscape ? columns.items : rows.items);
    return landscape;
}

void LinkRight(SkewItems& items, SIZE aspect, int slope) {
    const int count = std::ssize(items);
    std::vector<bool> claimed(count);
    for (int i = 0; i < count; ++i) {
        ThrowIfStopped();
        SkewItem& item = items[i];
        // Old links are cleared, so the same items can be linked again with another slope.
        item.next = kNoItem;
        // With equal resolutions a letter 20 wide and 30 high looks 3 * 50 / 2 = 75 pixels ahead
        // of its centre. The sorting by x lets the search stop there.
        const int reach = item.x + 3 * (item.width + item.height * aspect.cx / aspect.cy) / 2;
        for (int k = i + 1; k < count && items[k].x <= reach; ++k) {
            if (!ContinuesLine(item, items[k], aspect, slope)) continue;
            // The first fitting letter ends the search even if an earlier one has claimed it; the
            // item then stays without a successor. So a letter has at most one predecessor, and
            // lines cannot merge.
            if (!claimed[k]) item.next = k;
            claimed[k] = true;
            break;
        }
    }
}

std::vector<Chain> ChainsOf(const SkewItems& items) {
    std::vector<Chain> chains;
    std::vector<bool> taken(items.size());
    Chain chain;
    for (int first = 0; first < std::ssize(items); ++first) {
        if (taken[first]) continue;
        chain.clear();
        // Links lead only to higher indices, so the walk ends, and a letter not yet taken is the
        // start of its chain. Letters of chains shorter than three are marked as taken too, but
        // are not returned.
        for (int i = first; i != kNoItem; i = items[i].next) {
            taken[i] = true;
            chain.push_back(items[i]);
        }
        if (chain.size() >= kShortestChain) chains.push_back(chain);
    }
    return chains;
}

}  // namespace tav

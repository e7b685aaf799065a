// The statistics of the areas of a speckle map, and the kind of cleaning that they call for.
#include <array>

#include "image/cleanup/speckle_map.h"
#include "image/cleanup/table_filter.h"
#include "platform/rect.h"

namespace tav {
namespace {

// Below this many thin pixels, or blocks holding them, an area gets no verdict of its own and
// waits for its neighbours' votes.
constexpr int kLeastEvidence = 14;
constexpr int kMostThinPixelsPerFineBlock = 12;
constexpr int kCrossSize = 5;

// Three tables end to end, in the order in which CustomFilt9_2 steps through its counters: holes,
// lone pixels, black pixels. Changing the order here alone would put the counts into the wrong
// fields. A hole is a white pixel with at least six black neighbours.
constexpr std::array<BYTE, 3 * FILTER_TABLE_SIZE> kHoleLoneAndBlackTables = [] {
    std::array<BYTE, 3 * FILTER_TABLE_SIZE> tables{};
    auto next = tables.begin();
    const auto add = [&](auto rule) { next = std::ranges::copy(MakeFilterTable(rule), next).out; };
    add([](WindowCode window) { return !window.IsBlack() && window.BlackNeighbours() >= 6; });
    add([](WindowCode window) { return window.pixels == WindowCode::kCentre; });
    add([](WindowCode window) { return window.IsBlack(); });
    return tables;
}();

/// Calls `use(block, area)` for each byte of the map.
template <class Use>
void ForEachBlock(const LockedBitmap& map, SP* areas, Use use) {
    for (int y = 0; y < map.Height(); ++y) {
        BYTE* blocks = map.Row(y);
        SP* rowOfAreas = &AreaOfBlock(areas, map.Image(), 0, y);
        for (int x = 0; x < map.Width(); ++x) use(blocks[x], rowOfAreas[x / kAreaSide]);
    }
}

// Weighs the black, hole, lone and speck counts from CollectSpeckle against the thin counts. The
// divisions need thinBlocks above zero, which Classify has made sure of before it calls.
bool IsSaltAndPepper(const SP& area) {
    const int thickPixels = area.blackPixels - area.thinPixels;
    const int joinedThinPixels = area.thinPixels - area.lonePixels;
    const int joinedSpeckPixels = area.speckPixels - area.lonePixels;
    // Every black pixel is thin here, and most thin pixels stand alone while some touch: such a
    // pattern is kept out of the class, however many specks it has.
    const bool isSparseHalftone = thickPixels == 0 && joinedThinPixels > 0 && joinedThinPixels < area.lonePixels;
    if (area.blackPixels >= 1536 || isSparseHalftone) return false;

    const bool fullOfHoles = thickPixels < 2 * area.holes && area.blackPixels < 1024 && area.speckPixels < 384 &&
                             3 * area.thinBlocks < area.holes;
    const bool holesAndSpecks = thickPixels < area.holes && area.blackPixels < 1152 && area.speckPixels < 512 &&
                                area.thinBlocks < joinedSpeckPixels && joinedSpeckPixels < 2 * area.holes;
    const bool mostlyLonePixels = area.blackPixels < 64 * area.thinBlocks / 3 &&
                                  area.speckPixels / area.thinBlocks < 8 && area.speckPixels < 512 &&
                                  area.speckPixels < 2 * area.lonePixels;
    return fullOfHoles || holesAndSpecks || mostlyLonePixels;
}

// The tests go from little evidence to much, and the order matters: the later ones divide by
// thinBlocks.
SpeckleClass Classify(const SP& area, bool threeWay) {
    if (area.thinPixels == 0 || area.thinBlocks == 0) return SPECKLE_NONE;
    if (area.thinPixels < kLeastEvidence || area.thinBlocks < kLeastEvidence) return SPECKLE_UNSURE;
    if (threeWay && IsSaltAndPepper(area)) return SPECKLE_SALT_AND_PEPPER;
    // Fine as soon as more than a third of the blocks with thin pixels carry both marks, whatever
    // their mean count.
    if (area.thinBlocks < 3 * area.doublyMarkedBlocks) return SPECKLE_FINE;
    // The mean is rounded to nearest: 250 thin pixels in 20 blocks give 260 / 20 = 13, which is
    // coarse, while 249 give 12, which is fine.
    const int thinPixelsPerBlock = (area.thinPixels + area.thinBlocks / 2) / area.thinBlocks;
    return thinPixelsPerBlock > kMostThinPixelsPerFineBlock ? SPECKLE_COARSE : SPECKLE_FINE;
}

/// The classes of an area and its four neighbours.
struct Votes {
    int saltAndPepper = 0;
    int fine = 0;
    int coarse = 0;

    // Unsure and unclassed areas cast no vote, so this runs from 0 to 5.
    int Total() const { return saltAndPepper + fine + coarse; }
};

// A view of the areas as rows and columns; the caller's array must outlive it.
class AreaGrid {
public:
    AreaGrid(SP* areas, SIZE size) : areas_(areas, static_cast<std::size_t>(size.cx) * size.cy), size_(size) {}

    std::span<SP> Areas() const { return areas_; }

    /// For each area.
    std::vector<Votes> CountVotes() const {
        constexpr POINT kCross[kCrossSize] = {{0, 0}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        std::vector<Votes> all;
        for (int y = 0; y < size_.cy; ++y) {
            for (int x = 0; x < size_.cx; ++x) {
                Votes& votes = all.emplace_back();
                for (const POINT offset : kCross) {
                    const int vote = ClassAt({x + offset.x, y + offset.y});
                    votes.saltAndPepper += vote == SPECKLE_SALT_AND_PEPPER;
                    votes.fine += vote == SPECKLE_FINE;
                    votes.coarse += vote == SPECKLE_COARSE;
                }
            }
        }
        return all;
    }

    /// Gives all areas at once the class `rule(class, votes)`.
    void Reclassify(int (*rule)(int, const Votes&)) const {
        // All votes are counted before the first class changes, so the outcome does not depend on
        // the order of the areas.
        const std::vector<Votes> votes = CountVotes();
        for (std::size_t i = 0; i < votes.size(); ++i) areas_[i].speckleClass = rule(areas_[i].speckleClass, votes[i]);
    }

private:
    int ClassAt(POINT area) const {
        // Places beyond the grid cast no vote, so an area at its edge collects four at most and a
        // corner area three.
        if (!Contains(RectOf(size_), area)) return SPECKLE_NONE;
        return areas_[static_cast<std::size_t>(area.y) * size_.cx + area.x].speckleClass;
    }

    std::span<SP> areas_;
    SIZE size_;
};

// An unsure area has no vote of its own, so its neighbours alone decide. Fine wins a tie, then
// coarse: one fine and one coarse neighbour make it fine. Without any classed neighbour it ends
// with no class.
int SettleUnsure(int speckleClass, const Votes& votes) {
    if (speckleClass != SPECKLE_UNSURE) return speckleClass;
    if (votes.Total() == 0) return SPECKLE_NONE;
    if (votes.fine >= votes.saltAndPepper && votes.fine >= votes.coarse) return SPECKLE_FINE;
    return votes.coarse >= votes.saltAndPepper ? SPECKLE_COARSE : SPECKLE_SALT_AND_PEPPER;
}

// An unclassed area needs at least three votes to gain a class. Where two fine and two coarse
// votes meet, an unclassed area becomes coarse, but one that has a class keeps it.
int FollowMajority(int speckleClass, const Votes& votes) {
    const bool hadClass = speckleClass != SPECKLE_NONE;
    if (!hadClass && votes.Total() <= 2) return speckleClass;
    if (votes.saltAndPepper > votes.fine && votes.saltAndPepper > votes.coarse) return SPECKLE_SALT_AND_PEPPER;
    if (votes.fine >= votes.saltAndPepper && votes.fine > votes.coarse) return SPECKLE_FINE;
    const int others = std::max(votes.saltAndPepper, votes.fine);
    return votes.coarse > others || (votes.coarse == others && !hadClass) ? SPECKLE_COARSE : speckleClass;
}

/// A lone area is left uncleaned, one at the rim of the noise is cleaned where it was suspected, one inside it wholly.
void WriteClasses(const LockedBitmap& map, const AreaGrid& grid) {
    const std::vector<Votes> votes = grid.CountVotes();
    SP* const areas = grid.Areas().data();
    ForEachBlock(map, areas, [&](BYTE& block, const SP& area) {
        // The votes lie in the order of the areas, so the distance from the first area is the
        // index. Five votes are possible only inside the grid; at its edge a block must have a
        // nonzero byte to be cleaned.
        const int classed = votes[&area - areas].Total();
        const bool cleaned = classed == kCrossSize || (classed >= 2 && block != 0);
        // From here on the byte holds a class in place of its marks and count, which is why it is
        // tested before it is overwritten.
        block = static_cast<BYTE>(cleaned ? area.speckleClass : int{SPECKLE_NONE});
    });
}

void AddThinCounts(BYTE block, SP& area) {
    constexpr BYTE kBothMarks = SPECKLE_MARK | SPECKLE_THIN_MARK;
    area.doublyMarkedBlocks += (block & kBothMarks) == kBothMarks;
    area.thinPixels += block & SPECKLE_COUNT_MASK;
    area.thinBlocks += (block & SPECKLE_COUNT_MASK) != 0;
}

}  // namespace
}  // namespace tav

using namespace tav;

// Moves the speck counts out of the map into the areas. The same low bits later take the thin
// counts of Speckle6, so this has to run before it, or the two counts would add up in one byte.
tagTAVERR CollectSpeckle(CImage* map, CImage* page, SP* areas) {
    // The callback returns nothing, so the error of the inner call is carried out in this
    // variable.
    tagTAVERR counted = TAV_OK;
    const tagTAVERR result = WithMap(map, kAreaSide, [&](const LockedBitmap& blocks) {
        ForEachBlock(blocks, areas, [](BYTE& block, SP& area) {
            area.speckPixels += block & SPECKLE_COUNT_MASK;
            block &= ~SPECKLE_COUNT_MASK;
        });
        counted = CustomFilt9_2(map, page, areas, kHoleLoneAndBlackTables.data());
    });
    return result != TAV_OK ? result : counted;
}

// Expects the thin counts of Speckle6 in the map. They are summed for each area, each area is
// classified alone, and only then do neighbours settle the unsure ones and smooth out the rest.
tagTAVERR FilterGray8(CImage* map, SP* areas, int simple) {
    return WithMap(map, kAreaSide, [&](const LockedBitmap& blocks) {
        const AreaGrid grid(areas, AreasOf(*map));
        ForEachBlock(blocks, areas, AddThinCounts);
        const bool threeWay = WantsThreeWayAnalysis(simple);
        for (SP& area : grid.Areas()) area.speckleClass = Classify(area, threeWay);
        grid.Reclassify(SettleUnsure);
        if (std::ranges::all_of(grid.Areas(), [](const SP& area) { return area.speckleClass == SPECKLE_NONE; })) return;
        grid.Reclassify(FollowMajority);
        WriteClasses(blocks, grid);
    });
}

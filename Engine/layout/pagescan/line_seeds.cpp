/*
 * Joins widely spaced letters into text in two separate steps. The first links each seed to near
 * neighbours, merges chains from their left ends until a pass changes nothing, and drops what
 * joined no row. The second finds seeds by region type and lets them take in flat text at their
 * sides. Both change the shared decomposition in place.
 */
#include "layout/pagescan/line_seeds.h"

#include "layout/decomposition/decomp.h"

namespace tav {
namespace {

class SeedRows {
public:
    explicit SeedRows(CDecomp& decomp) : decomp_(decomp), seeds_(decomp.regionCount) {}

    void Merge() {
        for (int i = decomp_.baseCount; i < decomp_.regionCount; ++i) LinkSeedNeighbours(i, decomp_.unit / 4);
        // A merged row looks further than a letter, so one pass can make links for the next. Each
        // merge drops at least one live region, which ends the loop.
        for (bool merged = true; merged;) {
            merged = false;
            for (int i = decomp_.baseCount; i < decomp_.regionCount; ++i) {
                if (decomp_.regions[i].IsAlive() && seeds_[i].left == kNoRegion) merged |= MergeSeedChain(i);
            }
        }
        for (int i = decomp_.baseCount; i < decomp_.regionCount; ++i) {
            if (!seeds_[i].merged) decomp_.regions[i].Drop();
        }
        KeepAliveSeeds();
    }

private:
    struct Seed {
        int left = kNoRegion;
        int right = kNoRegion;
        bool merged = false;
    };

    const RECT& RectOfSeed(int i) const { return decomp_.regions[i].rect; }

    void LinkSeedNeighbours(int i, int distance) {
        const int left = decomp_.RegionLeftOf(i);
        const int right = decomp_.RegionRightOf(i);
        // Overlapping boxes give a negative gap and count as near. Base regions, below baseCount,
        // are not linked.
        const bool leftIsNear = left >= decomp_.baseCount && RectOfSeed(i).left - RectOfSeed(left).right < distance;
        const bool rightIsNear = right >= decomp_.baseCount && RectOfSeed(right).left - RectOfSeed(i).right < distance;
        seeds_[i].left = leftIsNear ? left : kNoRegion;
        seeds_[i].right = rightIsNear ? right : kNoRegion;
    }

    /// A row has three seeds, or two wide ones.
    bool MergeSeedChain(int first) {
        RECT row = RectOfSeed(first);
        int count = 1;
        for (int i = seeds_[first].right; i != kNoRegion; i = seeds_[i].right, ++count) {
            // Compared with the first seed, not with the growing row, so that a chain cannot climb
            // or sink step by step.
            if (!decomp_.regions[i].IsAlive() || OverlapY(RectOfSeed(i), RectOfSeed(first)) <= 0) break;
            DecompUnionRect(row, RectOfSeed(i));
        }
        // A row merged earlier counts as one here. With a unit of 300, two members need a joint
        // width of 600, while three pass at any width.
        if (count == 1 || (count == 2 && Width(row) < 2 * decomp_.unit)) return false;

        for (int i = seeds_[first].right; i != kNoRegion; i = seeds_[i].right) decomp_.regions[i].Drop();
        decomp_.regions[first].rect = row;
        seeds_[first].merged = true;

        // A row reaches further than a letter, so as to find the next word.
        LinkSeedNeighbours(first, decomp_.unit / 3);
        const int left = seeds_[first].left;
        if (left > decomp_.baseCount && seeds_[left].right == kNoRegion && decomp_.RegionRightOf(left) == first) {
            seeds_[left].right = first;
        }
        return true;
    }

    // Moves the survivors down over the gaps. This changes region indices, so the links in seeds_
    // no longer fit and it must come last.
    void KeepAliveSeeds() {
        int kept = decomp_.baseCount;
        for (const DECOMPREGION& seed : decomp_.TextPartition()) {
            if (seed.IsAlive()) decomp_.regions[kept++] = seed;
        }
        decomp_.regionCount = kept;
    }

    CDecomp& decomp_;
    std::vector<Seed> seeds_;  ///< by region index
};

bool SwallowIfFlatText(CDecomp& decomp, int seed, int neighbour) {
    if (neighbour == kNoRegion) return false;
    const DECOMPREGION& other = decomp.regions[neighbour];
    const bool isText = other.type == RegionType::TextPiece || other.type == RegionType::LineSeed;
    // Negative where the boxes overlap. With a unit of 300, a gap of 49 is accepted and one of 50
    // is not.
    const int gap = -OverlapX(decomp.regions[seed].rect, other.rect);
    if (!isText || gap >= decomp.unit / 6 || Height(other.rect) >= decomp.unit) return false;
    decomp.MergeInto(seed, neighbour);
    return true;
}

}  // namespace

void MergeLineSeeds(CDecomp& decomp) { SeedRows(decomp).Merge(); }

void GrowLineSeeds(CDecomp& decomp) {
    for (bool merged = true; merged;) {
        merged = false;
        for (int i = 0; i < decomp.regionCount; ++i) {
            if (decomp.regions[i].type != RegionType::LineSeed || !decomp.regions[i].IsPresent()) continue;
            merged |= SwallowIfFlatText(decomp, i, decomp.RegionLeftOf(i));
            merged |= SwallowIfFlatText(decomp, i, decomp.RegionRightOf(i));
        }
    }
    // Must wait until the loop is done, which recognises the regions that may grow by this type.
    for (DECOMPREGION& region : decomp.Regions()) {
        if (region.type == RegionType::LineSeed) region.type = RegionType::TextPiece;
    }
}

}  // namespace tav

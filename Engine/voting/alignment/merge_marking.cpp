// Widening the differences of single objects to linked groups and to whole words.
#include "platform/stop.h"
#include "voting/alignment/marked_side.h"

using namespace tav;

namespace {

constexpr differin_t kDiffers = DIFF_TEXT | DIFF_ANY_ORDER | DIFF_MISSING | DIFF_WORDEND | DIFF_MERGE;

/// Tells whether a partner was newly marked.
bool MergeDifferingObjects(const MarkedSide& side) {
    // Stopping leaves the bits set so far in the tables.
    ThrowIfStopped();
    bool spread = false;
    for (UINT object : side.range.Indexes()) {
        if (!side.links.HasAny(object, kDiffers)) continue;
        side.links.Mark(object, DIFF_MERGE);
        for (UINT partner : side.links.Partners(object)) {
            // Has to be read before the mark below, which would hide that the partner is new.
            spread = spread || !side.otherLinks.HasAny(partner, DIFF_MERGE);
            side.otherLinks.Mark(partner, DIFF_MERGE);
        }
    }
    return spread;
}

/// Marks a word, and the words that can be reached from it over at most `reach` links.
void MarkWord(const MarkedSide& side, const MarkedSide& other, ObjectRange word, int reach) {
    for (UINT object : word.Indexes()) side.links.Mark(object, DIFF_WMERGE);
    if (reach == 0) return;
    ObjectRange partnerWord;
    for (UINT partner : side.links.Partners(word.first, word.Count())) {
        // Neighbouring partners mostly share a word, which is then visited once.
        if (partnerWord.Contains(partner)) continue;
        partnerWord = WordAround(other.result, partner);
        MarkWord(other, side, partnerWord, reach - 1);
    }
}

void MarkTouchedWords(const MarkedSide& side, const MarkedSide& other, int reach) {
    for (ObjectRange word; word.end < side.range.end;) {
        word = WordAround(side.result, word.end);
        // DIFF_WMERGE counts as well, so words marked from the other side are carried on.
        if (side.links.GetDiff(word.first, word.Count()) & (DIFF_MERGE | DIFF_WMERGE))
            MarkWord(side, other, word, reach);
    }
}

}  // namespace

void CGetVSync::mergeVRes(CVoteSync* sync) {
    // The result is ignored because the second side may have differences of its own and needs at
    // least one pass. After that, each repeated pass has marked a new object, so the loop ends.
    MergeDifferingObjects(MarkedSide(*sync, VOTE_SIDE_FIRST));
    VoteSide side = VOTE_SIDE_SECOND;
    while (MergeDifferingObjects(MarkedSide(*sync, side))) side = OtherSide(side);
}

void CGetWSync::mergeWRes(CVoteSync* sync) {
    const MarkedSide first(*sync, VOTE_SIDE_FIRST);
    const MarkedSide second(*sync, VOTE_SIDE_SECOND);
    MarkTouchedWords(first, second, 1);
    // Starts also from words that the first call marked. Two links lead to the first side and
    // back, so other words of this side linked to the same word are marked too.
    MarkTouchedWords(second, first, 2);
}

void CGetWSync::signWord(tagHASH* records, const CVoteRes& result, UINT object) {
    for (UINT member : WordAround(result, object).Indexes()) records[member].diff |= DIFF_WMERGE;
}

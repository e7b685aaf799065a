/*
 * Adjusts the results in place before the decision: codes are checked against their zone's
 * character sets, and boxes and text attributes pass between linked objects. The last two work on
 * an alignment, so the results must be linked by then, while the filter needs just one result and
 * its image.
 */
#include "voting/entry/preparation.h"

#include <tav/charset.h>

#include <tav/image.hpp>

#include "voting/alignment/linked_group.h"

namespace tav {
namespace {

bool IsInSets(WCHAR code, DWORD sets) {
    uint32_t holders = 0;
    ChrIsChrenabledInSet(code, &holders);
    // One common set is enough. A zone whose mask is 0 therefore rejects every code.
    return holders & sets;
}

}  // namespace

void ApplyZoneFilters(CVoteRes& result) {
    const CImage* image = result.Image();
    if (!image) return;
    for (UINT index = 0; index < result.GetObjNum(); ++index) {
        CVoteObj& object = result[index];
        if (object.zone >= image->ZoneCount()) throw VOTE_ARRAYINDEX_INVALID;
        const DWORD sets = image->Zone(object.zone).charSetMask;
        for (WCHAR& code : result.EditText(index)) {
            // Codes that were rejected before are passed over, so filteredOut marks only objects
            // that lost a code here.
            if (code == CHR_REJECTED || IsInSets(code, sets)) continue;
            code = CHR_REJECTED;
            object.filteredOut = true;
        }
    }
}

void TamosGoodLetterBox2Shape(const CVoteSync& sync) {
    CVoteRes& first = sync.EditResult(VOTE_SIDE_FIRST);
    const CVSyncArray& links = sync.Links(VOTE_SIDE_FIRST);
    const CGetWSync& view = sync.WordView();
    for (UINT part = 0; part < view.GetDiffPartNum(); ++part) {
        UINT length = 0;
        const UINT start = view.GetSame(part, first, length);
        for (UINT index = start; index < start + length; ++index) {
            if (!(first[index].engineWord & TAV_INFO_ENGINE_BITS) || links.GetSyncNum(index) != 1) continue;
            const UINT partner = *links.GetFirstItem(index);
            // The link must be single in both directions. Otherwise two objects of the first
            // result that share one partner would both take its whole box.
            if (sync.Links(VOTE_SIDE_SECOND).GetSyncNum(partner) != 1) continue;
            first[index].SetRect(sync.Result(VOTE_SIDE_SECOND)[partner]);
        }
    }
}

void CopyAttributesToSecond(const CVoteSync& sync) {
    const CVoteRes& first = sync.Result(VOTE_SIDE_FIRST);
    CVoteRes& second = sync.EditResult(VOTE_SIDE_SECOND);
    for (UINT object = first.GetObjNum(); object-- > 0;) {
        for (const auto [giver, taker] : PairLinkedGroup(sync, object)) second[taker].CopyAttributes(first[giver]);
    }
}

}  // namespace tav

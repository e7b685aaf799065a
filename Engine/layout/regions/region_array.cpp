// Adding regions to the array of a CDecomp, and closing it up.
#include "layout/decomposition/decomp.h"

namespace tav {
namespace {

// Only the rectangle, state and table are set. The type is left to the caller, as
// `AppendRectRegion()` and `AddTableCandidate()` show.
void StartRegion(DECOMPREGION& region, const RECT& rect) {
    region.rect = rect;
    region.state = RegionState::Alive;
    region.table.reset();
}

bool SurvivesPacking(const DECOMPREGION& region) { return region.IsPresent() && region.state < RegionState::SetAside; }

}  // namespace

int CDecomp::AppendRectRegion(const RECT& rect) {
    if (IsFull()) return kNoRegion;
    StartRegion(regions[regionCount], rect);
    regions[regionCount].type = RegionType::TextPiece;
    return regionCount++;
}

// The base regions lie before `baseCount` and the text partition behind it, so the first text
// record makes room by moving to the end. With counts 2 and 5, record 2 goes to 5, the new one
// takes 2, and the counts become 3 and 6. An index held for that text record is stale afterwards.
int CDecomp::InsertRectRegion(const RECT& rect) {
    if (IsFull()) return kNoRegion;
    if (regionCount > baseCount) regions[regionCount] = regions[baseCount];
    ++regionCount;
    StartRegion(regions[baseCount], rect);
    return baseCount++;
}

bool CDecomp::AddTableCandidate(const RECT& rect, RuleEvidence evidence) {
    const int index = InsertRectRegion(rect);
    if (index == kNoRegion) return false;
    DECOMPREGION& table = regions[index];
    table.type = RegionType::Table;
    table.state = RegionState::TestedTable;
    table.evidence = evidence;
    return true;
}

// Region `j` is dropped whatever the union returns. Its slot stays until `PackRegions()`, so other
// indices hold.
bool CDecomp::MergeInto(int i, int j) {
    const bool united = DecompUnionRect(regions[i].rect, regions[j].rect);
    regions[j].Drop();
    return united;
}

void CDecomp::PackRegions() {
    int kept = 0;
    for (const DECOMPREGION& region : BaseRegions()) {
        if (SurvivesPacking(region)) regions[kept++] = region;
    }
    const int keptBase = kept;
    // Empty rectangles are removed from the text partition only.
    for (const DECOMPREGION& region : TextPartition()) {
        if (SurvivesPacking(region) && !IsEmpty(region.rect)) regions[kept++] = region;
    }
    baseCount = keptBase;
    regionCount = kept;
}

}  // namespace tav

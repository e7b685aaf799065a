/*
 * Gathers the zones of a page by sequence number, gives the groups copies of their letters, and
 * later writes the decisions taken on the groups back to the image. Groups refer to zones by their
 * index in the image, so deleting a zone means renumbering both the letters and the members of the
 * other groups. Apply deletes or converts the zones of the converted groups and then closes the
 * gaps in the sequence numbers.
 */
#include "layout/consolidation/page_groups.h"

#include <tav/recognition_settings.h>

#include <algorithm>
#include <utility>

#include "image/page/zone_kinds.h"
#include "platform/rect.h"

namespace tav {
namespace {

GroupKind KindOf(const CZone& zone) {
    if (zone.type == ZONE_TYPE_TEXT || zone.type == ZONE_TYPE_TEXT_H) return GroupKind::Text;
    if (zone.type == ZONE_TYPE_TABLE) return GroupKind::Table;
    return IsGraphics(zone) ? GroupKind::Graphics : GroupKind::Other;
}

bool IsExcluded(const CZone& zone, tagFILLINGMETHOD defaultMethod) {
    const tagFILLINGMETHOD method = zone.fm == FM_DEFAULT ? defaultMethod : zone.fm;
    const bool isPrint = method == FM_MACHINE_PRINT || method == FM_DOT_MATRIX_9 || method == FM_DOT_MATRIX_24;
    return !isPrint || (zone.flags & (ZONE_FLAG_KEEP_TABLE | ZONE_FLAG_WHOLE_TABLE));
}

}  // namespace

void CZoneGroup::AddMember(int zone, const RECT& rect) {
    // The first rectangle replaces the default box instead of being joined to it, so the zone must
    // be pushed after this test.
    box = zones.empty() ? rect : Union(box, rect);
    zoneArea += std::abs(Area(rect));
    zones.push_back(zone);
}

CPageGroups::CPageGroups(CImage& image) : image_(image) {
    tagFILLINGMETHOD defaultMethod = FM_MACHINE_PRINT;
    OcrGetDefaultOcr(&defaultMethod);
    for (int i = 0; i < image.ZoneCount(); ++i) AddZone(i, defaultMethod);
    AssignLetters();
}

CZoneGroup* CPageGroups::FindGroup(int sequence) {
    const auto group = std::ranges::find(groups_, sequence, &CZoneGroup::sequence);
    return group == groups_.end() ? nullptr : &*group;
}

CZoneGroup* CPageGroups::GroupOfZone(int zone) {
    const auto group = std::ranges::find_if(groups_, [&](const CZoneGroup& other) { return other.HasZone(zone); });
    return group == groups_.end() ? nullptr : &*group;
}

void CPageGroups::AddZone(int index, tagFILLINGMETHOD defaultMethod) {
    const CZone& zone = image_.Zone(index);
    CZoneGroup* group = FindGroup(zone.seq);
    if (!group) group = &groups_.emplace_back(CZoneGroup{zone.seq, KindOf(zone), IsExcluded(zone, defaultMethod)});
    group->AddMember(index, zone.rect);
}

void CPageGroups::AssignLetters() {
    CZoneGroup* group = nullptr;
    int zone = -1;
    for (const tagLETTER& letter : image_.Letters()) {
        // The group is looked up again when the zone number changes, not for each letter.
        if (std::exchange(zone, letter.zone) != letter.zone) group = GroupOfZone(zone);
        if (group) group->letters.push_back(letter);
    }
}

int64_t CPageGroups::GroupOverlap(const CZoneGroup& group, const RECT& rect) const {
    int64_t area = 0;
    for (const int zone : group.zones)
        if (const RECT common = Intersection(image_.Zone(zone).rect, rect); !IsEmpty(common)) area += Area(common);
    return area;
}

void CPageGroups::DeleteZoneLetters(int zone) {
    const std::span<tagLETTER> letters = image_.Letters();
    // The kept letters move to the front in their old order, and the leftover tail is what the
    // image is told to delete.
    const auto deleted = std::ranges::remove(letters, zone, &tagLETTER::zone);
    if (!deleted.empty()) image_.DeleteLetters(deleted.begin() - letters.begin(), deleted.size());
}

void CPageGroups::DeleteZone(int zone) {
    if (!image_.DeleteZone(zone)) return;
    // Must precede the renumbering: after deleting zone 3 the letters of zone 4 become 3 and would
    // be removed as well.
    DeleteZoneLetters(zone);
    for (tagLETTER& letter : image_.Letters())
        if (letter.zone > zone) --letter.zone;
    for (CZoneGroup& group : groups_)
        for (int& member : group.zones)
            if (member > zone) --member;
}

// The group has to be an element of groups_, not a copy, because DeleteZone corrects the numbers
// there: with zones 2 and 5, deleting 2 turns 5 into 4.
void CPageGroups::DeleteGroupZones(const CZoneGroup& group) {
    // Each deletion renumbers the members that are still to come.
    for (const int zone : group.zones) DeleteZone(zone);
}

void CPageGroups::MakeGroupGraphics(const CZoneGroup& group) {
    for (const int zone : group.zones) {
        image_.SetZoneType(zone, ZONE_TYPE_GRAPHICS);
        DeleteZoneLetters(zone);
    }
}

void CPageGroups::RenumberSequences() {
    int previous = -1, number = -1;
    for (CZone& zone : image_.Zones()) {
        // Runs of equal numbers are counted from 0: 2, 2, 5, 7 becomes 0, 0, 1, 2. The old number
        // is saved before it is overwritten.
        if (std::exchange(previous, zone.seq) != zone.seq) ++number;
        zone.seq = number;
    }
}

void CPageGroups::Apply(bool deleteGraphics) && {
    for (const CZoneGroup& group : groups_) {
        if (!group.converted || group.excluded) continue;
        if (group.kind == GroupKind::Noise || deleteGraphics)
            DeleteGroupZones(group);
        else
            MakeGroupGraphics(group);
    }
    RenumberSequences();
}

}  // namespace tav

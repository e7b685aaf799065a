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

template <class Predicate>
void DeleteLettersIf(CImage& image, Predicate isDeleted) {
    const std::span<tagLETTER> letters = image.Letters();
    const LONG count = static_cast<LONG>(std::ranges::remove_if(letters, isDeleted).size());
    if (count > 0) image.DeleteLetters(static_cast<LONG>(letters.size()) - count, count);
}

/// The zone has no letters any more.
void DeleteZone(CImage& image, int zone) {
    if (!image.DeleteZone(zone)) return;
    for (tagLETTER& letter : image.Letters())
        if (letter.zone > zone) --letter.zone;
}

void RenumberSequences(CImage& image) {
    int previous = -1, number = -1;
    for (CZone& zone : image.Zones()) {
        if (std::exchange(previous, zone.seq) != zone.seq) ++number;
        zone.seq = number;
    }
}

}  // namespace

CPageGroups::CPageGroups(CImage& image) : image_(image) {
    tagFILLINGMETHOD defaultMethod = FM_MACHINE_PRINT;
    // TODO(OcrGetDefaultOcr): OcrGetDefaultOcr(&defaultMethod);
    for (int i = 0; i < image.ZoneCount(); ++i) AddZone(i, defaultMethod);
    for (const tagLETTER& letter : image.Letters())
        if (letter.zone < groupOfZone_.size()) groups_[groupOfZone_[letter.zone]].letters.push_back(letter);
}

void CPageGroups::AddZone(int index, tagFILLINGMETHOD defaultMethod) {
    const CZone& zone = image_.Zone(index);
    auto group = std::ranges::find(groups_, zone.seq, &CZoneGroup::sequence);
    if (group == groups_.end()) {
        group = groups_.insert(group, {zone.seq, KindOf(zone), IsExcluded(zone, defaultMethod)});
        group->box = zone.rect;
    }
    group->zones.push_back(index);
    group->box = Union(group->box, zone.rect);
    group->zoneArea += std::abs(Area(zone.rect));
    groupOfZone_.push_back(static_cast<int>(group - groups_.begin()));
}

bool CPageGroups::Touches(const CZoneGroup& group, const RECT& rect) const {
    return std::ranges::any_of(group.zones, [&](int zone) { return Overlaps(image_.Zone(zone).rect, rect); });
}

void CPageGroups::Apply(bool deleteGraphics) && {
    const auto groupOf = [&](int zone) -> const CZoneGroup& { return groups_[groupOfZone_[zone]]; };
    const auto isConverted = [&](int zone) {
        return zone < std::ssize(groupOfZone_) && groupOf(zone).converted && !groupOf(zone).excluded;
    };
    DeleteLettersIf(image_, [&](const tagLETTER& letter) { return isConverted(letter.zone); });
    for (int zone = image_.ZoneCount() - 1; zone >= 0; --zone) {
        if (!isConverted(zone)) continue;
        if (groupOf(zone).kind == GroupKind::Noise || deleteGraphics)
            DeleteZone(image_, zone);
        else
            image_.SetZoneType(zone, ZONE_TYPE_GRAPHICS);
    }
    RenumberSequences(image_);
}

}  // namespace tav

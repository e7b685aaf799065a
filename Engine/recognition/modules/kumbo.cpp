#include "recognition/modules/kumbo.h"

#include <algorithm>
#include <set>

#include "recognition/manager/ocr_data.h"
#include "recognition/run/zone_snapshot.h"

namespace tav {
namespace {

constexpr tagFILLINGMETHOD kMethods[] = {FM_MACHINE_PRINT, FM_DOT_MATRIX_9, FM_DOT_MATRIX_24, FM_OCRA, FM_OCRB};

struct Group {
    tagFILLINGMETHOD method;
    tagCHR_FILTER filter;

    bool Holds(const tagZONE& zone) const { return zone.rm == RM_KUMBO && zone.fm == method && zone.filter == filter; }
};

/// Every filling method in use with every filter in use, so some groups may be empty.
std::vector<Group> GroupsOf(std::span<const CZone> zones) {
    std::set<tagCHR_FILTER> filters;
    for (const CZone& zone : zones) {
        if (zone.rm == RM_KUMBO && zone.filter > FILTER_DEFAULT && zone.filter < FILTER_LIMIT)
            filters.insert(zone.filter);
    }
    std::vector<Group> groups;
    for (const tagFILLINGMETHOD method : kMethods) {
        const auto isToRead = [&](const CZone& zone) {
            return zone.rm == RM_KUMBO && zone.fm == method && !IsSkipped(zone);
        };
        if (std::ranges::none_of(zones, isToRead)) continue;
        for (const tagCHR_FILTER filter : filters) groups.push_back({method, filter});
    }
    return groups;
}

/// Makes the zones outside a group ignored ones for a scope. Only types change, and only where they must, since Kelvex
/// may be reading the same zones.
class GroupIsolation {
public:
    GroupIsolation(CImage& image, const Group& group) : image_(image) {
        for (int index = 0; index < image.ZoneCount(); ++index) {
            CZone& zone = image.Zone(index);
            if (group.Holds(zone) || zone.type == ZONE_TYPE_IGNORED) continue;
            hidden_.push_back({index, std::exchange(zone.type, char{ZONE_TYPE_IGNORED})});
        }
    }

    ~GroupIsolation() {
        if (IsStopRequested()) return;
        for (const auto& [index, type] : hidden_) image_.SetZoneType(index, type);
    }

private:
    CImage& image_;
    std::vector<std::pair<int, char>> hidden_;
};

}  // namespace

OKumbo::OKumbo()
    : OModule({.fileName = "KMB.DLL",
               .row = TAV_MODULE_KUMBO,
               .methods = {std::begin(kMethods), std::end(kMethods)},
               .parametersKey = kKeyKumboParams,
               .boundToThread = true},
              &api_) {}

bool OKumbo::TakesSeveralCalls(const CImage& image) { return GroupsOf(image.Zones()).size() > 1; }

tagTAVERR OKumbo::RecognizeZones(CImage& image, STATISTIC& statistics, TAV_LETTER_CALLBACK deliver,
                                 TAV_SEMAPHORE* semaphore) {
    if (!IsReady()) return NotReady();
    if (image.ZoneCount() == 0) return TAV_WARN_NO_ZONES;

    tagTAVERR failure = TAV_OK;  // the first, unless a cancel follows it
    int calls = 0;
    for (const Group& group : GroupsOf(image.Zones())) {
        if (OcrData().kumboReloadRequested) break;  // it is to be reloaded before it reads again
        const GroupIsolation isolation(image, group);
        const tagTAVERR result = Enter([&] {
            return api_.mKumboRec(image.Handle(), &statistics, progress, deliver, mode, group.filter, semaphore);
        });
        if (++calls > 1) grouped = true;
        if (failure == TAV_OK || result == TAV_ERR_CANCELLED) failure = result;
        if (result == TAV_ERR_GENERAL) OcrData().kumboReloadRequested = true;
        if (result == TAV_ERR_CANCELLED) break;
    }
    return failure;
}

}  // namespace tav

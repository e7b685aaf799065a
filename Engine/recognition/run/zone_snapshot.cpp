/*
 * Puts the saved zones back over those of the image when the snapshot goes out of scope, after
 * first copying into each saved zone whatever of the recognised one has to stay.
 */
#include "recognition/run/zone_snapshot.h"

#include <algorithm>
#include <utility>

#include "platform/stop.h"

namespace tav {

ZoneSnapshot::~ZoneSnapshot() {
    if (!IsStopRequested()) Restore();
}

void ZoneSnapshot::Restore() {
    // The number of zones may have changed: with 3 saved and 5 present, zones 0 to 2 are restored
    // and the other two stay as they are.
    const int count = std::min(image_.ZoneCount(), static_cast<int>(zones_.size()));
    for (int index = 0; index < count; ++index) {
        CZone& zone = image_.Zone(index);
        CZone& saved = zones_[index];
        if (keeps_ != ZoneKeeps::Nothing) {
            saved.reserved = zone.reserved;
            saved.chk_control = zone.chk_control;
            saved.userdata = zone.userdata;
            saved.charSetMask = zone.charSetMask;
        }
        if (keeps_ == ZoneKeeps::LearntAndLanguages) {
            saved.language = zone.language;
            saved.secondLanguage = zone.secondLanguage;
        }
        zone = std::move(saved);
    }
}

}  // namespace tav

/*
 * Holds the origin in an atomic, so that the worker and client threads share it without a lock.
 */
#include "layout/zones/zone_origin.h"

#include <atomic>

namespace tav {
namespace {

std::atomic<ZoneOrigin> zoneOrigin{ZoneOrigin::None};

}  // namespace

ZoneOrigin GetZoneOrigin() { return zoneOrigin; }

void SetZoneOrigin(ZoneOrigin origin) { zoneOrigin = origin; }

}  // namespace tav

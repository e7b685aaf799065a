// The zones of an image as they were before recognition disguised some of them, to be put back afterwards.
#pragma once

#include <tav/image.hpp>
#include <vector>

#include "layout/zones/zone_kinds.h"

namespace tav {

class ZoneSnapshot {
public:
    explicit ZoneSnapshot(CImage& image) : image_(image), zones_(image.Zones().begin(), image.Zones().end()) {}
    ZoneSnapshot(const ZoneSnapshot&) = delete;
    ZoneSnapshot& operator=(const ZoneSnapshot&) = delete;
    /// Puts the zones back, unless the work has been stopped: then they are the caller's again.
    ~ZoneSnapshot();

private:
    /// What recognition has learnt stays: spelling marks, check traces, user data, character set and languages.
    void Restore();

    CImage& image_;
    std::vector<CZone> zones_;
};

}  // namespace tav

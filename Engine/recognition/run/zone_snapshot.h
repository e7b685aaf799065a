// The zones of an image as they were before recognition disguised some of them, to be put back afterwards.
#pragma once

#include <tav/image.hpp>
#include <vector>

#include "layout/zones/zone_kinds.h"

namespace tav {

/// What of a zone stays as recognition has left it when the snapshot puts the zone back.
enum class ZoneKeeps {
    /// Spelling marks, check traces, user data, character set and languages.
    LearntAndLanguages,
    /// The same but the languages: each engine of a vote starts from the zone's own languages.
    Learnt,
    /// Nothing: the zone is as it was.
    Nothing,
};

class ZoneSnapshot {
public:
    explicit ZoneSnapshot(CImage& image, ZoneKeeps keeps = ZoneKeeps::LearntAndLanguages)
        : image_(image), keeps_(keeps), zones_(image.Zones().begin(), image.Zones().end()) {}
    ZoneSnapshot(const ZoneSnapshot&) = delete;
    ZoneSnapshot& operator=(const ZoneSnapshot&) = delete;
    /// Puts the zones back, unless the work has been stopped: then they are the caller's again.
    ~ZoneSnapshot();

private:
    void Restore();

    CImage& image_;
    const ZoneKeeps keeps_;
    std::vector<CZone> zones_;
};

}  // namespace tav

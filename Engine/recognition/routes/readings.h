// What all routes do with the engines: hide the other zones from one, vote their letters, and hand the result on.
#pragma once

#include <tav/engine_module.h>

#include <optional>
#include <span>
#include <vector>

#include "recognition/letters/letter_buffer.h"
#include "recognition/run/zone_snapshot.h"

namespace tav {

/// The letters of one engine or vote, with its result.
struct Reading {
    bool HasLetters() const { return !letters.IsEmpty(); }

    LetterBuffer letters{};
    tagTAVERR result = TAV_OK;
};

/// Gives the zones of a route to one engine, and all others to none, for a scope.
class ZoneIsolation {
public:
    enum class Restores {
        /// The zones, but what recognition has learnt; their languages are put back too.
        Zones,
        /// Only the recognition modules, as the dot-matrix route wants it.
        Modules,
    };

    ZoneIsolation(CImage& image, tagRECOGNITIONMODULE route, tagRECOGNITIONMODULE engine,
                  Restores restores = Restores::Zones);
    ZoneIsolation(const ZoneIsolation&) = delete;
    ZoneIsolation& operator=(const ZoneIsolation&) = delete;
    ~ZoneIsolation();

private:
    CImage& image_;
    std::optional<ZoneSnapshot> snapshot_;
    std::vector<tagRECOGNITIONMODULE> modules_;
};

/// Whether there is something to vote on: two readings or more, none of them beyond the vote's 16-bit counts.
bool CanVote(std::span<const Reading* const> readings);

/// Votes two or three readings, of which the first is the one that is edited.
Reading Vote(CImage& image, std::span<const Reading* const> readings);

/// Spelling then examines only the words that the vote has left in doubt.
void MarkZonesAsVoted(CImage& image);

/// Hands all letters over, and returns the first refusal.
tagTAVERR Deliver(const LetterBuffer& letters, TAV_LETTER_CALLBACK deliver);

}  // namespace tav

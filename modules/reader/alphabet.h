// The characters that a zone may hold.
#pragma once

#include <tav/zone.h>

#include <string>

namespace tav::engine {

class Alphabet {
public:
    /// Those that are both in the zone's character set and of the filter's classes. A zone without a set has all.
    Alphabet(DWORD charSetMask, tagCHR_FILTER filter);

    /// What the recogniser is confined to, in UTF-8; empty when the zone admits ordinary text.
    const std::string& Restriction() const { return restriction_; }

    /// The internal code of the character, or else of a plainer form of it that is allowed, or else CHR_REJECTED.
    WCHAR CodeOf(WCHAR unicode) const;

private:
    bool Allows(WCHAR code) const;

    DWORD charSetMask_;
    tagCHR_FILTER filter_;
    std::string restriction_;
};

}  // namespace tav::engine

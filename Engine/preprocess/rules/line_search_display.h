// The debug window of the line search. It stays closed unless one of the tunables prcalgor_displayconturs and
// prcalgor_displayprofiles is set when the search starts.
#pragma once

#include <tav/locked_bitmap.hpp>

#include "preprocess/rules/profile_fit.h"

class MANWIN;

namespace tav {

class LineSearchDisplay {
public:
    LineSearchDisplay(const LockedBitmap& page, const RECT& area, bool vertical);
    LineSearchDisplay(const LineSearchDisplay&) = delete;
    LineSearchDisplay& operator=(const LineSearchDisplay&) = delete;
    ~LineSearchDisplay();

    void DrawProfiles(const EdgeProfile& top, const EdgeProfile& bottom) const;
    void DrawFits(const EdgeFit& top, const EdgeFit& bottom) const;

private:
    void Draw(std::span<const Piece> pieces, int color) const;

    bool showsFits_, showsProfiles_;
    POINT origin_;
    bool vertical_;
    MANWIN* window_ = nullptr;
};

}  // namespace tav

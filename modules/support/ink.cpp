/*
 * Copies part of a 1-bit page into bytes of 0 and 1 and answers questions about its black pixels.
 * Rows lie one after the other without padding, so a stretch of a row can be set, counted or
 * searched as plain memory. Boxes are cut to the area before they become addresses, because At
 * checks nothing.
 */
#include "support/ink.h"

#include <cstring>
#include <tav/locked_bitmap.hpp>
#include <tav/runs.hpp>

namespace tav::engine {

Ink::Ink(const Box& area)
    : area_(area.IsEmpty() ? Box() : area), pixels_(static_cast<std::size_t>(area_.Width()) * area_.Height()) {}

Ink::Ink(const LockedBitmap& page, const Box& area) : Ink(area.Within(page.Image().Bounds())) {
    // Runs have white between them, so a row of 5 pixels holds at most 3; the buffer then has room
    // for 4.
    std::vector<TAV_RUN> runs(area_.Width() / 2 + 2);
    for (int y = area_.top; y < area_.bottom; ++y) {
        const int count = GetRuns(page.Row(y), runs.data(), static_cast<int>(runs.size()), area_.left, area_.right);
        for (int i = 0; i < count; ++i) std::memset(At(runs[i].start, y), 1, runs[i].end - runs[i].start);
    }
}

void Ink::Fill(const Box& box, bool black) {
    const Box part = box.Within(area_);
    if (part.IsEmpty()) return;
    for (int y = part.top; y < part.bottom; ++y) std::memset(At(part.left, y), black, part.Width());
}

double Ink::Share(const Box& box) const {
    const Box part = box.Within(area_);
    if (part.IsEmpty()) return 0;
    double black = 0;
    for (int y = part.top; y < part.bottom; ++y) black += std::count(At(part.left, y), At(part.right, y), 1);
    return black / part.Width() / part.Height();
}

void Ink::Invert() {
    // This works only while each byte is 0 or 1.
    for (BYTE& pixel : pixels_) pixel ^= 1;
}

std::vector<Run> Ink::Runs() const {
    std::vector<Run> runs;
    for (int y = area_.top; y < area_.bottom; ++y) {
        const BYTE* const row = At(area_.left, y);
        // Gives the next column with this value, counted from the area's left edge, or the width
        // when there is none. With the left edge at 10, the row 0 1 1 0 1 gives the runs 11..13
        // and 14..15.
        const auto next = [&](BYTE value, int from) {
            const void* const found = std::memchr(row + from, value, area_.Width() - from);
            return found ? static_cast<int>(static_cast<const BYTE*>(found) - row) : area_.Width();
        };
        for (int start = next(1, 0); start < area_.Width();) {
            const int end = next(0, start);
            runs.push_back({y, area_.left + start, area_.left + end});
            start = next(1, end);
        }
    }
    return runs;
}

}  // namespace tav::engine

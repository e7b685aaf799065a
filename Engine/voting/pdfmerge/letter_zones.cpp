// Which zone a letter belongs to, before the merge and after it.
#include <algorithm>
#include <tav/charcode.hpp>
#include <tav/image.hpp>
#include <vector>

#include "layout/zones/zone_kinds.h"
#include "platform/covered_area.h"
#include "platform/rect.h"
#include "voting/pdfmerge/pdf_letters.h"

namespace tav::pdfmerge {
namespace {

using Zones = std::span<const CZone>;

int64_t SharedArea(const RECT& a, const RECT& b) { return Overlaps(a, b) ? Area(Intersection(a, b)) : 0; }

/// The first text zone whose rectangle passes the test, or the zone count.
template <class Test>
WORD FindTextZone(Zones zones, Test test) {
    const auto fits = [&](const CZone& zone) { return !IsSkipped(zone) && test(zone.rect); };
    return static_cast<WORD>(std::ranges::find_if(zones, fits) - zones.begin());
}

WORD ZoneUnder(Zones zones, const tagLETTER& letter) {
    return FindTextZone(zones, [&](const RECT& rect) { return Overlaps(rect, Box(letter)); });
}

/// Where zones overlap, a letter stays in the zone of the one before unless an earlier zone holds more of it.
WORD ZoneAfter(Zones zones, WORD previous, const tagLETTER& letter) {
    const WORD first = ZoneUnder(zones, letter);
    const bool stays = previous < zones.size() && first < previous &&
                       SharedArea(zones[previous].rect, Box(letter)) >= SharedArea(zones[first].rect, Box(letter));
    return stays ? previous : first;
}

/// Ends the line and the word wherever the text passes into another logical zone, or leaves the zones for good.
void MarkHardBreaks(LetterRun letters, Zones zones) {
    tagLETTER* previous = nullptr;
    for (tagLETTER& letter : letters) {
        if (letter.zone >= zones.size()) continue;
        if (previous && zones[previous->zone].seq != zones[letter.zone].seq) {
            previous->layout |= kHardBreak;
            StartWordAt(letter);
        }
        previous = &letter;
    }
    if (previous && previous != &letters.back()) previous->layout |= kHardBreak;
}

bool IsUnderscore(const tagLETTER& letter) { return letter.code == '_'_chr; }

/// As in "file_name". The first and the last letter never are.
bool IsInsideWord(LetterRun letters, size_t index) {
    if (index == 0 || index + 1 == letters.size()) return false;
    const auto areJoined = [](const tagLETTER& a, const tagLETTER& b) { return !EndsLine(a) && !HasSpaceBefore(b); };
    const tagLETTER& before = letters[index - 1];
    const tagLETTER& after = letters[index + 1];
    return !IsUnderscore(before) && !IsUnderscore(after) && areJoined(before, letters[index]) &&
           areJoined(letters[index], after);
}

WORD ZoneOfLine(Zones zones, LetterRun line) {
    int64_t sum = 0;
    for (const tagLETTER& letter : line) sum += std::max(BaselineY(letter), 0);
    const int64_t baseline = sum / std::ssize(line);
    const WORD zone = FindTextZone(zones, [&](const RECT& rect) {
        return OverlapX(rect, Box(line.front())) > 0 && rect.top <= baseline && baseline < rect.bottom;
    });
    return zone < zones.size() ? zone : ZoneUnder(zones, line.front());
}

/// How much of a box the zones of one logical zone cover, where they overlap counted once.
int64_t AreaCoveredByGroup(Zones zones, int sequence, const RECT& box) {
    std::vector<RECT> covered;
    for (const CZone& zone : zones) {
        if (zone.seq == sequence && Overlaps(zone.rect, box)) covered.push_back(Intersection(zone.rect, box));
    }
    return CoveredArea(covered);
}

/// The letter's own zone if they meet, or else the first of its logical zone that does. Null when there is none.
const CZone* ZoneMet(Zones zones, const tagLETTER& letter) {
    const CZone& own = zones[letter.zone];
    const auto meets = [&](const CZone& zone) { return zone.seq == own.seq && Overlaps(zone.rect, Box(letter)); };
    if (meets(own)) return &own;
    const auto other = std::ranges::find_if(zones, meets);
    return other != zones.end() ? &*other : nullptr;
}

}  // namespace

void AssignPdfZones(LetterRun letters, const CImage& image) {
    WORD zone = kDroppedZone;
    for (tagLETTER& letter : letters) letter.zone = zone = ZoneAfter(image.Zones(), zone, letter);
    MarkHardBreaks(letters, image.Zones());
}

void DropFieldUnderscores(LetterRun letters, std::span<const RECT> fields, const CImage& image) {
    for (size_t i = letters.size(); i-- > 0;) {
        const auto isUnder = [&](const RECT& field) { return Overlaps(field, Box(letters[i])); };
        if (!IsUnderscore(letters[i]) || IsInsideWord(letters, i) || std::ranges::none_of(fields, isUnder)) continue;
        letters[i].zone = kDroppedZone;
        if (i + 1 < letters.size()) StartWordAt(letters[i + 1]);
    }
    MarkHardBreaks(letters, image.Zones());
}

void AssignLineZones(LetterRun letters, const CImage& image) {
    for (LetterRun line : CutIntoLines(letters)) {
        const WORD zone = ZoneOfLine(image.Zones(), line);
        for (tagLETTER& letter : line) letter.zone = zone;
    }
}

void ClipToZoneGroup(LetterRun letters, const CImage& image) {
    const Zones zones = image.Zones();
    for (tagLETTER& letter : letters) {
        const CZone* zone = letter.zone < zones.size() ? ZoneMet(zones, letter) : nullptr;
        const RECT box = Box(letter);
        if (!zone || Contains(zone->rect, box) || AreaCoveredByGroup(zones, zone->seq, box) == Area(box)) continue;
        SetBox(letter, Intersection(zone->rect, box));
    }
}

}  // namespace tav::pdfmerge

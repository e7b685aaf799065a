/*
 * Fits a new table into a page by cutting the zones it overlaps and handing their displaced
 * letters to it. InsertTableZone works on copies: it groups the zones into logical zones and
 * passes each group to a NewLayout, which either renumbers it or cuts it around a clear band. The
 * table zone comes last, because it takes the letters that the cuts left over. Only when the whole
 * layout is known are the image's zones replaced, and its letters after them, so a refusal before
 * that leaves the page alone and a failed replacement is undone from the copied zones.
 */
#include "tables/zones/table_insertion.h"

#include <tav/zones.h>

#include <climits>
#include <optional>
#include <tav/image.hpp>
#include <tav/table.hpp>
#include <utility>
#include <vector>

#include "platform/rect.h"
#include "tables/letters/zone_order.h"

namespace tav {
namespace {

// A hole in a rectangle leaves up to four pieces. ClearTableBand leaves at least one side of the
// band open, so the piece to the left or to the right is empty.
constexpr size_t kMaxPiecesOfRect = 3;

/// One logical zone, with its letters.
struct ZoneGroup {
    std::span<const CZone> zones;
    int firstIndex;
    std::span<tagLETTER> letters;

    RECT Bounds() const {
        RECT bounds = zones.front().rect;
        for (const CZone& zone : zones) bounds = Union(bounds, zone.rect);
        return bounds;
    }
};

// Only neighbours with equal `seq` are joined: 0, 0, 1 gives the groups 0 to 1 and 2 to 2. The
// letters must already be sorted by zone index, since each group gets one unbroken span of them.
std::vector<ZoneGroup> GroupZones(std::span<const CZone> zones, std::span<tagLETTER> letters) {
    std::vector<ZoneGroup> groups;
    for (int first = 0, last = 0; last < std::ssize(zones); ++last) {
        if (last + 1 < std::ssize(zones) && zones[last + 1].seq == zones[first].seq) continue;
        groups.push_back({zones.subspan(first, last + 1 - first), first, LettersOfZones(letters, first, last)});
        first = last + 1;
    }
    return groups;
}

/// Visits the chosen letters, each with the rest of its text line.
template <class Choice, class Visit>
void VisitLineTails(std::span<const tagLETTER> letters, Choice isChosen, Visit visit) {
    bool inTail = false;
    for (const tagLETTER& letter : letters) {
        inTail = inTail || isChosen(letter);
        if (inTail) visit(letter);
        if (EndsLine(letter) || EndsZone(letter)) inTail = false;
    }
}

/// The table with the white space around it, up to the nearest text. Nothing when text stands on both of its sides.
std::optional<RECT> ClearTableBand(std::span<const tagLETTER> letters, const RECT& table) {
    // INT_MIN and INT_MAX stand for a side without text. For a table from 300 to 500, a letter
    // from 200 to 280 beside it moves the left side to 280; one from 290 to 310 moves it only to
    // 300, so the band never cuts into the table.
    RECT band{INT_MIN, table.top, INT_MAX, table.bottom};
    for (const tagLETTER& letter : letters) {
        if (OverlapY(Box(letter), table) <= 0) continue;
        if (letter.left < table.left) band.left = std::max(band.left, std::min(Right(letter), table.left));
        if (Right(letter) > table.right) band.right = std::min(band.right, std::max<int>(letter.left, table.right));
    }
    if (band.left != INT_MIN && band.right != INT_MAX) return {};

    const auto inColumn = [&](const tagLETTER& letter) {
        return letter.left >= band.left && Right(letter) <= band.right;
    };
    std::optional<int> textAbove, textBelow;
    VisitLineTails(
        letters, [&](const tagLETTER& letter) { return inColumn(letter) && letter.top < table.top; },
        [&](const tagLETTER& letter) { textAbove = std::max(textAbove.value_or(0), Bottom(letter)); });
    VisitLineTails(
        letters, [&](const tagLETTER& letter) { return inColumn(letter) && Bottom(letter) > table.bottom; },
        [&](const tagLETTER& letter) { textBelow = std::min<int>(textBelow.value_or(INT_MAX), letter.top); });
    // Without text above or below, the band ends at the table's own edge. With the table's top at
    // 400, a line above that ends at 360 gives 360, and one that ends at 420 still gives 400.
    band.top = std::min(table.top, textAbove.value_or(table.top));
    band.bottom = std::max(table.bottom, textBelow.value_or(table.bottom));
    return band;
}

std::vector<RECT> CutRectAroundTable(const RECT& rect, const RECT& band) {
    if (!Overlaps(rect, band)) return {rect};
    const RECT cut = Intersection(rect, band);
    // The order is above, left, right, below. A rectangle of 0, 0, 1000, 800 and a band open to
    // the left, up to 600 and from 300 to 500 in height, give 0, 0, 1000, 300, then 600, 300,
    // 1000, 500, then 0, 500, 1000, 800; the left piece has no width and goes.
    std::vector<RECT> pieces{{rect.left, rect.top, rect.right, cut.top},
                             {rect.left, cut.top, cut.left, cut.bottom},
                             {cut.right, cut.top, rect.right, cut.bottom},
                             {rect.left, cut.bottom, rect.right, rect.bottom}};
    std::erase_if(pieces, [](const RECT& piece) { return IsEmpty(piece); });
    return pieces;
}

struct Piece {
    RECT rect;
    std::vector<tagLETTER> letters{};
};

/// Letters that lie in no piece are appended to `rest`.
void AssignLettersToPieces(std::span<const tagLETTER> letters, std::vector<Piece>& pieces,
                           std::vector<tagLETTER>& rest) {
    std::vector<tagLETTER>* previous = nullptr;
    for (const tagLETTER& letter : letters) {
        const POINT center = CenterOf(letter);
        const auto piece = std::ranges::find_if(pieces, [&](const Piece& other) {
            // A center on the left or top edge does not count, so one on a shared border cannot
            // fall to the lower or right piece.
            return Contains(other.rect, center) && center.x > other.rect.left && center.y > other.rect.top;
        });
        std::vector<tagLETTER>& target = piece != pieces.end() ? piece->letters : rest;
        // When the text passes from one target to another, its line is cut there, so the last
        // letter put in the former target must end a line. That target is never empty, as
        // `previous` is set only after a letter is added.
        if (previous && previous != &target) SetBits(previous->back().layout, TAV_LETTER_LINE_END, true);
        target.push_back(letter);
        previous = &target;
    }
}

/// Pieces shrink to their letters, except where they border on each other. Those without letters go.
void FitPiecesToLetters(std::vector<Piece>& pieces, const RECT& page) {
    for (size_t i = 0; i < pieces.size(); ++i) {
        Piece& piece = pieces[i];
        if (piece.letters.empty()) continue;
        RECT fitted = Box(piece.letters.front());
        for (const tagLETTER& letter : piece.letters) fitted = Union(fitted, Box(letter));
        // An edge towards a neighbour that has letters keeps its place, so that AddCut can still
        // see the two pieces touch. Empty pieces are erased only after the loop, because this test
        // needs them in their places.
        if (i > 0 && !pieces[i - 1].letters.empty()) fitted.top = piece.rect.top;
        if (i + 1 < pieces.size() && !pieces[i + 1].letters.empty()) fitted.bottom = piece.rect.bottom;
        piece.rect = Intersection(fitted, page);
    }
    std::erase_if(pieces, [](const Piece& piece) { return piece.letters.empty(); });
}

/// The zones and letters that the page is to have. The image is not touched until all are known.
class NewLayout {
public:
    NewLayout(const CZone& table, const RECT& page) : table_(table), page_(page) {}

    bool Add(const ZoneGroup& group) {
        // Tested on the bounds of the whole group, so a table in a gap between its zones leads to
        // AddCut as well.
        if (Overlaps(group.Bounds(), table_.rect)) return AddCut(group);
        // Taken before the zones are appended. If the group began at index 2 and the layout
        // already has 4 zones, the shift is 2 and a letter of zone 3 moves to zone 5.
        const int shift = static_cast<int>(zones.size()) - group.firstIndex;
        for (tagLETTER letter : group.letters) {
            letter.zone = static_cast<WORD>(letter.zone + shift);
            letters.push_back(letter);
        }
        for (const CZone& zone : group.zones) Append(zone, &zone == &group.zones.front(), {});
        return true;
    }

    void AddTableZone() { Append(table_, true, tableLetters_); }

    std::vector<CZone> zones;
    std::vector<tagLETTER> letters;

private:
    void Append(CZone zone, bool startsLogicalZone, std::span<const tagLETTER> zoneLetters) {
        // The first zone gets 0. After a zone numbered 3, a zone that starts a logical zone gets
        // 4, and one that continues it gets 3.
        zone.seq = zones.empty() ? 0 : zones.back().seq + startsLogicalZone;
        for (tagLETTER letter : zoneLetters) {
            letter.zone = static_cast<WORD>(zones.size());
            letters.push_back(letter);
        }
        zones.push_back(std::move(zone));
    }

    // Only the first cut group lends its settings. Just the two base parts are assigned, so what
    // CZone itself adds stays that of the found table; the rectangle and type are put back
    // afterwards.
    void LendSettings(const CZone& lender) {
        if (std::exchange(hasSettings_, true)) return;
        const RECT rect = table_.rect;
        static_cast<tagZONE&>(table_) = lender;
        static_cast<ZoneAttributes&>(table_) = lender;
        table_.rect = rect;
        table_.type = ZONE_TYPE_TABLE;
    }

    // False gives up the whole insertion, which is harmless here because the image has not been
    // changed yet.
    bool AddCut(const ZoneGroup& group) {
        const CZone& settings = group.zones.front();
        if (settings.flags & ZONE_FLAG_KEEP_TABLE) return false;
        LendSettings(settings);
        const std::optional<RECT> band = ClearTableBand(group.letters, table_.rect);
        if (!band) return false;

        std::vector<Piece> pieces;
        for (const CZone& zone : group.zones) {
            const std::vector<RECT> rects = CutRectAroundTable(zone.rect, *band);
            if (rects.size() > kMaxPiecesOfRect) return false;
            for (const RECT& rect : rects) pieces.push_back({rect});
        }
        AssignLettersToPieces(group.letters, pieces, tableLetters_);
        FitPiecesToLetters(pieces, page_);
        for (size_t i = 0; i < pieces.size(); ++i) {
            // Pieces that still touch after fitting stay one logical zone; a gap between them
            // starts a new one.
            const bool continues = i > 0 && pieces[i].rect.top == pieces[i - 1].rect.bottom;
            Append(WithRect(settings, pieces[i].rect), !continues, pieces[i].letters);
        }
        return true;
    }

    static CZone WithRect(CZone zone, const RECT& rect) {
        // The offset is taken from the old rectangle, so this comes before the assignment. A zone
        // at 100, 100 cut to begin at 100, 300 gives an offset of 0, 200.
        if (zone.Table()) zone.Table()->Resize({rect.left - zone.rect.left, rect.top - zone.rect.top}, SizeOf(rect));
        zone.rect = rect;
        return zone;
    }

    CZone table_;
    RECT page_;
    bool hasSettings_ = false;
    std::vector<tagLETTER> tableLetters_;
};

/// Each zone is added as plain text, since adding a table would search for its grid anew, and then made whole.
bool ReplaceZones(CImage& image, std::span<CZone> zones) {
    TavDeleteAllZone(image.Handle());
    for (CZone& zone : zones) {
        tagZONE plain = zone;
        plain.type = ZONE_TYPE_TEXT;
        if (TavAddZone(image.Handle(), &plain, /*likeLast=*/0) != TAV_OK) return false;
        // The zones are moved from, so after a failure `zones` is partly used up and the caller
        // must restore from its own copy.
        image.Zones().back() = std::move(zone);
    }
    return true;
}

/// Without the checks of the interface, which the zones need not have passed.
void RestoreZones(CImage& image, std::span<CZone> zones) {
    image.FreeZoneBuffer();
    for (CZone& zone : zones) {
        if (image.InsertZone(image.ZoneCount(), &zone)) image.Zones().back() = std::move(zone);
    }
}

}  // namespace

bool InsertTableZone(CImage& image, const CZone& table) {
    std::vector<CZone> oldZones(image.Zones().begin(), image.Zones().end());
    std::vector<tagLETTER> letters(image.Letters().begin(), image.Letters().end());
    SortLettersByZoneIndex(letters);

    NewLayout layout(table, image.Bounds());
    for (const ZoneGroup& group : GroupZones(oldZones, letters)) {
        if (!layout.Add(group)) return false;
    }
    layout.AddTableZone();
    // Letters that belong to no zone stay that way.
    for (tagLETTER letter : LettersOfZones(letters, image.ZoneCount(), INT_MAX)) {
        // The layout may have more zones than the page had. With 3 zones before and 5 now, a
        // letter marked 3 would fall into a zone, so it becomes 5; higher marks stay.
        letter.zone = std::max(letter.zone, static_cast<WORD>(layout.zones.size()));
        layout.letters.push_back(letter);
    }

    if (!ReplaceZones(image, layout.zones)) {
        RestoreZones(image, oldZones);
        return false;
    }
    // Each letter was placed exactly once, in a zone, in the table or in none, so the count is
    // unchanged and the copy fits.
    std::ranges::copy(layout.letters, image.Letters().begin());
    return true;
}

void RenumberZoneSequences(CImage& image) {
    std::optional<int> previous;
    int number = -1;
    for (CZone& zone : image.Zones()) {
        // `previous` holds the old number, since `seq` is overwritten at once. 2, 2, 5, 7 becomes
        // 0, 0, 1, 2; the empty start makes the first zone count as a change.
        number += std::exchange(previous, zone.seq) != zone.seq;
        zone.seq = number;
    }
}

}  // namespace tav

/*
 * Holds the glyphs of an area by bottom edge and gathers those level with a seed. A caller takes a
 * seed from NextSeed() and passes it to CollectLine(), which returns candidates without assigning
 * them. Both move their cursor past glyphs that no longer qualify, so a glyph freed later is found
 * as a seed again only after Reconsider() or Restart().
 */
#include "layout/segments/glyphs.h"

#include <algorithm>

#include "platform/rect.h"
#include "platform/stop.h"

namespace tav {
namespace {

constexpr int kLargestSpeck = 4;
/// How far above a line a glyph may begin and still matter to the lines below it.
constexpr int kReachInPoints = 24;
constexpr int kPointsPerInch = 72;

}  // namespace

bool IsSpeck(const RECT& box) { return Width(box) <= kLargestSpeck && Height(box) <= kLargestSpeck; }

RECT BoxAround(const Chain& chain) {
    RECT box = chain.front()->box;
    for (const SEGMCOMP* glyph : chain) box = Union(box, glyph->box);
    return box;
}

void SortByLeft(Chain& chain) {
    std::ranges::stable_sort(chain, {}, [](const SEGMCOMP* glyph) { return glyph->box.left; });
}

GlyphTable::GlyphTable(const std::vector<RECT>& boxes, SIZE page, SIZE dpi)
    : dpi_(dpi), innerPage_(Inflated(RectOf(page), -(dpi.cx / 10), -(dpi.cy / 10))) {
    // The width goes with the vertical resolution here, and the height with the horizontal one.
    const SIZE small = {dpi.cy / 4, dpi.cx / 2};
    // Chains point into this vector, so it must not grow or be reordered once a chain exists.
    glyphs_.reserve(boxes.size());
    for (const RECT& box : boxes)
        glyphs_.push_back({box, IsSmallOrClearOfEdge(box, small) ? SEGMCOMP::State::Free : SEGMCOMP::State::SetAside});
}

bool GlyphTable::IsSmallOrClearOfEdge(const RECT& box, SIZE small) const {
    return (Width(box) <= small.cx && Height(box) <= small.cy) || Contains(innerPage_, box);
}

void GlyphTable::Restart() {
    for (SEGMCOMP& glyph : glyphs_) glyph.state = SEGMCOMP::State::Free;
    seedCursor_ = lineCursor_ = 0;
}

// At 300 dpi a seed is 12 to 300 pixels high, and its longer side is at most three times the
// shorter.
bool GlyphTable::CanSeed(const SEGMCOMP& glyph) const {
    const int width = Width(glyph.box), height = Height(glyph.box);
    const bool isCompact = std::max(width, height) <= 3 * std::min(width, height);
    return glyph.IsFree() && height >= dpi_.cy / 25 && height <= dpi_.cy && isCompact &&
           IsSmallOrClearOfEdge(glyph.box, {dpi_.cx / 2, dpi_.cy / 4});
}

// The cursor stays on the glyph returned, so the same one comes back until its state changes.
SEGMCOMP* GlyphTable::NextSeed() {
    ThrowIfStopped();
    while (seedCursor_ < glyphs_.size() && !CanSeed(glyphs_[seedCursor_])) ++seedCursor_;
    return seedCursor_ < glyphs_.size() ? &glyphs_[seedCursor_] : nullptr;
}

void GlyphTable::Reconsider(const SEGMCOMP& glyph) {
    // The index comes from the address, so the glyph must be an element of this table.
    seedCursor_ = std::min<std::size_t>(seedCursor_, &glyph - glyphs_.data());
}

Chain GlyphTable::CollectLine(SEGMCOMP& seed) {
    const RECT& origin = seed.box;
    const int height = Height(origin), middle = CenterY(origin);
    const RECT band = Inflated(origin, 0, height);
    // A seed in rows 100 to 120 gives a band from 80 to 140 and a wide band from 75 to 145.
    const RECT wideBand = Inflated(band, 0, height / 4);
    const int highestTop = band.top - dpi_.cy * kReachInPoints / kPointsPerInch;
    const auto isSpent = [&](const SEGMCOMP& glyph) { return glyph.IsAssigned() || glyph.box.top < highestTop; };
    const auto liesWithin = [](const RECT& box, const RECT& rows) {
        return box.top > rows.top && box.bottom < rows.bottom;
    };

    while (lineCursor_ < glyphs_.size() && isSpent(glyphs_[lineCursor_])) ++lineCursor_;

    Chain line = {&seed};
    Chain straddlers;  // a little too tall, like brackets: they count only between other glyphs
    for (SEGMCOMP& glyph : Ahead()) {
        if (isSpent(glyph) || &glyph == &seed) continue;
        const RECT& box = glyph.box;
        // Bottoms only increase from here on, so nothing further can fit.
        if (box.bottom > wideBand.bottom) break;
        // Left out are glyphs that share no row with the seed, those under an eighth of its
        // height, and long flat strokes.
        if (OverlapY(box, origin) <= 0 || 8 * Height(box) < height || Width(box) > 8 * Height(box)) continue;
        if (liesWithin(box, band))
            line.push_back(&glyph);
        else if (liesWithin(box, wideBand) && box.top < middle && box.bottom > middle)
            straddlers.push_back(&glyph);
    }

    // Measured before any straddler joins, so that one straddler cannot vouch for another.
    const RECT extent = BoxAround(line);
    for (SEGMCOMP* glyph : straddlers)
        if (glyph->box.left > extent.left && glyph->box.right < extent.right) line.push_back(glyph);
    return line;
}

}  // namespace tav

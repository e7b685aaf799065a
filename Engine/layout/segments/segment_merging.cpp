/*
 * Applies a fixed series of merging rules to the segments, with each live segment in turn as the
 * one that takes or joins others. Most rules scan backwards from it and stop at the first segment
 * that ends too high, so the table has to be ordered by bottom. Entries that have been merged away
 * are recognised by their `alive` flag and passed over. Later rules see the larger boxes that
 * earlier ones made, so the order of the rules matters.
 */
#include "layout/segments/segment_merging.h"

#include "platform/rect.h"
#include "platform/stop.h"

namespace tav {
namespace {

constexpr int kMostEnclosedSegments = 7;
constexpr int kMostEnclosedGlyphs = 8;
constexpr int kMostGlyphsInAccent = 3;

/// A segment that encloses much is a frame or a picture, and takes nothing.
void MergeEnclosed(GroupTable& segments, int host) {
    const RECT box = segments[host].box;
    std::vector<int> enclosed;
    int glyphCount = 0;
    for (int i = host - 1; i >= 0 && segments[i].box.bottom > box.top; --i) {
        if (!segments[i].alive || !Contains(box, segments[i].box)) continue;
        enclosed.push_back(i);
        glyphCount += segments[i].Count();
        // Nothing has been merged yet at this point, so a host over the limit is left untouched.
        // Three segments of three glyphs, nine in all, are already too many.
        if (std::ssize(enclosed) > kMostEnclosedSegments || glyphCount > kMostEnclosedGlyphs) return;
    }
    for (const int i : enclosed) segments.Merge(host, i);
}

void MergeTrailingFragments(GroupTable& segments, int host) {
    const RECT box = segments[host].box;
    const int height = Height(box);
    // Computed once from the original box, so that a row of fragments cannot pull the word further
    // and further right. A word of height 40 that ends at 200 looks as far as 240.
    const RECT after = {box.right, box.top - height / 4, box.right + height, box.bottom + height / 4};
    for (int i = host - 1; i >= 0 && segments[i].box.bottom > segments[host].box.top; --i)
        if (segments[i].alive && Contains(after, segments[i].box) && segments.HaveRoomToMerge(host, i))
            segments.Merge(host, i);
}

/// How high an accent on a word of this height may be, and how far above it.
int AccentRoom(int height, int yResolution) {
    // The share falls as the type grows: at 300 dpi, a height of 40 gives 20, 90 gives 30, 210
    // gives 60, and 360 gives 60 again.
    if (height < yResolution / 6) return height / 2;
    if (height < yResolution / 2) return height / 3;
    return height < yResolution ? height * 2 / 7 : height / 6;
}

/// Whether the band above a word holds nothing but a few small segments, and so is no line of text.
bool HoldsOnlyAccents(const GroupTable& segments, const RECT& band, int host, int accent, int mostGlyphs) {
    int glyphCount = segments[accent].Count();
    if (glyphCount > kMostGlyphsInAccent) return false;
    for (const int i : segments.Overlapping(band, INT_MAX, host)) {
        // Its glyphs are in the count already.
        if (i == accent) continue;
        if (segments[i].Count() > kMostGlyphsInAccent) return false;
        glyphCount += segments[i].Count();
    }
    return glyphCount <= mostGlyphs;
}

void MergeAccents(GroupTable& segments, int host, int yResolution) {
    const RECT word = segments[host].box;
    const int room = AccentRoom(Height(word), yResolution);
    // A word of two glyphs thus allows four in the band, and a mark of three beside one of two is
    // refused.
    const int mostGlyphs = 2 * segments[host].Count();
    for (int i = host - 1; i >= 0 && segments[i].box.bottom >= word.top - room; --i) {
        const RECT& box = segments[i].box;
        const bool sitsOnTop =
            box.top >= word.top - room && box.top <= word.top && box.left >= word.left && box.right <= word.right;
        if (!segments[i].alive || !sitsOnTop || Height(box) > room || Width(box) > Height(word)) continue;
        const RECT band = {word.left, box.top, word.right, word.top};
        // When the accent's entry is the one that survives, the host is gone and the scan must
        // end; otherwise it goes on to further accents.
        if (HoldsOnlyAccents(segments, band, host, i, mostGlyphs) && segments.Merge(i, host) == i) return;
    }
}

void MergeLoneGlyph(GroupTable& segments, int lone) {
    if (segments[lone].Count() != 1) return;
    std::vector<int> others = segments.Overlapping(segments[lone].box, 3);
    std::erase(others, lone);
    // With two or more neighbours the owner would be a guess, so the glyph stays alone.
    if (others.size() == 1 && segments.HaveRoomToMerge(lone, others.front())) segments.Merge(lone, others.front());
}

}  // namespace

void MergeSegments(GroupTable& segments, GlyphTable& glyphs) {
    const auto forEachSegment = [&](auto rule, auto... arguments) {
        for (int i = 0; i < segments.Count(); ++i) {
            ThrowIfStopped();
            // Tested at each visit, because an earlier visit may have merged this segment away.
            if (segments[i].alive) rule(segments, i, arguments...);
        }
    };
    forEachSegment(MergeEnclosed);
    forEachSegment(MergeTrailingFragments);
    AdoptOverlappingStrays(segments, glyphs);
    forEachSegment(MergeAccents, glyphs.Dpi().cy);
    forEachSegment(MergeLoneGlyph);
    // Boxes have grown since the first run and may now enclose pieces that they did not before.
    forEachSegment(MergeEnclosed);
}

}  // namespace tav

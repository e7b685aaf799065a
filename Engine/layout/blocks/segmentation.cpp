/*
 * Words are found for each text region, turned into boxes that carry the region's index, grouped
 * into lines and measured. SegmentRegions takes the words from the page and
 * SegmentRegionsFromWords from the caller; both then go through FillRegions, which replaces the
 * boxes and lines of the whole page. SegmentLastRegion instead appends the boxes and lines of one
 * new region, so that existing indices stay valid. BuildLines can also be called alone after the
 * owners of boxes have changed, provided the boxes are in order of owner.
 */
#include "layout/blocks/segmentation.h"

#include <algorithm>

#include "layout/blocks/line_grouping.h"
#include "layout/blocks/line_statistics.h"
#include "layout/blocks/word_segments.h"
#include "platform/stop.h"

namespace tav {
namespace {

constexpr int kHighestTextTexture = 5;
constexpr int kHighestSmallGraphicsTexture = 10;

/// The words of each region, by its index.
using RegionWords = std::vector<WordSegments>;

/// Visits the live words that overlap `rect`. They come roughly from the top, so the first one below it ends the walk.
template <class Visit>
void ForEachWordOn(const RECT& rect, WordSegments& segments, Visit visit) {
    for (WordSegment& word : segments.words) {
        if (rect.bottom < word.rect.top) break;
        if (word.live && Overlaps(word.rect, rect)) visit(word);
    }
}

void AppendBoxes(CDecomp& decomp, const WordSegments& segments, int owner) {
    for (const WordSegment& word : segments.words) {
        if (word.live) decomp.boxes.push_back({.rect = word.rect, .aux = word.bodyHeight, .owner = owner});
    }
}

void RemoveWordlessText(CDecomp& decomp, RegionWords& words) {
    int kept = 0;
    for (int i = 0; i < decomp.regionCount; ++i) {
        if (decomp.IsTextRegion(i) && words[i].words.empty()) continue;
        decomp.regions[kept] = decomp.regions[i];
        // The words move along with their region, so that both keep the same index.
        std::swap(words[kept++], words[i]);
    }
    decomp.regionCount = kept;
}

/// Cuts a word that reaches sideways into `obstacle` back to the obstacle's edge. One that crosses it stays whole.
void ClipWord(WordSegment& word, const RECT& obstacle) {
    // Clipping takes place only where the obstacle reaches beyond the word both above and below.
    if (obstacle.top >= word.rect.top || word.rect.bottom >= obstacle.bottom) return;
    // For an obstacle from 100 to 300, a word from 250 to 400 becomes 300 to 400. A word from 150
    // to 200 lies inside and gets left 300 and right 100, which marks it as dead below. A word
    // from 50 to 400 meets neither condition.
    if (obstacle.left < word.rect.left) word.rect.left = obstacle.right;
    if (word.rect.right < obstacle.right) word.rect.right = obstacle.left;
    word.live = word.rect.left < word.rect.right;
}

/// What lies on a picture or on boxed material does not belong to the region around it.
void ClipWordsAtObstacles(const CDecomp& decomp, RegionWords& words) {
    for (int i = 0; i < decomp.regionCount; ++i) {
        const DECOMPREGION& obstacle = decomp.regions[i];
        if (obstacle.type != RegionType::LargeGraphics && !obstacle.boxed) continue;
        for (int k = 0; k < decomp.regionCount; ++k) {
            const DECOMPREGION& other = decomp.regions[k];
            if (k == i || !other.IsPresent() || !Overlaps(other.rect, obstacle.rect)) continue;
            ForEachWordOn(obstacle.rect, words[k], [&](WordSegment& word) { ClipWord(word, obstacle.rect); });
        }
    }
}

void CollectBoxes(CDecomp& decomp, RegionWords& words) {
    // Regions have to be removed first, because the owner written into each box is the final
    // index. Appending region by region also gives the order of owners that BuildLines needs.
    RemoveWordlessText(decomp, words);
    ClipWordsAtObstacles(decomp, words);
    decomp.boxes.clear();
    for (int i = 0; i < decomp.regionCount; ++i) AppendBoxes(decomp, words[i], i);
}

/// Gives a trimmed box its full height back, unless its line would then run into another one.
void RestoreTrimmedLines(CDecomp& decomp, const DECOMPREGION& region) {
    const auto lines = decomp.LinesOf(region);
    for (DECOMPLINE& line : lines) {
        const auto boxes = decomp.BoxesOf(line);
        if ((boxes.front().flags & kBoxDropCapital) && Width(line.rect) > decomp.dpi.cx) line.flags |= kLineDropCapital;

        const auto trimmed = std::ranges::find_if(boxes, [](const DECOMPBOX& box) { return box.flags & kBoxTrimmed; });
        if (trimmed == boxes.end()) continue;
        // In a trimmed box `aux` is the bottom edge before the cut, so this is the line at its
        // full depth.
        const RECT full{line.rect.left, line.rect.top, line.rect.right, trimmed->aux};
        const auto isInTheWay = [&](const DECOMPLINE& other) { return &other != &line && Overlaps(other.rect, full); };
        if (std::ranges::any_of(lines, isInTheWay)) {
            line.flags |= kLineTrimmed;
        } else {
            line.rect.bottom = trimmed->rect.bottom = full.bottom;
        }
    }
}

/// Appends the lines of a region whose boxes lie from `firstBox` up to `endBox`.
void GroupAndEmitRegionLines(CDecomp& decomp, DECOMPREGION& region, int firstBox, int endBox) {
    ThrowIfStopped();
    const auto boxes = std::span(decomp.boxes).subspan(firstBox, endBox - firstBox);
    // This is set even if there are no boxes; the region then gets a line count of 0 and an empty
    // range.
    region.firstLine = std::ssize(decomp.lines);
    // The grouping sorts only this slice of the boxes, so the places of the boxes of other regions
    // do not change.
    GroupRegionLines(decomp.dpi, region, boxes);
    EmitLines(boxes, firstBox, decomp.lines);
}

void FinishRegionLines(CDecomp& decomp, DECOMPREGION& region) {
    // Restoring comes first, since the measuring uses the rectangles of the lines.
    RestoreTrimmedLines(decomp, region);
    MeasureRegionLines(decomp, region);
}

/// A strike-through or the bar of a letter, as opposed to a rule that underlines the whole word.
bool IsHorizontalStrokeOf(const RECT& word, const DECOMPRULE& rule, SIZE dpi) {
    const SIZE slack{dpi.cx / 50, dpi.cy / 50};
    const bool inRows = rule.y >= word.top - slack.cy && rule.y <= word.bottom + slack.cy;
    const bool inColumns = rule.x >= word.left - dpi.cx / 10 && rule.x2 <= word.right + dpi.cx / 10;
    const bool underlines =
        rule.y > word.bottom - slack.cy && rule.x < word.left + slack.cx && rule.x2 > word.right - slack.cx;
    return inRows && inColumns && !underlines;
}

bool IsVerticalStrokeOf(const RECT& word, const DECOMPRULE& rule, SIZE dpi) {
    // The tolerance is wider at the top than at the bottom: at 300 dpi a stroke may rise up to 30
    // above the word but reach only 6 below it.
    const bool inColumns = rule.x >= word.left - dpi.cx / 50 && rule.x <= word.right + dpi.cx / 50;
    return inColumns && rule.y >= word.top - dpi.cy / 10 && rule.y2 <= word.bottom + dpi.cy / 50;
}

/// The last line of a region is spared: a rule there may well close the region.
void DropRuleLinesInText(CDecomp& decomp) {
    std::vector<RECT> words;
    for (const DECOMPREGION& region : decomp.Regions()) {
        const auto lines = decomp.LinesOf(region);
        // The condition stops one short of the end, so a region with a single line adds no words
        // at all.
        for (int i = 0; i + 1 < std::ssize(lines); ++i) {
            for (const DECOMPBOX& box : decomp.BoxesOf(lines[i])) words.push_back(box.rect);
        }
    }
    const auto dropStrokes = [&](std::vector<DECOMPRULE>& rules, auto isStrokeOf) {
        for (DECOMPRULE& rule : rules) rule.flags &= ~kRuleMarked;
        std::erase_if(rules, [&](const DECOMPRULE& rule) {
            return std::ranges::any_of(words, [&](const RECT& word) { return isStrokeOf(word, rule, decomp.dpi); });
        });
    };
    dropStrokes(decomp.horizontalRules, IsHorizontalStrokeOf);
    dropStrokes(decomp.verticalRules, IsVerticalStrokeOf);
}

void ClearContent(CDecomp& decomp) {
    for (DECOMPREGION& region : decomp.Regions()) {
        // Later steps only add region flags, so old ones would otherwise survive a new
        // segmentation.
        region.lineCount = 0;
        region.flags = 0;
    }
}

void FillRegions(CDecomp& decomp, RegionWords& words) {
    CollectBoxes(decomp, words);
    // The lines have to exist before rules are dropped, because the words to test against are read
    // from them. Underlines and ruled sides are thereby marked while the list of rules is still
    // whole.
    BuildLines(decomp);
    DropRuleLinesInText(decomp);
}

}  // namespace

tagTAVERR SegmentRegions(CDecomp& decomp, bool assumeTable) {
    ClearContent(decomp);
    RegionWords words(decomp.regionCount);
    for (int i = 0; i < decomp.regionCount; ++i) {
        DECOMPREGION& region = decomp.regions[i];
        if (!region.IsTextRegion()) continue;
        // An error ends the work at once, before the page's boxes and lines are replaced; regions
        // handled earlier may already have a new type.
        if (const tagTAVERR result = FindWordSegments(*decomp.page, region.rect, !assumeTable, words[i])) return result;
        const int texture = words[i].texture;
        // A texture up to 5 leaves the region as text, 6 to 10 makes it Graphics, and 11 or more
        // LargeGraphics, which then also clips the words of regions that overlap it.
        if (texture > kHighestTextTexture) {
            region.type = texture > kHighestSmallGraphicsTexture ? RegionType::LargeGraphics : RegionType::Graphics;
        } else if (words[i].fixedPitch) {
            region.flags |= kRegionFixedPitch;
        }
    }
    FillRegions(decomp, words);
    return TAV_OK;
}

void SegmentRegionsFromWords(CDecomp& decomp, std::span<const RECT> clientWords) {
    ClearContent(decomp);
    RegionWords words(decomp.regionCount);
    for (int i = 0; i < decomp.regionCount; ++i) {
        // Regions that are not text keep an empty list and so get no boxes.
        if (decomp.IsTextRegion(i)) words[i] = CollectWordBoxes(decomp.regions[i].rect, decomp.dpi, clientWords);
    }
    FillRegions(decomp, words);
}

// Needs at least one region, and boxes and lines of the others that are already in place.
tagTAVERR SegmentLastRegion(CDecomp& decomp) {
    const int index = decomp.regionCount - 1;
    DECOMPREGION& region = decomp.regions[index];
    region.flags = 0;
    // An empty range is set up first, so that the region is consistent if the search fails or
    // finds no words.
    region.firstLine = std::ssize(decomp.lines);
    region.lineCount = 0;

    WordSegments segments;
    if (const tagTAVERR result = FindWordSegments(*decomp.page, region.rect, false, segments)) return result;
    if (segments.fixedPitch) region.flags |= kRegionFixedPitch;
    for (const DECOMPREGION& picture : decomp.Regions().first(index)) {
        if (picture.type != RegionType::LargeGraphics || !Overlaps(picture.rect, region.rect)) continue;
        // Here a word that overlaps a picture is dropped whole, not clipped as in ClipWord.
        ForEachWordOn(picture.rect, segments, [](WordSegment& word) { word.live = false; });
    }

    const int firstBox = std::ssize(decomp.boxes);
    AppendBoxes(decomp, segments, index);
    // Without words the region is not measured either, and the grid work is not rebuilt.
    if (std::ssize(decomp.boxes) == firstBox) return TAV_OK;
    GroupAndEmitRegionLines(decomp, region, firstBox, std::ssize(decomp.boxes));
    FinishRegionLines(decomp, region);
    if (decomp.rebuildGridWork) decomp.rebuildGridWork();
    return TAV_OK;
}

void BuildLines(CDecomp& decomp) {
    for (DECOMPBOX& box : decomp.boxes) {
        // The full height has to come back before the flags are cleared, since only kBoxTrimmed
        // tells that `aux` holds a bottom edge.
        if (box.flags & kBoxTrimmed) box.rect.bottom = box.aux;
        box.flags = 0;
    }
    decomp.lines.clear();
    const int boxCount = std::ssize(decomp.boxes);
    // One index runs through all the boxes, which works only if they are in order of owner. Boxes
    // whose owner lies beyond the last region are left out of the lines.
    int next = 0;
    for (int i = 0; i < decomp.regionCount; ++i) {
        while (next < boxCount && decomp.boxes[next].owner < i) ++next;
        const int first = next;
        while (next < boxCount && decomp.boxes[next].owner == i) ++next;
        GroupAndEmitRegionLines(decomp, decomp.regions[i], first, next);
    }
    // A page without a line is left as it stands: its regions are not measured, nor their sides marked as ruled.
    if (decomp.lines.empty()) return;
    for (int i = 0; i < decomp.regionCount; ++i) FinishRegionLines(decomp, decomp.regions[i]);
}

}  // namespace tav

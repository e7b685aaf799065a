// Pieces of text lines, and their arrangement into whole lines. Recognition may deliver the pieces of one line of a
// table far apart from each other, so they are matched up by their baselines.
#pragma once

#include <tav/letter.h>

#include <span>
#include <vector>

namespace tav {

/// Consecutive letters that lie in one text line and one cell.
struct LetterGroup {
    int first;
    int count;
    int cell;
    int left;
    int right;
    int size;           ///< of the type, in pixels
    int firstBaseline;  ///< at the left end
    int lastBaseline;   ///< at the right end

    int Last() const { return first + count - 1; }
    int MeanBaseline() const { return (firstBaseline + lastBaseline) / 2; }
    int Top() const { return MeanBaseline() - size; }
};

/// The pixels that a letter's point size stands for.
constexpr int SizeInPixels(const tagLETTER& letter, int dpi) { return letter.pointSize * dpi / 100; }

/// Whether baselines are estimated from the letters' boxes or taken from their records.
enum class Baselines { Estimated, Recorded };

LetterGroup MeasureGroup(std::span<const tagLETTER> letters, int first, int count, int cell, int dpi,
                         Baselines baselines = Baselines::Estimated);

/// Orders the groups by cell, line and place in the line, and marks the letters that end lines and cells.
void ArrangeGroupsInLines(std::vector<LetterGroup>& groups, std::span<tagLETTER> letters);

}  // namespace tav

/*
 * Groups the black runs of an image into connected blobs and sifts out those that cannot be
 * letters. FindBlobs does the grouping, and the removers work on its result, with the median blob
 * height from TypicalHeight as their measure. A blob that may contain rules is redrawn, its long
 * runs are wiped out, and FindBlobs splits up what remains. The code relies on runs that come row
 * by row and from left to right.
 */
#include "reader/blobs.h"

#include <numeric>

namespace tav::engine {
namespace {

// Lengths in typical letter heights. The longest dash and the tallest bracket stay below them.
constexpr int kShortestRuleAcross = 5;
constexpr int kShortestRuleDown = 3;
constexpr int kTallestInitial = 10;
/// A picture that fills this much of its box has no print in it.
constexpr double kDarkPictureShare = 0.3;
/// A rule is at least this many times as long as it is thick; the stem of a large letter is not.
constexpr int kRuleSlenderness = 16;
/// How many pixels of a rule's ragged edge go with it.
constexpr int kRuleFringe = 2;

// Disjoint sets of run numbers. Join hangs the higher root under the lower one, so a root is the
// lowest number of its group, which FindBlobs depends on.
class Groups {
public:
    explicit Groups(std::size_t count) : parent_(count) { std::iota(parent_.begin(), parent_.end(), 0); }

    /// The lowest member of the group.
    std::size_t First(std::size_t member) {
        while (parent_[member] != member) member = parent_[member] = parent_[parent_[member]];
        return member;
    }
    void Join(std::size_t a, std::size_t b) {
        a = First(a);
        b = First(b);
        parent_[std::max(a, b)] = std::min(a, b);
    }

private:
    std::vector<std::size_t> parent_;
};

Ink Draw(const Blob& blob) {
    Ink ink(blob.box);
    for (const Run& run : blob.runs) ink.Fill(run.Bounds(), true);
    return ink;
}

/// The vertical runs of at least that length.
std::vector<Box> LongColumns(const Ink& ink, int length) {
    const Box& area = ink.Area();
    std::vector<Box> columns;
    std::vector<int> lengths(area.Width());
    // One row past the bottom is visited with a null row, which closes the columns that reach the
    // lower edge.
    for (int y = area.top; y <= area.bottom; ++y) {
        const BYTE* const row = y < area.bottom ? ink.At(area.left, y) : nullptr;
        for (int i = 0; i < area.Width(); ++i) {
            if (row && row[i]) {
                ++lengths[i];
                continue;
            }
            if (lengths[i] >= length) columns.emplace_back(area.left + i, y - lengths[i], area.left + i + 1, y);
            lengths[i] = 0;
        }
    }
    return columns;
}

/// Long, and drawn with a thin pen for its size.
bool MayHoldRules(const Blob& blob, int letterHeight) {
    const bool isLong =
        blob.box.Width() >= kShortestRuleAcross * letterHeight || blob.box.Height() >= kShortestRuleDown * letterHeight;
    if (!isLong) return false;
    const int extent = std::max(blob.box.Width(), blob.box.Height());
    // A solid bar 600 wide and 3 high has 1800 pixels in 3 runs: 1800 / 600 gives a thickness of
    // 3, and 600 passes 16 * 3. A stem 20 wide and 90 high gives 20, and 90 fails 320.
    const double thickness = blob.pixels / std::max<double>(blob.box.Width(), blob.runs.size());
    return extent >= kRuleSlenderness * thickness;
}

/// Catches the rules that slant too much to have long runs.
bool IsBareRule(const Blob& blob, int letterHeight) {
    const auto [thin, extent] = std::minmax({blob.box.Width(), blob.box.Height()});
    // With letters 30 high this means thinner than 20 and at least 150 long.
    return 3 * thin < 2 * letterHeight && extent >= kShortestRuleAcross * letterHeight;
}

std::vector<Blob> WithoutRules(const Blob& blob, int letterHeight) {
    Ink ink = Draw(blob);
    std::vector<Box> rules = LongColumns(ink, kShortestRuleDown * letterHeight);
    for (const Run& run : blob.runs) {
        if (run.Length() >= kShortestRuleAcross * letterHeight) rules.push_back(run.Bounds());
    }
    if (rules.empty()) return {blob};
    // Letters that touched the rule come loose here, so the ink has to be grouped anew.
    for (const Box& rule : rules) ink.Fill(rule.Grown(kRuleFringe, kRuleFringe), false);

    std::vector<Blob> rest = FindBlobs(ink);
    std::erase_if(rest, [&](const Blob& piece) {
        return std::min(piece.box.Width(), piece.box.Height()) <= kRuleFringe || IsBareRule(piece, letterHeight);
    });
    return rest;
}

}  // namespace

std::vector<Blob> FindBlobs(const Ink& ink) {
    const std::vector<Run> runs = ink.Runs();
    Groups groups(runs.size());
    std::size_t above = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // The index only moves forward, past runs that end too far left or too high to touch this
        // or a later run. It stops at run i at the latest, and so does the loop below, which is
        // why neither checks for the end.
        const Run& run = runs[i];
        while (runs[above].y < run.y - 1 || (runs[above].y < run.y && runs[above].right < run.left)) ++above;
        for (std::size_t k = above; runs[k].y < run.y && runs[k].left <= run.right; ++k) groups.Join(i, k);
    }

    std::vector<Blob> blobs;
    std::vector<std::size_t> blobOfRun(runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // The first run of a group comes before its other members, so its blob exists by the time
        // they look it up, and the runs stay in order from the top down.
        const std::size_t first = groups.First(i);
        if (first == i) {
            blobOfRun[i] = blobs.size();
            blobs.emplace_back();
        }
        blobs[blobOfRun[first]].Add(runs[i]);
    }
    return blobs;
}

int TypicalHeight(std::span<const Blob> blobs, int dpi) {
    std::vector<int> heights;
    for (const Blob& blob : blobs) {
        if (blob.box.Height() >= LeastLetterHeight(dpi)) heights.push_back(blob.box.Height());
    }
    // Without a likely letter at 300 dpi this is max(7, 21) = 21 pixels.
    return heights.empty() ? std::max(LeastLetterHeight(dpi), dpi / 14) : Quantile(std::move(heights), 0.5);
}

void RemoveRules(std::vector<Blob>& blobs, int dpi) {
    const int letterHeight = TypicalHeight(blobs, dpi);
    std::vector<Blob> kept;
    for (Blob& blob : blobs) {
        if (IsBareRule(blob, letterHeight)) continue;
        if (!MayHoldRules(blob, letterHeight)) {
            kept.push_back(std::move(blob));
            continue;
        }
        for (Blob& piece : WithoutRules(blob, letterHeight)) kept.push_back(std::move(piece));
    }
    blobs = std::move(kept);
}

void RemovePictures(std::vector<Blob>& blobs, int dpi) {
    // At 300 dpi with letters 30 high the limit is max(150, 300) = 300 pixels.
    const int tallest = std::max(dpi / 2, kTallestInitial * TypicalHeight(blobs, dpi));
    std::vector<Box> darkPictures;
    for (const Blob& blob : blobs) {
        const bool isDark = blob.pixels >= kDarkPictureShare * blob.box.Width() * blob.box.Height();
        if (blob.box.Height() > tallest && isDark) darkPictures.push_back(blob.box);
    }
    // A tall blob goes by its height alone. Smaller ones go if their centre lies in a dark
    // picture, so the text within a sparse drawing or frame stays.
    std::erase_if(blobs, [&](const Blob& blob) {
        const auto holds = [&](const Box& picture) { return picture.Holds(blob.box.CenterX(), blob.box.CenterY()); };
        return blob.box.Height() > tallest || std::ranges::any_of(darkPictures, holds);
    });
}

Ink JoinDots(const Ink& ink, SIZE dpi) {
    Ink joined(ink.Area());
    for (const Run& run : ink.Runs()) {
        // The growth is drawn on a fresh image from the original runs, so it does not feed on
        // itself. Each axis uses its own resolution.
        joined.Fill(run.Bounds().Grown(std::max(1, dpi.cx / 250), std::max(1, dpi.cy / 250)), true);
    }
    return joined;
}

}  // namespace tav::engine

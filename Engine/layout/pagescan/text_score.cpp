#include "layout/pagescan/text_score.h"

#include <algorithm>
#include <array>
#include <optional>
#include <tav/histograms.hpp>
#include <tav/row_profile.hpp>

#include "layout/decomposition/decomp.h"

namespace tav {
namespace {

constexpr int kScoreLimit = 10;
constexpr int kMostPeaks = 256;

/// A single line has no rhythm of rows to judge by, so its letters are counted: text has about one for each stretch as
/// long as the line is high.
int LineBandScore(CImage& page, const RECT& band) {
    const int width = Width(band);
    const int height = Height(band);
    std::vector<WORD> columns(width);
    if (height <= 0 || ImageRowHist(&page, &band, columns.data()) != TAV_OK) return 0;

    const auto isInk = [](WORD count) { return count > 1; };
    int letters = 0;
    int wideGaps = 0;
    for (auto gapStart = columns.begin(); gapStart != columns.end();) {
        const auto inkStart = std::find_if(gapStart, columns.end(), isInk);
        const auto inkEnd = std::find_if_not(inkStart, columns.end(), isInk);
        const int gap = inkStart - gapStart;
        const int ink = inkEnd - inkStart;
        if (gap > 4 * height) wideGaps += gap;
        if (gap >= height / 32 && ink > height / 16 && ink < 2 * height) ++letters;
        gapStart = inkEnd;
    }
    if (8 * wideGaps >= 7 * width) return 0;

    const int expected = (width - wideGaps) / height;
    if (letters > expected) return 3;
    if (letters > expected / 2) return 2;
    if (letters > expected / 4) return 0;
    return letters > expected / 8 ? -2 : -3;
}

/// Two binarisations agree on print, and disagree on the tones of a photograph.
int DifferenceScore(const CDecomp& decomp, const RECT& rect) {
    enum { kWhite, kBlack };
    std::array<DWORD, 2> page{};
    std::array<DWORD, 2> difference{};
    if (!decomp.difference || !ImageHistogram(decomp.page, &rect, page.data()) ||
        !ImageHistogram(decomp.difference, &rect, difference.data())) {
        return 0;
    }
    const double darkness = 5.0 * difference[kBlack] + page[kBlack];
    const double score = 3.5 - 4.5 * darkness / std::max<DWORD>(page[kWhite], 1);
    return static_cast<int>(std::clamp<double>(score, -kScoreLimit, 0));
}

/// Scores windows that are as high as the rectangle and at most an inch wide.
class WindowScores {
public:
    WindowScores(const CDecomp& decomp, const RECT& rect)
        : page_(*decomp.page),
          rect_(rect),
          window_(std::min({std::max(Width(rect) / 4, decomp.dpi.cx / 2), Width(rect), decomp.dpi.cx})),
          profile_(Height(rect)) {}

    int Total() {
        const int middle = CenterX(rect_);
        const int reach = window_ / 2 + window_;
        int score = ScanInwards(rect_.left, std::max<int>(middle - reach, rect_.left), 1);
        score += ScanInwards(rect_.right, std::min<int>(middle + reach, rect_.right), -1);
        score += Score(middle - window_ / 2, middle - window_ / 2 + window_);
        return score == 0 && singleLine_ ? LineBandScore(page_, *singleLine_) : score;
    }

private:
    /// Moves in from one side to the first window that is not empty, and widens that once if its lines are thick.
    int ScanInwards(int side, int last, int direction) {
        int score = 0;
        int width = window_;
        for (int edge = side; (last - edge) * direction >= 0;) {
            score = Score(edge, edge + direction * width);
            if (kind_ == PROFILE_EMPTY) {
                edge += direction * width;
            } else if (kind_ == PROFILE_THICK_LINES && width == window_) {
                width *= 2;
            } else {
                break;
            }
        }
        return score;
    }

    int Score(int oneEdge, int otherEdge) {
        const auto [left, right] = std::minmax(oneEdge, otherEdge);
        const RECT window = Intersection({left, rect_.top, right, rect_.bottom}, rect_);
        int count = 0;
        const int score = HistAnal(&page_, &window, profile_.data(), peaks_.data(), kMostPeaks, count, kind_);
        if (kind_ == PROFILE_SINGLE_LINE) {
            singleLine_ =
                RECT{rect_.left, rect_.top + peaks_[0].lineTop, rect_.right, rect_.top + peaks_[0].lineBottom};
        }
        return score;
    }

    CImage& page_;
    RECT rect_;
    int window_;
    std::vector<DWORD> profile_;
    std::array<PEEK, kMostPeaks> peaks_;
    int kind_ = PROFILE_NORMAL;
    std::optional<RECT> singleLine_;
};

}  // namespace

int TextGraphicsScore(const CDecomp& decomp, const RECT& rect) {
    if (IsEmpty(rect) || Width(rect) < decomp.dpi.cx * 3 / 4 || Height(rect) < decomp.dpi.cy / 2) return 0;
    const int score = WindowScores(decomp, rect).Total();
    return std::clamp(score, -kScoreLimit, kScoreLimit) + DifferenceScore(decomp, rect);
}

}  // namespace tav

#include "reader/line_picture.h"

#include <cmath>

namespace tav::engine {
namespace {

constexpr int kPictureHeight = 36;
/// The recogniser takes no wider picture.
constexpr int kWidestPicture = 30000;

// In ascents.
constexpr double kLeastDescent = 0.2;
constexpr double kMarginAboveAndBelow = 0.26;
constexpr double kMarginAtEnds = 0.14;  ///< in a wider one the recogniser sees quotes and full stops

/// The baseline that the picture is levelled on. A drop capital is drawn on its own foot.
double FootAt(const Phrase& phrase, const Blob& blob) {
    return phrase.isInitial ? phrase.box.bottom : phrase.BaselineAt(blob.box.CenterX());
}

/// Adds to each pixel the share of it that the rectangle covers.
void Cover(std::vector<float>& coverage, int width, double left, double top, double right, double bottom) {
    for (int y = static_cast<int>(top); y < bottom; ++y) {
        const double rowShare = std::min<double>(y + 1, bottom) - std::max<double>(y, top);
        float* const row = coverage.data() + static_cast<std::size_t>(y) * width;
        for (int x = static_cast<int>(left); x < right; ++x) {
            row[x] += static_cast<float>(rowShare * (std::min<double>(x + 1, right) - std::max<double>(x, left)));
        }
    }
}

/// Where the picture of a phrase lies on the page and how it is scaled, with no pixel drawn yet.
struct PictureFrame {
    double above = 0;  ///< how far the picture reaches above the baseline, on the page
    double scaleY = 1;
    double pageLeft = 0;
    double scaleX = 1;
    int width = 0;
};

PictureFrame FrameOf(const Phrase& phrase, double stretch) {
    const double ascent = phrase.isInitial ? phrase.box.Height() : phrase.ascent;
    double above = ascent, below = kLeastDescent * ascent;
    for (const Blob& blob : phrase.blobs) {
        above = std::max(above, FootAt(phrase, blob) - blob.box.top);
        below = std::max(below, blob.box.bottom - FootAt(phrase, blob));
    }
    above += kMarginAboveAndBelow * ascent;
    below += kMarginAboveAndBelow * ascent;

    PictureFrame frame;
    frame.above = above;
    frame.scaleY = kPictureHeight / (above + below);
    const double span = phrase.box.Width() + 2 * kMarginAtEnds * ascent;
    frame.pageLeft = phrase.box.left - kMarginAtEnds * ascent;
    frame.scaleX = std::min(frame.scaleY * stretch, kWidestPicture / span);
    frame.width = static_cast<int>(std::ceil(span * frame.scaleX));
    return frame;
}

}  // namespace

int PictureWidth(const Phrase& phrase, double stretch) { return FrameOf(phrase, stretch).width; }

LinePicture DrawPhrase(const Phrase& phrase, double stretch) {
    const PictureFrame frame = FrameOf(phrase, stretch);
    const double above = frame.above, scaleY = frame.scaleY;
    LinePicture picture;
    picture.pageLeft = frame.pageLeft;
    picture.scaleX = frame.scaleX;
    picture.width = frame.width;
    picture.height = kPictureHeight;

    std::vector<float> coverage(static_cast<std::size_t>(picture.width) * picture.height);
    for (const Blob& blob : phrase.blobs) {
        const double pageTop = FootAt(phrase, blob) - above;
        for (const Run& run : blob.runs) {
            Cover(coverage, picture.width, (run.left - picture.pageLeft) * picture.scaleX, (run.y - pageTop) * scaleY,
                  (run.right - picture.pageLeft) * picture.scaleX, (run.y + 1 - pageTop) * scaleY);
        }
    }
    picture.gray.resize(coverage.size());
    std::ranges::transform(coverage, picture.gray.begin(),
                           [](float share) { return static_cast<BYTE>(255.5f - 255 * std::min(share, 1.0f)); });
    return picture;
}

}  // namespace tav::engine

/*
 * Enlarges the inner rectangles of text windows to the estimated height of their text, within the
 * room that the neighbours leave. EnlargeTextFrames measures the text, finds the room and moves
 * the edges in place, one window after another, so a later window is held back by frames that have
 * already grown. TextArea joins the inner rectangles, so its result depends on whether the
 * enlarging has been done.
 */
#include <algorithm>

#include "platform/rect.h"
#include "textout/pagemodel/layout_measures.h"

namespace tav {
namespace {

constexpr double kLineHeightPerPoint = 1.02;
constexpr int kPointsPerInch = 72;
constexpr int kLineAllowance = 6;
constexpr int kFrameAllowance = 11;
/// A frame that is more than so many times as wide as high is also widened.
constexpr int kFlatFrameRatio = 5;
constexpr int kFlatFrameWidening = 20;
constexpr int kTextAreaMarginTwips = 288;

double EstimatedTextHeight(AtmIO& model, const AtmWindow& window) {
    double height = 0;
    for (const int index : model.cells[window.firstCell].paragraphs) {
        const AtmParagraph& paragraph = model.paragraphs[index];
        height += paragraph.format.spaceBefore;
        for (const AtmLine& line : model.LinesOf(paragraph)) {
            // The largest letter sets the height, so a line must have at least one. At a
            // resolution of 300, 12 points give 300 * 12 * 1.02 / 72 = 51, and 57 with the
            // allowance.
            const int points = std::ranges::max(line.letters, {}, &tagLETTER::pointSize).pointSize;
            height += model.resolution * points * kLineHeightPerPoint / kPointsPerInch + kLineAllowance;
        }
    }
    return std::max<double>(height + kFrameAllowance, Height(window.inner));
}

/// The free space around a window: up to the nearest window on each side, else to the edge of the page.
RECT RoomAround(const AtmIO& model, const AtmWindow& window) {
    const RECT& frame = window.inner;
    RECT room = RectOf(model.imageSize);
    for (const AtmWindow& neighbour : model.windows) {
        if (&neighbour == &window) continue;
        const RECT& other = neighbour.inner;
        // Touching edges count as overlap. A neighbour that overlaps the frame in both directions
        // lies on no side of it and limits nothing.
        if (other.right >= frame.left && frame.right >= other.left) {
            if (other.bottom <= frame.top) room.top = std::max(room.top, other.bottom);
            if (other.top >= frame.bottom) room.bottom = std::min(room.bottom, other.top);
        }
        if (other.bottom >= frame.top && frame.bottom >= other.top) {
            if (other.right <= frame.left) room.left = std::max(room.left, other.right);
            if (other.left >= frame.right) room.right = std::min(room.right, other.left);
        }
    }
    return room;
}

void Enlarge(RECT& frame, double textHeight, const RECT& room) {
    // In a room from 100 to 400 a text of 350 gets 298; pushed up from the lower edge, the frame
    // then runs from 101 to 399.
    const int height = textHeight > Height(room) ? Height(room) - 2 : static_cast<int>(textHeight);
    const int middle = CenterY(frame);
    frame.top = middle - height / 2;
    frame.bottom = middle + height / 2;
    if (frame.top < room.top) {
        frame.top = room.top;
        frame.bottom = room.top + height;
    }
    if (frame.bottom > room.bottom - 1) {
        frame.bottom = room.bottom - 1;
        frame.top = frame.bottom - height;
    }
    // The division drops the fraction: 590 by 100 counts as 5 and stays, 600 by 100 is widened.
    if (Height(frame) != 0 && Width(frame) / Height(frame) > kFlatFrameRatio) {
        frame.left = std::max(frame.left - kFlatFrameWidening, room.left);
        frame.right = std::min(frame.right + kFlatFrameWidening, room.right - 1);
    }
}

}  // namespace

void EnlargeTextFrames(AtmIO& model) {
    for (AtmWindow& window : model.windows) {
        if (window.Kind() != WindowKind::Text) continue;
        Enlarge(window.inner, EstimatedTextHeight(model, window), RoomAround(model, window));
    }
}

RECT TextArea(const AtmIO& model) {
    RECT area{INT_MAX, INT_MAX, 0, 0};
    for (const AtmWindow& window : model.windows) area = Union(area, window.inner);

    // At a resolution of 300 this is 288 * 300 / 1440 = 60 pixels.
    const int margin = kTextAreaMarginTwips * model.resolution / kTwipsPerInch;
    if (area.top < margin) {
        area.bottom = std::min(area.bottom + margin, model.imageSize.cy);
    } else {
        area.top -= margin;
    }
    return area;
}

}  // namespace tav

#include "image/binarise/necks.h"

#include <tav/contours.hpp>

#include <algorithm>
#include <optional>

namespace tav {
namespace {

/// The flat floor of a notch.
struct Notch {
    int from;
    int to;
    int y;
    int depth;
};

/// Follows the top or the bottom of an outline from left to right, from notch to notch.
class EdgeWalker {
public:
    enum class Edge { Top, Bottom };

    /// `position` is the index of the code that leaves `corner`.
    EdgeWalker(std::span<const BYTE> outline, int position, POINT corner, Edge edge)
        : outline_(outline),
          direction_(edge == Edge::Top ? 1 : -1),
          next_(Wrapped(edge == Edge::Top ? position : position - 1)),
          movesLeft_(outline.size()),
          corner_(corner) {}

    POINT Corner() const { return corner_; }
    bool IsBefore(int x) const { return movesLeft_ > 0 && corner_.x < x; }
    std::optional<Notch> notch;

    /// Goes on for as long as the edge leads right or away from the component's middle.
    void Climb() {
        while (movesLeft_ > 0 && (NextMotion() == Motion::Outward || NextMotion() == Motion::Forward)) Step();
    }

    /// Goes just past the next notch, or to column `endX`.
    void FindNotch(int endX) {
        notch.reset();
        int run = 0;
        int depth = 0;
        while (IsBefore(endX)) {
            const Motion motion = NextMotion();
            if (motion == Motion::Outward && depth > 0) {
                notch = Notch{corner_.x - run, corner_.x, corner_.y, depth};
                return Climb();
            }
            run = motion == Motion::Forward ? run + 1 : 0;
            if (motion == Motion::Inward) ++depth;
            if (motion == Motion::Backward) depth = 0;
            Step();
        }
    }

private:
    /// The bottom edge is walked against its codes, which makes it the mirror image of the top edge.
    enum class Motion { Outward, Forward, Inward, Backward };

    Motion NextMotion() const {
        switch (outline_[next_]) {
            case CONTOUR_UP:
                return Motion::Outward;
            case CONTOUR_DOWN:
                return Motion::Inward;
            case CONTOUR_RIGHT:
                return direction_ > 0 ? Motion::Forward : Motion::Backward;
            default:
                return direction_ > 0 ? Motion::Backward : Motion::Forward;
        }
    }

    void Step() {
        const Motion motion = NextMotion();
        corner_.x += (motion == Motion::Forward) - (motion == Motion::Backward);
        corner_.y += ((motion == Motion::Inward) - (motion == Motion::Outward)) * direction_;
        next_ = Wrapped(next_ + direction_);
        --movesLeft_;
    }

    int Wrapped(int index) const {
        const int size = static_cast<int>(outline_.size());
        return (index + size) % size;
    }

    std::span<const BYTE> outline_;
    int direction_;
    int next_;
    std::size_t movesLeft_;
    POINT corner_;
};

/// Walks back from the start of the outline to its first corner on the left edge, and returns the index there.
int BackToLeftEdge(std::span<const BYTE> outline, int left, POINT& corner) {
    int position = static_cast<int>(outline.size());
    while (corner.x != left && position > 0) {
        const BYTE code = outline[--position];
        corner.x -= (code == CONTOUR_RIGHT) - (code == CONTOUR_LEFT);
        corner.y -= (code == CONTOUR_DOWN) - (code == CONTOUR_UP);
    }
    return position;
}

std::optional<Neck> NeckBetween(const EdgeWalker& top, const EdgeWalker& bottom) {
    if (!top.notch || !bottom.notch) return std::nullopt;
    const Notch& upper = *top.notch;
    const Notch& lower = *bottom.notch;
    const int sharedFrom = std::max(upper.from, lower.from);
    const int sharedTo = std::min(upper.to, lower.to);
    if (sharedFrom > sharedTo + 1) return std::nullopt;

    const int thickness = lower.y - upper.y;
    const int heightBeyond = bottom.Corner().y - top.Corner().y;
    if (heightBeyond + upper.depth + lower.depth < 2 * thickness) return std::nullopt;

    Neck neck = {{0, std::max(upper.y - 1, 0)}, {0, lower.y}};
    if (sharedFrom < sharedTo) {
        neck.top.x = neck.bottom.x = (sharedFrom + sharedTo) / 2;
    } else {
        const bool leansRight = lower.from < upper.from;
        neck.top.x = leansRight ? upper.from : upper.to - 1;
        neck.bottom.x = leansRight ? lower.to - 1 : lower.from;
    }
    const bool hasRowsBetween = neck.bottom.y - neck.top.y > 1;
    return hasRowsBetween ? std::optional(neck) : std::nullopt;
}

}  // namespace

std::vector<Neck> FindNecks(std::span<const BYTE> outline, POINT start, const RECT& box) {
    const int position = BackToLeftEdge(outline, box.left, start);
    EdgeWalker top(outline, position, start, EdgeWalker::Edge::Top);
    EdgeWalker bottom(outline, position, start, EdgeWalker::Edge::Bottom);
    bottom.Climb();

    std::vector<Neck> necks;
    const int endX = box.right - 1;
    while (top.IsBefore(endX) || bottom.IsBefore(endX)) {
        const bool topIsBehind = top.IsBefore(endX) && (top.Corner().x < bottom.Corner().x || !bottom.IsBefore(endX));
        (topIsBehind ? top : bottom).FindNotch(endX);
        if (const std::optional<Neck> neck = NeckBetween(top, bottom)) {
            necks.push_back(*neck);
            top.notch.reset();
            bottom.notch.reset();
        }
    }
    return necks;
}

}  // namespace tav

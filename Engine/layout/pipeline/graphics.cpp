// The steps that tidy graphics, and that settle what belongs to a graphic and what is text.
#include <algorithm>

#include "layout/pipeline/steps.h"

namespace tav::pipeline {
namespace {

constexpr int kMostGraphicsWeight = 14;

/// The dark strip that a scanner leaves along the top or bottom of a page.
bool IsEdgeBand(const Pipeline& pipe, const RECT& box) {
    const int slack = pipe.inch / 30;
    const bool spansPage = box.left < slack && box.right > pipe.pageWidth - slack;
    const bool touchesEdge = box.top < slack || box.bottom > pipe.pageHeight - slack;
    return spansPage && touchesEdge && Height(box) < pipe.inch;
}

/// Swallows small pieces up to the first other graphic that it touches. True when it has united with one.
bool GrowGraphic(Pipeline& pipe, Region& graphic) {
    for (Region& other : pipe.Alive()) {
        const RECT reach = Inflated(graphic.rect, pipe.inch / 30, pipe.inch / 30);
        if (&other == &graphic || !Overlaps(other.rect, reach)) continue;
        const bool isSmall = Width(other.rect) < pipe.inch || Height(other.rect) < pipe.inch / 5;
        if (isSmall && Contains(reach, other.rect)) {
            UnionChain(graphic, {&other});
        } else if (other.IsGraphics()) {
            UnionChain(graphic, {&other});
            graphic.type = RegionType::Graphics;  // the union need not be solid
            return true;
        }
    }
    return false;
}

void MergeGraphics(Pipeline& pipe) {
    for (Region& graphic : pipe.AliveGraphics()) {
        if (IsEdgeBand(pipe, graphic.rect)) {
            graphic.Drop();
        } else {
            RepeatWhileChanging([&] { return GrowGraphic(pipe, graphic); });
        }
    }
}

/// Grows a graphic over the inside of a frame, and makes it solid.
void FillGraphic(Pipeline& pipe, Region& graphic, const RECT& inside) {
    graphic.rect = Union(graphic.rect, inside);
    graphic.type = RegionType::LargeGraphics;
    for (Region* covered : pipe.Alive().Inside(graphic.rect)) {
        if (covered != &graphic) covered->Drop();
    }
}

/// How much of a frame must be graphics for all of it to count as one: half of a small frame, 90% of a large one.
int64_t AreaThatFillsFrame(const Pipeline& pipe, const RECT& inside) {
    const int64_t percent = 40 + std::clamp<int64_t>(Area(inside) / pipe.SquareInches(1), 10, 50);
    return percent * (Area(inside) / 100);
}

void FitGraphicsToFrames(Pipeline& pipe) {
    for (Region& graphic : pipe.AliveGraphics()) {
        for (const Region& frame : pipe.AliveFrames()) {
            const RECT reach = Inflated(graphic.rect, pipe.inch / 2 - 1, pipe.inch / 4 - 1);
            if (Contains(reach, frame.saved)) FillGraphic(pipe, graphic, frame.saved);
        }
    }
    for (const Region& frame : pipe.AliveFrames()) {
        const Chain graphics = pipe.AliveGraphics().Inside(frame.saved);
        int64_t area = 0;
        for (const Region* graphic : graphics) area += Area(graphic->rect);
        if (!graphics.empty() && area > AreaThatFillsFrame(pipe, frame.saved)) {
            FillGraphic(pipe, *graphics.front(), frame.saved);
        }
    }
}

/// The parts of `a` outside `b` that are at least of that size.
RectParts SubtractRectMin(const RECT& a, const RECT& b, SIZE least) {
    RectParts parts;
    for (const RECT& part : SubtractRect(a, b)) {
        if (Width(part) >= least.cx && Height(part) >= least.cy) parts.Add(part);
    }
    return parts;
}

}  // namespace

void CleanGraphics(Pipeline& pipe) {
    MergeGraphics(pipe);
    FitGraphicsToFrames(pipe);
}

void DropSpecksOnGraphics(Pipeline& pipe) {
    for (const Region& graphic : pipe.AliveGraphics()) {
        if (graphic.type != RegionType::Graphics) continue;
        for (Region* text : pipe.AliveText().Overlapping(graphic.rect)) {
            if (Width(text->rect) < pipe.inch / 4 && Height(text->rect) < pipe.inch / 8) text->Drop();
        }
    }
}

void DropTextFilledGraphics(Pipeline& pipe) {
    for (Region& graphic : pipe.AliveGraphics()) {
        if (Area(graphic.rect) < pipe.SquareInches(30)) continue;
        int64_t textArea = 0;
        for (const Region* text : pipe.AliveText().Inside(graphic.rect)) {
            textArea += Area(text->rect);
            if (IsColumnText(*text) || textArea > pipe.SquareInches(10)) graphic.Drop();
        }
    }
}

void CutTextOutOfGraphics(Pipeline& pipe) {
    for (const Region& graphic : pipe.Present()) {
        if (graphic.type != RegionType::LargeGraphics) continue;
        for (Region* text : pipe.PresentText().Overlapping(graphic.rect)) {
            const RectParts parts = SubtractRectMin(text->rect, graphic.rect, {pipe.inch / 10, pipe.inch / 30});
            if (parts.empty()) text->Drop();
            if (parts.size() == 1) text->rect = parts[0];
        }
    }
}

bool TooManyGraphics(Pipeline& pipe) {
    const Chain graphics = pipe.PresentNonText().Where([](const Region& r) { return r.IsGraphics(); });
    int weight = 0;
    for (const Region* graphic : graphics) {
        weight += Width(graphic->rect) < pipe.inch || Height(graphic->rect) < pipe.inch ? 2 : 1;
    }
    if (weight <= kMostGraphicsWeight) return false;
    for (Region* graphic : graphics) graphic->type = RegionType::TextPiece;
    return true;
}

}  // namespace tav::pipeline

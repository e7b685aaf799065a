// The steps that mend and weed out rule lines, and that give underlines to their text.
#include <algorithm>

#include "layout/pipeline/steps.h"

namespace tav::pipeline {
namespace {

/// Whether another horizontal rule ends at the same place, as the rules of a table or a column do.
bool SharesEnd(const Pipeline& pipe, const Region& rule, LONG RECT::*end) {
    return pipe.AliveHorizontalRules().First([&](const Region& other) {
        return &other != &rule && Near(other.rect.*end, rule.rect.*end, pipe.inch / 8);
    }) != nullptr;
}

/// Lengthens a rule by the first thin region that continues it.
bool JoinNextSegment(Pipeline& pipe, Region& rule) {
    const bool horizontal = rule.subkind == kHorizontalRule;
    const auto lying = [&](const RECT& r) { return horizontal ? r : Transposed(r); };
    const bool mayGrowForward = !horizontal || !SharesEnd(pipe, rule, &RECT::right);
    const bool mayGrowBack = !horizontal || !SharesEnd(pipe, rule, &RECT::left);
    const auto isBridged = [&](int gap) { return gap >= 0 && gap < pipe.inch / 8; };

    RECT line = lying(rule.rect);
    for (Region& other : pipe.Alive()) {
        const RECT segment = lying(other.rect);
        if (&other == &rule || Height(segment) >= pipe.inch / 20 || !Near(segment.top, line.top, pipe.inch / 20))
            continue;
        if (mayGrowForward && isBridged(Gap(line, Side::Right, segment))) {
            line.right = segment.right;
        } else if (mayGrowBack && isBridged(Gap(line, Side::Left, segment))) {
            line.left = segment.left;
        } else {
            continue;
        }
        rule.rect = lying(line);
        other.Drop();
        return true;
    }
    return false;
}

/// A rule in or just under the text that is shorter than it; one of its full width may be a separator.
Region* FindUnderline(const Pipeline& pipe, const RECT& text) {
    const int slack = pipe.inch / 10;
    const RECT reach{text.left - slack, text.top, text.right + slack, text.bottom + pipe.inch / 20};
    return pipe.PresentNonText().First([&](const Region& r) {
        const bool isShorter = r.rect.left >= text.left + slack || r.rect.right <= text.right - slack;
        return IsRule(r, kHorizontalRule) && Contains(reach, r.rect) && isShorter;
    });
}

/// Descenders that hang on an underline were cut off with it; makes room for them.
void ExtendBelowUnderline(Pipeline& pipe, Region& text, const Region& underline) {
    const int room = pipe.inch / 15;
    const Region* below = pipe.TextNeighbour(underline, Side::Below);
    RECT& box = text.rect;
    if (!below || box.bottom + room >= below->rect.top) return;
    const int bottom = std::min(box.bottom + room, below->rect.top - room);
    if (!pipe.Alive().AnyOverlaps({box.left, box.bottom, box.right, bottom})) box.bottom = bottom;
}

}  // namespace

void JoinRuleSegments(Pipeline& pipe) {
    for (Region& rule : pipe.AliveRules()) RepeatWhileChanging([&] { return JoinNextSegment(pipe, rule); });
}

void DropShortRules(Pipeline& pipe) {
    for (Region& rule : pipe.AliveRules()) {
        if ((rule.subkind == kHorizontalRule ? Width(rule.rect) : Height(rule.rect)) < pipe.inch) rule.Drop();
    }
}

void DropOuterRules(Pipeline& pipe) {
    for (Region& rule : pipe.AliveRules()) {
        const bool horizontal = rule.subkind == kHorizontalRule;
        if (pipe.FreeToPageEdge(rule, horizontal ? Side::Above : Side::Left) ||
            pipe.FreeToPageEdge(rule, horizontal ? Side::Below : Side::Right)) {
            rule.Drop();
        }
    }
}

void AbsorbUnderlines(Pipeline& pipe) {
    for (Region& text : pipe.PresentText()) {
        Region* underline = FindUnderline(pipe, text.rect);
        if (!underline) continue;
        const bool isClose = Gap(text.rect, Side::Below, underline->rect) < pipe.inch / 10;
        if (pipe.TryMerge(text, *underline) && isClose) ExtendBelowUnderline(pipe, text, *underline);
    }
}

void AbsorbRuleBelow(Pipeline& pipe) {
    for (Region& text : pipe.PresentText()) {
        if (Height(text.rect) >= pipe.inch / 3) continue;
        Region* rule = pipe.Neighbour(text, Side::Below);
        if (!rule || !IsRule(*rule, kHorizontalRule)) continue;
        const int gap = Gap(text.rect, Side::Below, rule->rect);
        const bool touches = gap < pipe.inch / 50;
        const int overhang = touches ? pipe.inch / 2 : pipe.inch / 10;
        if (gap >= pipe.inch / 10 || !WithinColumns(rule->rect, text.rect, overhang - 1)) continue;

        // The blob of a rule that touches the text includes the descenders.
        const int ownBottom = rule->rect.bottom;
        if (touches) rule->rect.bottom = rule->saved.bottom;
        if (const Region* below = pipe.Neighbour(*rule, Side::Below)) {
            rule->rect.bottom = std::min(rule->rect.bottom, below->rect.top);
        }
        if (!IsEmpty(rule->rect)) pipe.TryMerge(text, *rule);
        rule->rect.bottom = ownBottom;
    }
}

}  // namespace tav::pipeline

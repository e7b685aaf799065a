// Builds the sections, and the first steps that look at the page section by section.
#include <algorithm>
#include <utility>

#include "layout/pipeline/steps.h"

namespace tav::pipeline {
namespace {

/// A stack of regions while it is being followed down. Only the left and right edges of its rectangles count.
struct Stack {
    enum Role { Unvisited, Head, Follower };

    RECT outer;  ///< the columns in which all members are free
    RECT inner;  ///< the columns that the members take up
    Role role = Unvisited;
};

/// A horizontal rule parts the text on both sides of it, up to whatever stands next to it.
void WidenRules(Pipeline& pipe, const Chain& rules) {
    for (Region* rule : rules) {
        const int left = pipe.LeftNeighbourRight(*rule);
        const int right = pipe.RightNeighbourLeft(*rule);
        rule->saved.left = std::exchange(rule->rect.left, left);
        rule->saved.right = std::exchange(rule->rect.right, right);
    }
}

/// Chains to `head` the regions below it while all stay clear of each other's neighbours. A stack that was found
/// earlier is taken over whole.
void FollowStack(Pipeline& pipe, std::vector<Stack>& stacks, Region& head) {
    Stack& stack = stacks[pipe.IndexOf(head)];
    const auto inColumns = [](const RECT& columns, const Region& r) {
        return RECT{columns.left, r.rect.top, columns.right, r.rect.bottom};
    };
    for (Region* current = &head; current->chainLink == kNoRegion;) {
        Region* next = pipe.TextNeighbour(inColumns(stack.inner, *current), Side::Below);
        if (!next) break;
        Stack& joined = stacks[pipe.IndexOf(*next)];
        const RECT outer = Intersection(stack.outer, joined.outer);
        const RECT inner = Union(stack.inner, joined.inner);
        if (joined.role == Stack::Follower || !WithinColumns(inner, outer)) break;
        if (pipe.Neighbour(inColumns(inner, *next), Side::Above) != current) break;

        current->chainLink = pipe.IndexOf(*next);
        joined.role = Stack::Follower;
        stack.outer = outer;
        stack.inner = inner;
        current = next;
    }
    stack.role = Stack::Head;
}

void AddSection(Pipeline& pipe, const Region& head, const Stack& stack) {
    Region* section = pipe.AddSeparator({});
    if (!section) return;
    section->chainLink = pipe.IndexOf(head);
    const Chain members = MembersOf(pipe, *section);
    const int bottom = members.back()->rect.bottom;
    section->rect = {stack.inner.left, head.rect.top, stack.inner.right, bottom};
    section->saved = {stack.outer.left, head.rect.top, stack.outer.right, bottom};
    section->state = RegionState::Alive;
    section->type = RegionType::Section;
    for (const Region* member : members) {
        if (member->IsTestedTable()) section->state = RegionState::TestedTable;
        if (IsColumnText(*member) || member->type == RegionType::SpanningText) section->type = member->type;
    }
    SetMembers(pipe, *section, members);
}

struct TextAtSide {
    Region* region = nullptr;
    int gap = kFarAway;
};

/// The nearer of two text neighbours; the first on a tie.
TextAtSide NearerText(const Pipeline& pipe, const Region& region, Side first, Side second) {
    TextAtSide nearer;
    for (const Side side : {first, second}) {
        Region* neighbour = pipe.TextNeighbour(region, side);
        if (neighbour && Gap(region.rect, side, neighbour->rect) < nearer.gap) {
            nearer = {neighbour, Gap(region.rect, side, neighbour->rect)};
        }
    }
    return nearer;
}

bool JoinSideNeighbour(Pipeline& pipe, Region& piece) {
    const int inch = pipe.inch;
    const TextAtSide beside = NearerText(pipe, piece, Side::Right, Side::Left);
    if (!beside.region || IsSpanOrCaption(*beside.region)) return false;
    const auto isStacked = [&](const Region& r) { return pipe.At(r.section).section > 1; };
    if (isStacked(piece) && isStacked(*beside.region)) return false;

    const int verticalGap = NearerText(pipe, piece, Side::Above, Side::Below).gap;
    const bool isAmidText =
        (beside.gap < inch && verticalGap < inch / 4) || (beside.gap < inch / 4 && verticalGap < 2 * inch);
    return isAmidText && pipe.TryMerge(piece, *beside.region);
}

/// The edge of the facing page, or the shadow of the binding.
bool HugsPageEdge(const Pipeline& pipe, const RECT& box) {
    const int inch = pipe.inch;
    return (box.left < inch / 50 && box.right < inch) ||
           (box.right > pipe.pageWidth - inch / 50 && box.left > pipe.pageWidth - inch && Height(box) > 4 * inch);
}

/// Whether a section holds nothing but a few specks.
bool UpperChainIsSmall(const Pipeline& pipe, const Region& section) {
    int64_t area = 0;
    for (const Region* member : MembersOf(pipe, section)) {
        // A dropped member still counts towards the area, but only a present one is large on its own.
        area += Area(member->rect);
        if ((member->IsPresent() && ExceedsBothWays(member->rect, pipe.inch / 5)) ||
            area > (pipe.inch / 2) * (pipe.inch / 2))
            return false;
    }
    return true;
}

/// The left or right edge of the outermost section that is real text, or else of the innermost section.
int TextEdge(const Pipeline& pipe, Chain sections, Side side) {
    const bool left = side == Side::Left;
    std::ranges::stable_sort(sections, {}, [&](const Region* s) { return left ? s->rect.left : -s->rect.right; });
    const auto outermost = std::find_if(sections.begin(), sections.end() - 1, [&](const Region* s) {
        const bool isWide = Width(s->rect) >= pipe.inch / 5;
        const bool isHigh = Height(s->rect) >= pipe.inch / 5;
        return (left ? isWide && isHigh : isWide || isHigh) && !UpperChainIsSmall(pipe, *s);
    });
    return left ? (*outermost)->rect.left : (*outermost)->rect.right;
}

}  // namespace

Chain MembersOf(const Pipeline& pipe, const Region& section) {
    Chain members;
    for (int i = section.chainLink; i != kNoRegion; i = pipe.At(i).chainLink) members.push_back(&pipe.At(i));
    return members;
}

void SetMembers(Pipeline& pipe, Region& section, const Chain& members) {
    Region* previous = &section;
    for (Region* member : members) {
        member->section = pipe.IndexOf(section);
        previous->chainLink = pipe.IndexOf(*member);
        previous = member;
    }
    previous->chainLink = kNoRegion;
    section.section = static_cast<int>(members.size());
}

void BuildSections(Pipeline& pipe) {
    pipe.decomp.separatorStart = kMaxRegions;
    std::vector<Stack> stacks(pipe.decomp.regionCount);
    for (Region& region : pipe.decomp.Regions()) region.chainLink = kNoRegion;
    for (const Region& text : pipe.PresentText()) {
        const RECT free{pipe.LeftNeighbourRight(text), 0, pipe.RightNeighbourLeft(text), 0};
        stacks[pipe.IndexOf(text)] = {free, text.rect};
    }

    const Chain rules = pipe.PresentNonText().Where([](const Region& r) { return IsRule(r, kHorizontalRule); });
    WidenRules(pipe, rules);
    for (Region& text : pipe.PresentText()) {
        if (stacks[pipe.IndexOf(text)].role == Stack::Unvisited) FollowStack(pipe, stacks, text);
    }
    for (Region* rule : rules) {
        rule->rect.left = rule->saved.left;
        rule->rect.right = rule->saved.right;
    }

    for (const Region& text : pipe.PresentText()) {
        const Stack& stack = stacks[pipe.IndexOf(text)];
        if (stack.role == Stack::Head) AddSection(pipe, text, stack);
    }
    // The page will be collapsed; until then no step shall meet text that has no section.
    if (pipe.overflow) pipe.decomp.separatorStart = kMaxRegions;
}

void JoinSideNeighbours(Pipeline& pipe) {
    bool merged = false;
    for (const Region& section : pipe.AliveSections()) {
        if (Width(section.rect) >= pipe.inch) continue;
        for (Region* member : MembersOf(pipe, section)) {
            if (!member->IsAlive() || Height(member->rect) >= pipe.inch || IsSpanOrCaption(*member)) continue;
            merged |= JoinSideNeighbour(pipe, *member);
        }
    }
    if (merged) BuildSections(pipe);
}

void DropEdgeSections(Pipeline& pipe) {
    if (pipe.pageWidth < 4 * pipe.inch) return;
    for (Region& section : pipe.PresentSections()) {
        if (!HugsPageEdge(pipe, section.rect)) continue;
        const Chain members = MembersOf(pipe, section);
        int filledHeight = 0;
        for (const Region* member : members) {
            if (SameColumns(member->rect, section.rect, pipe.inch / 6)) filledHeight += Height(member->rect);
        }
        if (filledHeight < 2 * pipe.inch) continue;
        DropAll(members);
        section.Drop();
    }
}

void FindTextArea(Pipeline& pipe) {
    if (pipe.HasColumns()) return;
    if (pipe.decomp.Separators().size() == 1) {
        pipe.textArea = pipe.decomp.Separators().front().rect;
        return;
    }
    pipe.textArea = {0, 0, pipe.pageWidth, pipe.pageHeight};
    const Chain sections = pipe.PresentSections().Where([](const Region&) { return true; });
    if (sections.empty()) return;
    pipe.textArea.left = TextEdge(pipe, sections, Side::Left);
    pipe.textArea.right = TextEdge(pipe, sections, Side::Right);
}

}  // namespace tav::pipeline

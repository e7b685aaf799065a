// A first reading order. Sections and horizontal separators are ordered by rules for pairs, hung into a tree by what
// lies above what, and read depth first, so that a column is finished before the one beside it begins.
#include <algorithm>

#include "layout/pipeline/precedence.h"
#include "layout/pipeline/steps.h"

namespace tav::pipeline {
namespace {

bool IsSpanning(const Pipeline& pipe, const Region& section) {
    return std::ranges::any_of(MembersOf(pipe, section),
                               [](const Region* r) { return r->type == RegionType::SpanningText; });
}

/// Adds the horizontal rules and frame sides to the sections, as separators without members.
void CollectSeparators(Pipeline& pipe) {
    for (const Region& line : pipe.AliveNonText()) {
        if (!IsRule(line, kHorizontalRule) && !IsFrameSide(line, kFrameTop) && !IsFrameSide(line, kFrameBottom))
            continue;
        Region* separator = pipe.AddSeparator(line);
        if (!separator) return;
        separator->chainLink = kNoRegion;
        separator->saved = {pipe.LeftNeighbourRight(line), line.rect.top, pipe.RightNeighbourLeft(line),
                            line.rect.bottom};
    }
}

/// Leaves only the types that matter to the order: rule lines and frames, spanning text, and plain sections.
void ClassifySections(Pipeline& pipe) {
    for (Region& section : pipe.decomp.Separators()) {
        if (section.IsRuleOrFrame()) continue;
        section.type = IsSpanning(pipe, section) ? RegionType::SpanningText : RegionType::Section;
    }
}

bool ComesLast(const Region& section) { return section.type == RegionType::SpanningText; }

bool SectionBefore(const Region& a, const Region& b) {
    if (ComesLast(a) != ComesLast(b)) return ComesLast(b);
    if (ShareRows(a.rect, b.rect)) return a.rect.left < b.rect.left;
    if (ShareColumns(a.rect, b.rect)) return a.rect.top < b.rect.top;
    return b.rect.left >= a.rect.right && b.rect.top >= a.rect.bottom;
}

/// Whether `a`, which lies further right, is in one flow with `b` and so is not to wait for it.
bool SectionDependsOn(const Region& a, const Region& b) {
    return a.rect.left >= b.rect.left && (b.rect.left >= a.saved.left || b.saved.right >= a.rect.right);
}

Precedence BuildSectionOrder(std::span<const Region> sections) {
    Precedence order(static_cast<int>(sections.size()));
    order.ForUnrelatedPairs([&](int a, int b) {
        if (SectionBefore(sections[a], sections[b])) return order.Set(a, b);
        if (SectionBefore(sections[b], sections[a])) order.Set(b, a);
    });
    order.Close();
    order.ForUnrelatedPairs([&](int a, int b) {
        if (SectionDependsOn(sections[a], sections[b])) return order.SetAndClose(a, b);
        if (SectionDependsOn(sections[b], sections[a])) order.SetAndClose(b, a);
    });
    order.ForUnrelatedPairs(
        [&](int a, int b) { sections[a].rect.left < sections[b].rect.left ? order.Set(a, b) : order.Set(b, a); });
    return order;
}

/// An insertion sort, since the relation may hold circles.
std::vector<Region> OrderSeparators(std::span<const Region> sections) {
    const Precedence order = BuildSectionOrder(sections);
    std::vector<int> list;
    for (int i = 0; i < std::ssize(sections); ++i) {
        list.insert(std::ranges::find_if(list, [&](int listed) { return !order.Before(listed, i); }), i);
    }
    std::vector<Region> sorted;
    for (const int i : list) sorted.push_back(sections[i]);
    return sorted;
}

/// Each section hangs on the last one before it that lies above it.
class SectionTree {
public:
    explicit SectionTree(std::vector<Region> sorted)
        : sections_(std::move(sorted)), root_(static_cast<int>(sections_.size())), nodes_(root_ + 1) {
        LinkSeparatorsAbove();
        // Two sections could hand children to and fro for ever.
        for (int pass = 0; pass < root_ && RelinkSeparators(); ++pass) ThrowIfStopped();
    }

    std::vector<Region> WalkSeparatorTree() const {
        std::vector<Region> walked;
        for (std::vector<int> pending{root_}; !pending.empty();) {
            const int node = pending.back();
            pending.pop_back();
            if (node != root_) walked.push_back(sections_[node]);
            pending.insert(pending.end(), nodes_[node].children.rbegin(), nodes_[node].children.rend());
        }
        return walked;
    }

private:
    struct Node {
        int parent = kNoRegion;
        std::vector<int> children;
    };

    static bool HangsOn(const Region& lower, const Region& upper) {
        return lower.rect.top >= upper.rect.bottom &&
               (ShareColumns(lower.rect, upper.saved) || ShareColumns(upper.rect, lower.saved));
    }

    void LinkSeparatorsAbove() {
        for (int i = 0; i < root_; ++i) {
            int above = i - 1;
            while (above >= 0 && !HangsOn(sections_[i], sections_[above])) --above;
            nodes_[i].parent = above < 0 ? root_ : above;
            nodes_[nodes_[i].parent].children.push_back(i);
        }
    }

    bool IsInSubtree(int node, int top) const {
        while (node != kNoRegion && node != top) node = nodes_[node].parent;
        return node == top;
    }

    bool RelinkSeparators() {
        bool changed = false;
        for (int i = 0; i < root_ && !ComesLast(sections_[i]); ++i) {
            if (!sections_[i].IsRuleOrFrame()) changed |= PullInLeftNeighbour(i);
        }
        return changed;
    }

    /// A section that sticks out left of its parent starts a new row of the page. What stands left of it in that row
    /// then comes after the parent too.
    bool PullInLeftNeighbour(int node) {
        const int parent = nodes_[node].parent;
        const RECT& box = sections_[node].rect;
        if (parent == root_ || nodes_[parent].children.front() != node) return false;
        if (box.left >= sections_[parent].rect.left) return false;

        const int upper = DecompNearestAbove(sections_, {box.left, box.top, sections_[parent].rect.left, box.top + 1});
        const int left = DecompNearestLeft(sections_, box);
        if (upper == kNoRegion || left == kNoRegion) return false;
        if (nodes_[left].parent != upper || IsInSubtree(upper, parent)) return false;

        std::vector<int>& from = nodes_[upper].children;
        const std::vector<int> moved(std::ranges::find(from, left), from.end());
        // A branch that was hung below itself would be lost to the walk.
        if (std::ranges::any_of(moved, [&](int branch) { return IsInSubtree(parent, branch); })) return false;
        from.resize(from.size() - moved.size());
        for (const int branch : moved) nodes_[branch].parent = parent;
        nodes_[parent].children.insert(nodes_[parent].children.begin(), moved.begin(), moved.end());
        return true;
    }

    std::vector<Region> sections_;
    int root_;  ///< an extra node above all sections
    std::vector<Node> nodes_;
};

/// Rewrites the separators in this order, and the text in the order of its sections.
void NumberSections(Pipeline& pipe, const std::vector<Region>& ordered) {
    std::vector<Region> text;
    for (const Region& section : ordered) {
        for (const Region* member : MembersOf(pipe, section)) text.push_back(*member);
    }
    std::ranges::move(text, pipe.decomp.TextPartition().begin());
    std::ranges::copy(ordered, pipe.decomp.Separators().begin());

    Region* next = pipe.decomp.TextPartition().data();
    for (Region& section : pipe.decomp.Separators()) {
        if (section.IsRuleOrFrame()) continue;
        Chain members(section.section);
        for (Region*& member : members) member = next++;
        SetMembers(pipe, section, members);
    }
}

}  // namespace

void OrderSections(Pipeline& pipe) {
    pipe.Pack();
    BuildSections(pipe);
    CollectSeparators(pipe);
    if (pipe.overflow) return;
    ClassifySections(pipe);
    NumberSections(pipe, SectionTree(OrderSeparators(pipe.decomp.Separators())).WalkSeparatorTree());
}

}  // namespace tav::pipeline

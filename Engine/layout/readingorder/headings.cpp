// Headings over several columns. The columns under a heading are walked down together until their article ends, and the
// article's blocks then move into the heading's column, so that it is read to its end before the page goes on.
#include <algorithm>
#include <optional>

#include "layout/readingorder/passes.h"

namespace tav::ordering {
namespace {

/// The part of one column that belongs to an article: from where it was made up to and including the current member.
class Leg {
public:
    Leg(BlockColumn& column, int first) : column_(&column), first_(first), current_(first) {}

    const RECT& Current() const { return (*column_)[current_]->rect; }
    /// Null at the end of the column.
    const Block* Next() const { return current_ + 1 < std::ssize(*column_) ? (*column_)[current_ + 1] : nullptr; }
    bool EndsAbove(const Leg& other) const { return Current().bottom < other.Current().bottom; }

    bool Advance() {
        if (!Next()) return false;
        ++current_;
        return true;
    }
    void TakeFollowingColumnText() {
        while (Next() && Next()->type == RegionType::ColumnText) ++current_;
    }
    /// Ends the leg with the last member, from the current one on, that ends above `y`; before the current one if that
    /// does not.
    void EndAbove(int y) {
        --current_;
        while (Next() && Next()->rect.bottom < y) ++current_;
    }

    /// Moves its members into the column of `lead`, as further members of that leg.
    void AppendTo(Leg& lead) {
        MoveMembers(*column_, first_, current_ + 1, *lead.column_, lead.current_ + 1);
        lead.current_ += current_ + 1 - first_;
    }

private:
    BlockColumn* column_;
    int first_;
    int current_;
};

/// A block that may be a heading, and the block under it in its column.
struct Candidate {
    int column;
    Block& heading;
    const Block& body;
    Leg leg;  ///< starts at the body
};

/// Calls `visit` for each block with a left-aligned one under it and at least `further` columns to its right.
template <class Visit>
void ForEachCandidate(READORDER& order, int further, Visit visit) {
    for (int c = 0; c + further < order.ColumnCount(); ++c) {
        BlockColumn& column = order.columns[c];
        for (int k = 0; k + 1 < std::ssize(column); ++k) {
            if (!order.Aligned(column[k]->rect.left, column[k + 1]->rect.left)) continue;
            visit(Candidate{c, *column[k], *column[k + 1], Leg(column, k + 1)});
        }
    }
    order.DropEmptyColumns();
}

template <class Test>
std::optional<int> FindMember(const BlockColumn& column, Test test) {
    const auto member = std::ranges::find_if(column, [&](const Block* b) { return test(*b); });
    return member == column.end() ? std::nullopt : std::optional<int>(member - column.begin());
}

bool StartsUnderHeading(const READORDER& order, const Candidate& top, const Block& block) {
    return top.heading.rect.bottom < block.rect.top && Near(top.body.rect.top, block.rect.top, 2 * order.tolerance);
}

bool StartsLastColumnOf(const READORDER& order, const Candidate& top, const Block& block) {
    return StartsUnderHeading(order, top, block) && order.Aligned(top.heading.rect.right, block.rect.right);
}

void RecordArticle(READORDER& order, const RECT& heading, const Leg& left) {
    order.articles.push_back({heading.left, heading.top, heading.right, left.Current().bottom});
}

// ---- Two columns ----

/// Whether both columns go on at one height after a gap: the start of something new.
bool BreakAcrossBoth(const READORDER& order, const Leg& left, const Leg& right) {
    const int t = order.tolerance;
    if (!left.Next() || !right.Next()) return false;
    const int nextTop = right.Next()->rect.top;
    return Near(left.Next()->rect.top, nextTop, 2 * t / 3) && left.Current().bottom + t / 3 < nextTop &&
           std::max(Height(left.Current()), Height(right.Current())) > t;
}

void WalkTwoColumns(const READORDER& order, Leg& left, Leg& right) {
    do {
        const Block* next = left.Next();
        if (next && next->rect.right > right.Current().right - order.tolerance) return right.EndAbove(next->rect.top);
        if (BreakAcrossBoth(order, left, right)) return;
    } while (right.EndsAbove(left) ? right.Advance() : left.Advance());
}

void TrySpanTwo(READORDER& order, Candidate top) {
    const int t = order.tolerance;
    Block& heading = top.heading;
    const Block& body = top.body;
    if (heading.rect.right - body.rect.right <= t || Gap(heading.rect, Side::Below, body.rect) >= 3 * t) return;
    if (body.type == RegionType::Frame) return;

    BlockColumn& second = order.columns[top.column + 1];
    const std::optional<int> start = FindMember(second, [&](const Block& b) {
        return StartsLastColumnOf(order, top, b) && AbsDiff(body.saved.right, b.saved.left) <= 20 * t;
    });
    if (!start || AbsDiff(Width(body.rect), Width(second[*start]->rect)) > 5 * t) return;
    if (heading.IsRuleOrFrame()) return order.articles.push_back(heading.rect);

    heading.type = RegionType::Heading;
    order.overTwoColumns.push_back({top.column, &heading});
    Leg right(second, *start);
    WalkTwoColumns(order, top.leg, right);
    RecordArticle(order, heading.rect, top.leg);
    right.AppendTo(top.leg);
}

// ---- Three columns ----

bool AllAligned(const READORDER& order, std::initializer_list<LONG> edges) {
    return order.Aligned(std::min(edges), std::max(edges));
}

bool BreakAcrossAll(const READORDER& order, const Leg& left, const Leg& middle, const Leg& right) {
    if (AllAligned(order, {left.Current().bottom, middle.Current().bottom, right.Current().bottom})) return true;
    return left.Next() && middle.Next() && right.Next() &&
           AllAligned(order, {left.Next()->rect.top, middle.Next()->rect.top, right.Next()->rect.top});
}

bool NextReachesInto(const Leg& leg, const Leg& later) {
    return leg.Next() && leg.Next()->rect.right > later.Current().left;
}

void WalkThreeColumns(const READORDER& order, Leg& left, Leg& middle, Leg& right) {
    do {
        if (BreakAcrossAll(order, left, middle, right)) return;
        if (NextReachesInto(left, right)) {
            middle.EndAbove(left.Next()->rect.top);
            return right.EndAbove(left.Next()->rect.top);
        }
        if (NextReachesInto(left, middle)) return right.TakeFollowingColumnText();
        if (NextReachesInto(middle, right)) return left.TakeFollowingColumnText();
    } while ((middle.EndsAbove(left) && middle.Advance()) || (right.EndsAbove(left) && right.Advance()) ||
             left.Advance() || middle.Advance() || right.Advance());
}

bool ReachesFourthColumn(const READORDER& order, const Candidate& top) {
    const int fourth = top.column + 3;
    return fourth < order.ColumnCount() &&
           order.Aligned(top.heading.rect.right, order.columns[fourth].front()->rect.right);
}

void TrySpanThree(READORDER& order, Candidate top) {
    if (ReachesFourthColumn(order, top)) return;
    BlockColumn& second = order.columns[top.column + 1];
    BlockColumn& third = order.columns[top.column + 2];
    std::optional<int> middleStart;
    const std::optional<int> rightStart = FindMember(third, [&](const Block& last) {
        if (!StartsLastColumnOf(order, top, last)) return false;
        middleStart = FindMember(second, [&](const Block& b) {
            return StartsUnderHeading(order, top, b) && top.body.rect.right < b.rect.left &&
                   b.rect.right < last.rect.left && !order.RuleBetween(top.body, b) && !order.RuleBetween(b, last);
        });
        return middleStart.has_value();
    });
    if (!rightStart) return;

    top.heading.GiveRole(RegionType::Heading);
    order.overThreeColumns.push_back({top.column, &top.heading});
    Leg middle(second, *middleStart);
    Leg right(third, *rightStart);
    WalkThreeColumns(order, top.leg, middle, right);
    RecordArticle(order, top.heading.rect, top.leg);
    middle.AppendTo(top.leg);
    right.AppendTo(top.leg);
}

// ---- Four and five columns ----

/// The next member of a leg that reaches to the right edge of a later one, or null.
const Block* NextWideBlock(const READORDER& order, const std::vector<Leg>& legs) {
    for (auto leg = legs.begin(); leg != legs.end(); ++leg) {
        const Block* next = leg->Next();
        const auto endsWithNext = [&](const Leg& later) {
            return order.Aligned(next->rect.right, later.Current().right);
        };
        if (next && std::any_of(leg + 1, legs.end(), endsWithNext)) return next;
    }
    return nullptr;
}

void SpanManyWalk(const READORDER& order, std::vector<Leg>& legs) {
    for (;;) {
        if (const Block* end = NextWideBlock(order, legs)) {
            for (Leg& leg : legs) {
                while (leg.Next() && leg.Next()->rect.bottom <= end->rect.top) leg.Advance();
            }
            return;
        }
        Leg* highest = nullptr;
        for (Leg& leg : legs) {
            if (leg.Next() && (!highest || leg.EndsAbove(*highest))) highest = &leg;
        }
        if (!highest) return;
        highest->Advance();
    }
}

void TrySpanMany(READORDER& order, const Candidate& top, int further) {
    BlockColumn& last = order.columns[top.column + further];
    const std::optional<int> lastStart =
        FindMember(last, [&](const Block& b) { return StartsLastColumnOf(order, top, b); });
    if (!lastStart) return;

    const int headingBottom = top.heading.rect.bottom;
    std::vector<Leg> legs{top.leg};
    for (BlockColumn& column : std::span(order.columns).subspan(top.column + 1, further - 1)) {
        if (column.empty()) continue;
        const std::optional<int> start =
            FindMember(column, [&](const Block& b) { return b.rect.top >= headingBottom; });
        if (!start) return;
        const RECT& box = column[*start]->rect;
        if (order.RegionsBlock({box.left, headingBottom, box.right, box.top})) return;
        legs.emplace_back(column, *start);
    }
    legs.emplace_back(last, *lastStart);

    top.heading.GiveRole(RegionType::Heading);
    SpanManyWalk(order, legs);
    for (Leg& leg : std::span(legs).subspan(1)) leg.AppendTo(legs.front());
}

}  // namespace

void SpanTwoColumns(READORDER& order) {
    ForEachCandidate(order, 1, [&](const Candidate& top) { TrySpanTwo(order, top); });
}

void SpanThreeColumns(READORDER& order) {
    ForEachCandidate(order, 2, [&](const Candidate& top) { TrySpanThree(order, top); });
}

void SpanManyColumns(READORDER& order) {
    for (const int further : {3, 4}) {
        ForEachCandidate(order, further, [&](const Candidate& top) { TrySpanMany(order, top, further); });
    }
}

}  // namespace tav::ordering

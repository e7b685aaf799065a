// Table candidates that rule lines or a frame give away, and the growing of candidates over their surroundings.
#include <algorithm>

#include "layout/pipeline/steps.h"
#include "layout/pipeline/weighted_mean.h"

namespace tav::pipeline {
namespace {

// The rule from which the search starts is counted too.
constexpr int kFewestLadderRules = 4;

/// The horizontal rule in the columns of `from` whose top is the next above or below its own.
Region* NextRule(const Pipeline& pipe, const RECT& from, Side side) {
    // Positive in the direction of the search. Requiring more than 0 leaves out the starting rule
    // itself and any rule level with it.
    const auto distanceTo = [&](const Region& r) { return (r.rect.top - from.top) * (side == Side::Below ? 1 : -1); };
    Region* next = nullptr;
    for (Region& rule : pipe.AliveHorizontalRules()) {
        if (distanceTo(rule) <= 0 || !ShareColumns(rule.rect, from)) continue;
        if (!next || distanceTo(rule) < distanceTo(*next)) next = &rule;
    }
    return next;
}

/// A rule, widened by the other pieces of its line in the columns of `within`.
RECT RuleExtent(const Pipeline& pipe, const Region& rule, const RECT& within) {
    const RECT band = Inflated({within.left, rule.rect.top, within.right, rule.rect.bottom}, 0, pipe.inch / 8);
    RECT extent = rule.rect;
    // Pieces may lie up to an eighth of an inch higher or lower. Each counts with its full width,
    // so the extent can reach beyond `within`.
    for (const Region* piece : pipe.AliveHorizontalRules().Overlapping(band)) {
        extent.left = std::min(extent.left, piece->rect.left);
        extent.right = std::max(extent.right, piece->rect.right);
    }
    return extent;
}

/// Horizontal rules of one length, one below the other.
struct Ladder {
    // The starting rule, then those found upwards, then those found downwards. `rect` is wider
    // than these rules where a line is broken into several pieces.
    Chain rules;
    RECT rect;
};

Ladder FindRuleLadder(const Pipeline& pipe, Region& start) {
    Ladder ladder{{&start}, start.rect};
    for (const Side side : {Side::Above, Side::Below}) {
        const Region* current = &start;
        while (Region* next = NextRule(pipe, current->rect, side)) {
            const RECT extent = RuleExtent(pipe, *next, current->rect);
            if (AbsDiff(next->rect.top, current->rect.top) > 2 * pipe.inch) break;
            // Compared with the starting rule and not with the previous one, so small differences
            // cannot add up along the ladder. At 100 pixels to the inch, tops at 100, 250, 400 and
            // 650 give a ladder of three: the last step of 250 exceeds the limit of 200.
            if (!SameColumns(extent, start.rect, pipe.inch / 6 + 1)) break;
            ladder.rules.push_back(next);
            ladder.rect = Union(ladder.rect, extent);
            current = next;
        }
    }
    return ladder;
}

/// The row of text that hugs the top or the bottom of a table, made as wide as the table.
TakenBand TakeRowAt(Pipeline& pipe, const RECT& table, Side side) {
    // The last row inside the table, as `bottom` is exclusive. The band is sought from a strip one
    // pixel high along that edge.
    const int y = side == Side::Above ? table.top : table.bottom - 1;
    return TakeBand(pipe, {table.left, y, table.right, y + 1}, side, BandExtent::OfTheBand);
}

const Region* FindFrameSide(const Pipeline& pipe, const RECT& inside, RulePiece side) {
    const Chain sides =
        pipe.AliveNonText().Where([&](const Region& r) { return IsFrameSide(r, side) && r.saved == inside; });
    return sides.empty() ? nullptr : sides.back();
}

/// Whether the pieces in a frame are narrow on average, leaving out those that have a row to themselves.
bool HoldsCells(const Pipeline& pipe, const RECT& inside, const Chain& members) {
    const Region* leftSide = FindFrameSide(pipe, inside, kFrameLeft);
    const Region* rightSide = FindFrameSide(pipe, inside, kFrameRight);
    WeightedMean width;
    for (const Region* member : members) {
        // A piece with nothing but the frame on either side is a heading or a full line and says
        // nothing about cells. The others count by their height: 60 wide and 200 high with 250
        // wide and 50 high gives a mean of 98, just under 100 pixels to the inch.
        const bool spans =
            pipe.Neighbour(*member, Side::Left) == leftSide && pipe.Neighbour(*member, Side::Right) == rightSide;
        if (!spans) width.Add(Width(member->rect), Height(member->rect));
    }
    // A weight of 0 means that no piece was left to judge, as in an empty frame. FramedTables
    // relies on the false result before it takes the first member.
    return width.Weight() != 0 && width.Value() < pipe.inch;
}

bool JoinTableRule(Pipeline& pipe, Region& table, Side side) {
    const Region* rule = NextRule(pipe, table.rect, side);
    if (!rule || Gap(table.rect, side, rule->rect) >= pipe.inch) return false;
    if (!WithinColumns(RuleExtent(pipe, *rule, table.rect), table.rect, pipe.inch / 2)) return false;

    const RECT united = Union(table.rect, rule->rect);
    const auto gathered = pipe.GatherOverlapping(table, united, GatherRules::Yes);
    // Without anything new to take in, the answer must be false, or the repetition in GrowTables
    // would not end.
    if (!gathered || gathered->others.empty()) return false;
    // The gathered regions may stick out of table and rule by a sixth of an inch at most;
    // otherwise the table would spill over into its surroundings.
    if (!Contains(Inflated(united, pipe.inch / 6, pipe.inch / 6), gathered->rect)) return false;
    table.rect = gathered->rect;
    DropAll(gathered->others);
    return true;
}

bool MakeRowATable(Pipeline& pipe, const Region& table, Side side) {
    const TakenBand row = TakeRowAt(pipe, table.rect, side);
    if (!row.region) return false;
    // A row that already was a table and took in nothing does not count as a change, which lets
    // the repetition in GrowTables settle.
    const bool changed = !IsTable(*row.region) || row.tookOthers;
    row.region->type = RegionType::Table;
    return changed;
}

bool JoinTableBelow(Pipeline& pipe, Region& table) {
    Region* below = pipe.TextNeighbour(table, Side::Below);
    return below && IsTable(*below) && Gap(table.rect, Side::Below, below->rect) <= pipe.inch / 20 &&
           pipe.TryMerge(table, *below);
}

}  // namespace

void RuledLadderTables(Pipeline& pipe) {
    for (Region& rule : pipe.AliveHorizontalRules()) {
        ThrowIfStopped();
        const Ladder ladder = FindRuleLadder(pipe, rule);
        if (std::ssize(ladder.rules) < kFewestLadderRules) continue;
        const Chain text = pipe.AliveText().Overlapping(ladder.rect);
        if (text.empty()) continue;

        Region& table = *text.front();
        // Taken before the drops and kept apart from the table's own rectangle, which is set only
        // at the end. The caption below widens these bounds before the one above is sought.
        RECT bounds = Union(ladder.rect, BoundsOf(text));
        table.type = RegionType::Table;
        DropAll({text.begin() + 1, text.end()});
        DropAll(ladder.rules);
        for (const Side side : {Side::Below, Side::Above}) {
            Region* caption = TakeRowAt(pipe, bounds, side).region;
            if (!caption) continue;
            bounds = Union(bounds, caption->rect);
            caption->Drop();
        }
        table.rect = bounds;
    }
}

void FramedTables(Pipeline& pipe) {
    for (const Region& frame : pipe.AliveFrames()) {
        const RECT& inside = frame.saved;
        const Chain members = pipe.AliveText().Inside(inside);
        // Text already recognised as a column marks the frame as a box around running text.
        if (std::ranges::any_of(members, [](const Region* r) { return IsColumnText(*r); })) continue;
        if (!HoldsCells(pipe, inside, members)) continue;

        // Reduced at the top and the bottom only; the table keeps the full width of the frame's
        // inside.
        members.front()->rect = Inflated(inside, 0, -kFrameThickness);
        members.front()->type = RegionType::Table;
        DropAll({members.begin() + 1, members.end()});
        // The rectangle is smaller by the frame's thickness all round, so what lies along the
        // border is not dropped.
        DropAll(pipe.AliveNonText().Inside(Inflated(inside, -kFrameThickness, -kFrameThickness)));
    }
}

bool GrowTables(Pipeline& pipe) {
    const auto tables = pipe.Text([](const Region& r) { return r.IsAlive() && IsTable(r); });
    bool changed = RepeatWhileChanging([&] {
        bool grew = false;
        for (Region& table : tables) {
            for (const Side side : {Side::Above, Side::Below}) {
                // The rule comes first, so that the row is then sought at the edge the table has
                // after growing. `|=` runs both steps even when the table has already grown.
                grew |= JoinTableRule(pipe, table, side);
                grew |= MakeRowATable(pipe, table, side);
            }
        }
        return grew;
    });
    // Joined only after the growing has settled, since tables that were apart may have grown to
    // within a twentieth of an inch.
    for (Region& table : tables) changed |= RepeatWhileChanging([&] { return JoinTableBelow(pipe, table); });
    return changed;
}

}  // namespace tav::pipeline

/*
 * Puts the objects of one result into the reading order of the other by following the links
 * between them. Build collects the linked partners in the model's order, cuts them into lines,
 * fits in the objects without a link by their boxes, and joins the lines again. Word and line ends
 * are mended last, since they depend on the final neighbours. Both results stay untouched: changed
 * marks live in the returned order.
 */
#include "voting/agents/borrowed_order.h"

#include <tav/vote_sync.hpp>

#include "platform/rect.h"

namespace tav {
namespace {

using Placed = CLinkAgent::Placed;

constexpr int kWordGapInWidths = 5;

RECT BoxOf(const CVoteObj& object) { return object.Rect(); }

/// Whether `next` lies left of `previous` and lower down.
bool StartsNewLine(const CVoteObj& previous, const CVoteObj& next) {
    // With a previous top of 100 and height of 40, the next top must exceed 130, so a slightly
    // lowered neighbour starts no line.
    return next.Right() < previous.left && previous.top + 3 * previous.height / 4 < next.top;
}

class OrderBuilder {
public:
    OrderBuilder(const CVoteSync& sync, const CVoteRes& model, ObjectRange range)
        : model_(model),
          result_(sync.Result(OtherSide(sync.SideOf(&model)))),
          modelLinks_(sync.GetArray(&model)),
          links_(sync.GetArray(&result_)),
          range_(range) {}

    BorrowedOrder Build(ObjectRange modelRange) {
        for (UINT object : modelRange.Indexes()) TakePartnerOf(object);
        std::vector<Line> lines = CutIntoLines();
        // Runs over the whole range before the first insertion, since InsertIntoNearest chooses
        // among the finished line boxes.
        MakeRoomForUnpaired(lines);
        for (UINT object : range_.Indexes()) {
            if (IsUnpaired(object)) InsertIntoNearest(lines, object);
        }
        order_.clear();
        for (const Line& line : lines) order_.insert(order_.end(), line.objects.begin(), line.objects.end());
        // The steps below call back() and front(), which need at least one object.
        if (order_.empty()) return {};
        MendInnerBreaks();
        // Braces evaluate from left to right, so MendOuterBreaks still works on order_ before it
        // is moved out.
        return {MendOuterBreaks(), std::move(order_)};
    }

private:
    struct Line {
        CVRect box = CVRect::Nothing();
        std::vector<Placed> objects{};
    };

    bool IsUnpaired(UINT object) const { return links_.GetSyncNum(object) == 0; }
    Placed AsItIs(UINT object) const { return {object, result_[object].marks}; }

    void TakePartnerOf(UINT modelObject) {
        const std::span<const UINT> partners = modelLinks_.Partners(modelObject);
        if (partners.empty()) return;
        if (partners.size() == 1 && links_.GetSyncNum(partners[0]) == 1) return order_.push_back(AsItIs(partners[0]));
        // An object linked to several model objects is placed only at its main partner, so that it
        // does not appear once for each.
        if (partners.size() == 1 && MainPartnerOf(partners[0]) != modelObject) return;
        const UINT best = BestFitting(partners, model_[modelObject]);
        // Neighbouring model objects can share the same best partner, hence the search. The
        // partners not chosen have links, so they are not inserted later as unpaired either.
        if (std::ranges::find(order_, best, &Placed::object) == order_.end()) order_.push_back(AsItIs(best));
    }

    UINT MainPartnerOf(UINT object) const {
        const auto overlap = [&](UINT partner) { return OverlapX(BoxOf(model_[partner]), BoxOf(result_[object])); };
        return IsUnpaired(object) ? VOTE_NO_INDEX : std::ranges::max(links_.Partners(object), {}, overlap);
    }

    /// The one that covers most of the place, unless it is far too wide.
    UINT BestFitting(std::span<const UINT> candidates, const CVoteObj& place) const {
        // For a place 20 wide the limit is 40: a first candidate 50 wide gives way to one 30 wide
        // even if that covers less. If no later candidate is narrower than 40, the first stays.
        const auto overlap = [&](UINT object) { return OverlapX(BoxOf(result_[object]), BoxOf(place)); };
        const int tooWide = 2 * place.width;
        UINT best = candidates[0];
        for (UINT object : candidates.subspan(1)) {
            const bool isBetter = overlap(object) > overlap(best) || result_[best].width > tooWide;
            if (result_[object].width < tooWide && isBetter) best = object;
        }
        return best;
    }

    std::vector<Line> CutIntoLines() const {
        std::vector<Line> lines;
        bool lineEnded = true;
        for (const Placed& placed : order_) {
            Line& line = lineEnded ? lines.emplace_back() : lines.back();
            line.box.Union(line.box, result_[placed.object]);
            line.objects.push_back(placed);
            lineEnded = placed.marks & VOTE_MARK_LINE_END;
        }
        return lines;
    }

    /// What only this engine has read, line by line, widens a line beside it or becomes a line of its own.
    void MakeRoomForUnpaired(std::vector<Line>& lines) const {
        CVRect box = CVRect::Nothing();
        for (UINT object : range_.Indexes()) {
            if (IsUnpaired(object)) box.Union(box, result_[object]);
            // Boxes are gathered until the engine's own line ends or the range does; a line
            // without unpaired objects leaves nothing to place.
            if (box == CVRect::Nothing() || (!result_[object].EndsLine() && object + 1 < range_.end)) continue;
            // Lines are taken to run from top to bottom. For a box from 50 to 70 and lines at 10
            // to 30 and 80 to 100, the second is found, but it starts below 70, so a new line goes
            // between them. That line has only a box until InsertIntoNearest fills it.
            const auto line = std::ranges::find_if(lines, [&](const Line& one) { return one.box.bottom > box.top; });
            if (line != lines.end() && line->box.top < box.bottom) {
                line->box.Union(line->box, box);
            } else {
                lines.insert(line, {box});
            }
            box = CVRect::Nothing();
        }
    }

    void InsertIntoNearest(std::vector<Line>& lines, UINT object) const {
        if (lines.empty()) lines.emplace_back();
        const CVoteObj& inserted = result_[object];
        // Where no line scores above 0, the first one is taken, as max_element returns the first
        // of equals.
        const auto overlap = [&](const Line& line) { return std::max(0, OverlapY(line.box, BoxOf(inserted))); };
        std::vector<Placed>& line = std::ranges::max_element(lines, {}, overlap)->objects;
        const auto liesRight = [&](const Placed& placed) { return result_[placed.object].left > inserted.left; };
        line.insert(std::ranges::find_if(line, liesRight), AsItIs(object));
    }

    void MendInnerBreaks() {
        order_.back().marks |= VOTE_MARK_WORD_END;
        for (size_t index = 0; index + 1 < order_.size(); ++index) {
            const CVoteObj& object = result_[order_[index].object];
            const CVoteObj& next = result_[order_[index + 1].object];
            // EndsLine reads the marks in the result, not those in order_; beside such an object
            // the breaks stay as they are.
            if (object.EndsLine() || next.EndsLine()) continue;
            BYTE& marks = order_[index].marks;
            const int gap = static_cast<int>(next.left - object.Right());
            // For widths 10 and 12, a gap above 60 sets the word end and one from 1 to 4 clears
            // it; between these the mark stays as read.
            if (gap > kWordGapInWidths * std::max(object.width, next.width)) marks |= VOTE_MARK_WORD_END;
            if (gap > 0 && 2 * gap < std::min(object.width, next.width)) marks &= ~VOTE_MARK_WORD_END;
            if (StartsNewLine(object, next)) marks |= VOTE_MARK_LINE_END;
        }
    }

    /// Returns the marks that the object before the range lacks.
    BYTE MendOuterBreaks() {
        Placed& last = order_.back();
        // If the last object already stood right before the range's end, the break there is not
        // new and keeps its mark.
        if (range_.end < result_.GetObjNum() && last.object + 1 != range_.end &&
            StartsNewLine(result_[last.object], result_[range_.end])) {
            last.marks |= VOTE_MARK_LINE_END;
        }
        if (range_.first == 0 || order_.front().object == range_.first) return 0;
        const CVoteObj& before = result_[range_.first - 1];
        // The mark is reported only when the object before lacks it, because the caller flips it
        // and would otherwise remove a line end.
        return !before.EndsLine() && StartsNewLine(before, result_[order_.front().object]) ? VOTE_MARK_LINE_END : 0;
    }

    const CVoteRes& model_;
    // Has to be declared before links_, whose initializer uses it.
    const CVoteRes& result_;
    const CVSyncArray& modelLinks_;
    const CVSyncArray& links_;
    const ObjectRange range_;
    std::vector<Placed> order_;
};

}  // namespace

BorrowedOrder orderObjsIndexes(const CVoteSync& sync, const CVoteRes& model, ObjectRange modelRange,
                               ObjectRange range) {
    return OrderBuilder(sync, model, range).Build(modelRange);
}

}  // namespace tav

#include "preprocess/raster/contour_tracer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tav {
namespace {

constexpr std::size_t kSpareCodes = 16;

}  // namespace

void CodeBuffer::Prepend(ContourCode code, std::size_t count) { std::fill_n(GrowFront(count), count, code); }

void CodeBuffer::Append(ContourCode code, std::size_t count) { std::fill_n(GrowBack(count), count, code); }

void CodeBuffer::Append(CodeBuffer& other) {
    if (other.Size() <= Size()) {
        std::ranges::copy(other.Codes(), GrowBack(other.Size()));
    } else {
        std::ranges::copy(Codes(), other.GrowFront(Size()));
        std::swap(*this, other);
    }
}

BYTE* CodeBuffer::GrowFront(std::size_t count) {
    if (begin_ < count) MakeRoom(count);
    begin_ -= count;
    return storage_.data() + begin_;
}

BYTE* CodeBuffer::GrowBack(std::size_t count) {
    if (storage_.size() - end_ < count) MakeRoom(count);
    end_ += count;
    return storage_.data() + end_ - count;
}

/// Puts the codes in the middle, with a margin that grows with them, so that lengthening takes constant time on
/// average.
void CodeBuffer::MakeRoom(std::size_t count) {
    const std::size_t size = Size();
    const std::size_t margin = count + size / 2 + kSpareCodes;
    storage_.resize(std::max(storage_.size(), size + 2 * margin));
    const std::size_t begin = (storage_.size() - size) / 2;
    std::memmove(storage_.data() + begin, storage_.data() + begin_, size);
    begin_ = begin;
    end_ = begin + size;
}

void ContourTracer::ChainList::Add(Chain* chain) {
    chain->nextWaiting = nullptr;
    ChainList single = {chain, chain};
    Splice(single);
}

void ContourTracer::ChainList::Splice(ChainList& other) {
    if (!other.first) return;
    (first ? last->nextWaiting : first) = other.first;
    last = other.last;
    other = {};
}

// The boundary runs along the line wherever the two rows differ. So the sides of both rows, merged from left to right,
// pair up into the ends of those stretches.
void ContourTracer::AddRow(int y, std::span<const TAV_RUN> runs) {
    y_ = y;
    const std::size_t sideCount = 2 * runs.size();
    endsBelow_.clear();
    endsBelow_.reserve(sideCount);  // chains point at their ends, which must not move

    std::size_t above = 0;
    std::size_t below = 0;
    const auto nextSide = [&] {
        if (below == sideCount) return endsAbove_[above++];
        const bool isRunStart = below % 2 == 0;
        const Side side = {isRunStart ? runs[below / 2].start : runs[below / 2].end, isRunStart, nullptr};
        // At equal positions a start comes before an end, which connects runs that touch at a corner.
        const bool belowIsNext =
            above == endsAbove_.size() || side.x < endsAbove_[above].x || (side.x == endsAbove_[above].x && isRunStart);
        if (!belowIsNext) return endsAbove_[above++];
        ++below;
        return side;
    };
    while (!stopped_ && (above < endsAbove_.size() || below < sideCount)) {
        const Side left = nextSide();
        const Side right = nextSide();
        Connect(left, right);
    }
    endsAbove_.swap(endsBelow_);
}

void ContourTracer::Connect(const Side& left, const Side& right) {
    if (left.chain && right.chain) {
        Join(left, right);
    } else if (left.chain) {
        Lengthen(left, right);
    } else if (right.chain) {
        Lengthen(right, left);
    } else {
        Open(left, right);
    }
}

/// Along the top of a run that touches nothing above it, or of a gap that opens under a run.
void ContourTracer::Open(const Side& left, const Side& right) {
    Chain* chain = NewChain();
    chain->left = left.x;
    chain->right = right.x;
    chain->top = y_;
    chain->codes.Append(left.isRunStart ? CONTOUR_RIGHT : CONTOUR_LEFT, right.x - left.x);
    AddEnd(left, chain);
    AddEnd(right, chain);
}

void ContourTracer::Lengthen(const Side& above, const Side& below) {
    CodeBuffer& codes = above.chain->codes;
    const int shift = below.x - above.x;
    if (shift != 0 && above.isRunStart) codes.Prepend(shift > 0 ? CONTOUR_LEFT : CONTOUR_RIGHT, std::abs(shift));
    if (shift != 0 && !above.isRunStart) codes.Append(shift > 0 ? CONTOUR_RIGHT : CONTOUR_LEFT, std::abs(shift));
    AddEnd(below, above.chain);
}

/// Takes a chain down the side of a run of the new row.
void ContourTracer::AddEnd(const Side& side, Chain* chain) {
    Side* end = &endsBelow_.emplace_back(Side{side.x, side.isRunStart, chain});
    if (side.isRunStart) {
        chain->codes.Prepend(CONTOUR_UP);
        chain->signedArea -= side.x;
    } else {
        chain->codes.Append(CONTOUR_DOWN);
        chain->signedArea += side.x;
        chain->tail = end;
    }
    chain->left = std::min(chain->left, side.x);
    chain->right = std::max(chain->right, side.x);

    if (!arches_.empty() && arches_.back() == chain) {
        arches_.pop_back();
    } else {
        arches_.push_back(chain);
    }
}

/// Along the bottom of a run that touches nothing below it, or of a gap that a run closes.
void ContourTracer::Join(const Side& left, const Side& right) {
    const bool underRun = left.isRunStart;
    const Side& head = underRun ? left : right;
    const Side& tail = underRun ? right : left;
    head.chain->codes.Prepend(underRun ? CONTOUR_LEFT : CONTOUR_RIGHT, right.x - left.x);
    if (head.chain == tail.chain) {
        Close(*head.chain, tail.x, !underRun);
    } else {
        Merge(*tail.chain, *head.chain);
    }
}

void ContourTracer::Merge(Chain& front, Chain& back) {
    front.codes.Append(back.codes);
    front.left = std::min(front.left, back.left);
    front.top = std::min(front.top, back.top);
    front.right = std::max(front.right, back.right);
    front.signedArea += back.signedArea;
    front.waitingComponents.Splice(back.waitingComponents);
    front.waitingHoles.Splice(back.waitingHoles);
    front.tail = back.tail;
    front.tail->chain = &front;

    int endsPassed = 0;
    for (; !arches_.empty() && (arches_.back() == &front || arches_.back() == &back); ++endsPassed) arches_.pop_back();
    if (endsPassed == 1) arches_.push_back(&front);
    unused_.push_back(&back);
}

void ContourTracer::Close(Chain& chain, int x, bool isHole) {
    const std::span<const BYTE> codes = chain.codes.Codes();
    chain.x = x;
    chain.bottom = y_;
    chain.area = static_cast<int32_t>(std::abs(chain.signedArea));
    chain.firstCode = &codes.front();
    chain.lastCode = &codes.back();
    chain.closingNumber = closedCount_++;
    if (buildTree_) {
        PlaceInTree(chain, isHole);
    } else {
        Report(chain);
    }
}

/// What waits under a closed chain is inside it if it is of the other kind, and else lies beside it.
void ContourTracer::PlaceInTree(Chain& chain, bool isHole) {
    const Contour** link = &chain.firstChild;
    for (Chain* child : InClosingOrder(isHole ? chain.waitingComponents : chain.waitingHoles)) {
        *link = child;
        link = &child->nextSibling;
    }

    ChainList siblings = std::exchange(isHole ? chain.waitingHoles : chain.waitingComponents, {});
    siblings.Add(&chain);
    if (!arches_.empty()) {
        (isHole ? arches_.back()->waitingHoles : arches_.back()->waitingComponents).Splice(siblings);
        return;
    }
    for (Chain* outermost : InClosingOrder(siblings)) Report(*outermost);
}

/// Empties the list. The result lasts until the next call.
std::span<ContourTracer::Chain* const> ContourTracer::InClosingOrder(ChainList& list) {
    sorted_.clear();
    for (Chain* chain = std::exchange(list, {}).first; chain; chain = chain->nextWaiting) sorted_.push_back(chain);
    std::ranges::sort(sorted_, {}, &Chain::closingNumber);
    return sorted_;
}

void ContourTracer::Report(Chain& chain) {
    if (!stopped_) stopped_ = callback_(&chain, user_) != 0;
    ReleaseTree(chain);
}

ContourTracer::Chain* ContourTracer::NewChain() {
    if (unused_.empty()) return &pool_.emplace_back();
    Chain* chain = unused_.back();
    unused_.pop_back();
    static_cast<Contour&>(*chain) = {};
    chain->codes.Clear();
    chain->signedArea = 0;
    return chain;
}

/// The list of unused records doubles as the queue of this traversal, since trees may be too deep for recursion.
void ContourTracer::ReleaseTree(Chain& root) {
    std::size_t next = unused_.size();
    unused_.push_back(&root);
    for (; next < unused_.size(); ++next) {
        for (const Contour* child = unused_[next]->firstChild; child; child = child->nextSibling) {
            unused_.push_back(static_cast<Chain*>(const_cast<Contour*>(child)));
        }
    }
}

}  // namespace tav

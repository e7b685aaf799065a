// Builds all outlines of a bitmap in one pass over its rows of runs.
//
// An outline under construction is a chain of codes with two open ends on the line between the last row and the next:
// its head at the left side of a run, which is walked upwards, and its tail at the right side of one. Each new row
// lengthens the ends, opens chains, joins two chains into one, or closes a chain with itself.
#pragma once

#include <tav/contours.hpp>
#include <tav/runs.hpp>

#include <cstddef>
#include <deque>
#include <span>
#include <vector>

namespace tav {

/// A sequence of codes that grows at both ends.
class CodeBuffer {
public:
    std::span<const BYTE> Codes() const { return {storage_.data() + begin_, end_ - begin_}; }
    std::size_t Size() const { return end_ - begin_; }

    /// Keeps the storage.
    void Clear() { begin_ = end_ = storage_.size() / 2; }
    void Prepend(ContourCode code, std::size_t count = 1);
    void Append(ContourCode code, std::size_t count = 1);
    /// Takes the codes of `other`, by copying the shorter of the two. What `other` holds afterwards has no meaning.
    void Append(CodeBuffer& other);

private:
    BYTE* GrowFront(std::size_t count);
    BYTE* GrowBack(std::size_t count);
    void MakeRoom(std::size_t count);

    std::vector<BYTE> storage_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
};

class ContourTracer {
public:
    ContourTracer(bool buildTree, ContourCallback callback, void* user)
        : buildTree_(buildTree), callback_(callback), user_(user) {}

    /// Takes the runs of row `y`. Rows come from the top without a gap, and an empty row below the last closes all.
    void AddRow(int y, std::span<const TAV_RUN> runs);

    /// The callback has asked to stop.
    bool Stopped() const { return stopped_; }
    UINT ClosedCount() const { return closedCount_; }

private:
    struct Chain;
    struct Side;

    /// Closed chains, linked through `Chain::nextWaiting`.
    struct ChainList {
        Chain* first = nullptr;
        Chain* last = nullptr;

        void Add(Chain* chain);
        void Splice(ChainList& other);
    };

    struct Chain : Contour {
        CodeBuffer codes;
        int64_t signedArea;
        UINT closingNumber;
        Side* tail;  ///< Its entry among the ends above or below the line.
        /// Outlines that closed under this chain's arch. Whether they are inside it or beside it shows when it closes.
        ChainList waitingComponents;
        ChainList waitingHoles;
        Chain* nextWaiting;
    };

    /// The side of a run. Above the line it is an open end of a chain; below it, it is about to become one.
    struct Side {
        int x;
        bool isRunStart;
        Chain* chain;  ///< Null below the line.
    };

    void Connect(const Side& left, const Side& right);
    void Open(const Side& left, const Side& right);
    void Lengthen(const Side& above, const Side& below);
    void Join(const Side& left, const Side& right);
    void Merge(Chain& front, Chain& back);
    void Close(Chain& chain, int x, bool isHole);
    void AddEnd(const Side& side, Chain* chain);

    void PlaceInTree(Chain& chain, bool isHole);
    std::span<Chain* const> InClosingOrder(ChainList& list);
    void Report(Chain& chain);

    Chain* NewChain();
    void ReleaseTree(Chain& root);

    const bool buildTree_;
    const ContourCallback callback_;
    void* const user_;

    int y_ = 0;
    std::vector<Side> endsAbove_;
    std::vector<Side> endsBelow_;
    /// The chains with one end left of the point reached on the line and the other right of it, innermost last.
    std::vector<Chain*> arches_;

    std::deque<Chain> pool_;
    std::vector<Chain*> unused_;
    std::vector<Chain*> sorted_;
    UINT closedCount_ = 0;
    bool stopped_ = false;
};

}  // namespace tav

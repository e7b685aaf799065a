// Links from regions to the ones that follow them, for the steps that first decide on all links and then merge.
#pragma once

#include "layout/pipeline/pipeline.h"

namespace tav::pipeline {

/// The links must not lead in a circle from a head.
class RegionLinks {
public:
    explicit RegionLinks(const Pipeline& pipe) : pipe_(pipe), entries_(kMaxRegions) {}

    void Link(const Region& from, Region& to) {
        SetNext(from, &to);
        entries_[pipe_.IndexOf(to)].isFollower = true;
    }
    void SetNext(const Region& from, Region* to) { entries_[pipe_.IndexOf(from)].next = to; }
    Region* Next(const Region& region) const { return entries_[pipe_.IndexOf(region)].next; }
    bool IsFollower(const Region& region) const { return entries_[pipe_.IndexOf(region)].isFollower; }
    bool IsHead(const Region& region) const { return Next(region) && !IsFollower(region); }

    Chain Followers(const Region& head) const {
        Chain chain;
        for (Region* member = Next(head); member; member = Next(*member)) chain.push_back(member);
        return chain;
    }

    /// Each head takes the union of its chain.
    void UniteChains() const {
        for (Region& region : pipe_.decomp.TextPartition()) {
            if (IsHead(region)) UnionChain(region, Followers(region));
        }
    }

private:
    struct Entry {
        Region* next = nullptr;
        bool isFollower = false;
    };

    const Pipeline& pipe_;
    std::vector<Entry> entries_;
};

}  // namespace tav::pipeline

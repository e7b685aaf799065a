#include <tav/sort.hpp>

#include <algorithm>

namespace {

/// The indices from `start` up to, but without, `end`.
struct Range {
    unsigned start, end;

    unsigned size() const { return end - start; }
    unsigned last() const { return end - 1; }
};

struct Halves {
    Range lower, upper;
};

struct ByteItems {
    std::byte* base;
    size_t itemSize;
    ITEM_COMPARE compare;

    std::byte* At(unsigned index) const { return base + index * itemSize; }
    int Compare(unsigned a, unsigned b) const { return compare(At(a), At(b)); }
    void Swap(unsigned a, unsigned b) const { std::swap_ranges(At(a), At(a) + itemSize, At(b)); }
};

/// Recurses into the smaller half only, which bounds the depth and cannot change the result.
template <class Sorter>
void Quicksort(const Sorter& sorter, Range range) {
    while (range.size() > Sorter::kLargestShortRange) {
        const auto [lower, upper] = sorter.Partition(range);
        const bool lowerIsSmaller = lower.size() < upper.size();
        Quicksort(sorter, lowerIsSmaller ? lower : upper);
        range = lowerIsSmaller ? upper : lower;
    }
    sorter.SortShort(range);
}

/// The rules of `q_sort`: the pivot waits at the front, and short ranges get a selection sort.
struct ArraySorter {
    static constexpr unsigned kLargestShortRange = 7;
    ByteItems items;

    Halves Partition(Range range) const {
        const unsigned pivot = range.start;
        items.Swap(pivot, range.start + range.size() / 2);
        unsigned up = pivot + 1;
        unsigned down = range.last();
        while (true) {
            while (up < range.end && items.Compare(pivot, up) >= 0) ++up;
            while (down > pivot && items.Compare(pivot, down) <= 0) --down;
            if (down < up) break;
            items.Swap(up++, down--);
        }
        items.Swap(pivot, down);
        return {{range.start, down}, {up, range.end}};
    }

    void SortShort(Range range) const {
        for (unsigned place = range.start; place + 1 < range.end; ++place) {
            unsigned smallest = place;
            for (unsigned other = place + 1; other < range.end; ++other) {
                if (items.Compare(smallest, other) > 0) smallest = other;
            }
            if (smallest != place) items.Swap(place, smallest);
        }
    }
};

/// The rules of `QSort`: the pivot stays among the items, and its equals go to the lower half.
struct IndexSorter {
    static constexpr unsigned kLargestShortRange = 2;

    int (*compare)(unsigned, unsigned, void*);
    void (*swap)(unsigned, unsigned, void*);
    void* context;

    /// An item ties with itself even where the comparison says otherwise, which would take the partition out of its
    /// range.
    int Compare(unsigned a, unsigned b) const { return a == b ? 0 : compare(a, b, context); }
    void Swap(unsigned a, unsigned b) const { swap(a, b, context); }
    static unsigned Middle(Range range) { return range.start + (range.size() - 1) / 2; }

    Halves Partition(Range range) const {
        unsigned pivot = Middle(range);
        unsigned up = range.start;
        unsigned down = range.last();
        while (true) {
            while (up < range.end && Compare(pivot, up) >= 0) ++up;
            while (down > pivot && Compare(pivot, down) < 0) --down;
            if (up >= down) break;
            Swap(up, down);
            if (down == pivot) pivot = up;
        }
        if (up != pivot + 1) Swap(pivot, up - 1);
        return {{range.start, up - 1}, {up, range.end}};
    }

    void SortShort(Range range) const {
        if (range.size() == 2 && Compare(range.last(), range.start) < 0) Swap(range.start, range.last());
    }
};

}  // namespace

void q_sort(void* items, unsigned count, unsigned itemSize, ITEM_COMPARE compare) {
    Quicksort(ArraySorter{{static_cast<std::byte*>(items), itemSize, compare}}, {0, count});
}

void QSort(unsigned count, int (*compare)(unsigned, unsigned, void*), void (*swap)(unsigned, unsigned, void*),
           void* context) {
    Quicksort(IndexSorter{compare, swap, context}, {0, count});
}

void QSort(unsigned count, int (*compare)(unsigned, unsigned), void (*swap)(unsigned, unsigned)) {
    tav::QSortIndices(count, compare, swap);
}

void QSort(void* items, unsigned count, unsigned itemSize, ITEM_COMPARE compare) {
    const ByteItems bytes{static_cast<std::byte*>(items), itemSize, compare};
    tav::QSortIndices(
        count, [&](unsigned a, unsigned b) { return bytes.Compare(a, b); },
        [&](unsigned a, unsigned b) { bytes.Swap(a, b); });
}

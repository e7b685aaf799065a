// The library's quicksorts. Neither is stable, and page analysis depends on the order in which they leave equal items,
// so they cannot be exchanged for each other or for std::sort. All are re-entrant.
//
// A comparison is negative when its first item sorts before its second, 0 when they tie and positive otherwise.
#pragma once

#include <tav/export.h>

#include <cstddef>
#include <iterator>
#include <utility>

using ITEM_COMPARE = int (*)(const void* first, const void* second);

/// Sorts an array of items that can be moved byte by byte.
extern "C" TAV_API void q_sort(void* items, unsigned count, unsigned itemSize, ITEM_COMPARE compare);

/// Sorts items known only by their indices, so that the caller can keep parallel arrays in step.
TAV_API void QSort(unsigned count, int (*compare)(unsigned first, unsigned second, void* context),
                   void (*swap)(unsigned first, unsigned second, void* context), void* context);
TAV_API void QSort(unsigned count, int (*compare)(unsigned first, unsigned second),
                   void (*swap)(unsigned first, unsigned second));
TAV_API void QSort(void* items, unsigned count, unsigned itemSize, ITEM_COMPARE compare);

namespace tav {

/// `QSort` with callables: `compare(first, second)` and `swap(first, second)` are given indices.
template <class Compare, class Swap>
void QSortIndices(std::size_t count, Compare compare, Swap swap) {
    using Callables = std::pair<Compare&, Swap&>;
    Callables callables(compare, swap);
    QSort(
        static_cast<unsigned>(count),
        [](unsigned a, unsigned b, void* context) -> int { return static_cast<Callables*>(context)->first(a, b); },
        [](unsigned a, unsigned b, void* context) { static_cast<Callables*>(context)->second(a, b); }, &callables);
}

/// `QSort` on a vector, span or array: `compare(first, second)` is given two items.
template <class Items, class Compare>
void QSortItems(Items&& items, Compare compare) {
    QSortIndices(
        std::size(items), [&](unsigned a, unsigned b) { return compare(items[a], items[b]); },
        [&](unsigned a, unsigned b) { std::swap(items[a], items[b]); });
}

}  // namespace tav

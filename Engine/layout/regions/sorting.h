// Sorting by a key with the library's quicksort, whose order of ties the later steps depend on.
#pragma once

#include <compare>
#include <tav/sort.hpp>
#include <tuple>

namespace tav {

/// `key(item)` gives a number, or a tuple of numbers with the most significant first.
template <class Items, class Key>
void QSortByKey(Items&& items, Key key) {
    QSortItems(items, [&](const auto& a, const auto& b) {
        const auto order = key(a) <=> key(b);
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    });
}

}  // namespace tav

// The integer mean and variance by which the text model decides whether edges line up.
#pragma once

#include <cstdint>
#include <functional>
#include <ranges>

namespace tav {

struct Spread {
    int mean = 0;
    int64_t variance = 0;  ///< about the truncated mean
};

/// Of the values that `valueOf` gives for the items; zeros when there are none.
template <class Items, class ValueOf = std::identity>
Spread SpreadOf(const Items& items, ValueOf valueOf = {}) {
    const int64_t count = std::ranges::ssize(items);
    if (count == 0) return {};
    int64_t sum = 0;
    for (const auto& item : items) sum += std::invoke(valueOf, item);
    const int64_t mean = sum / count;
    int64_t squares = 0;
    for (const auto& item : items) {
        const int64_t difference = std::invoke(valueOf, item) - mean;
        squares += difference * difference;
    }
    return {static_cast<int>(mean), squares / count};
}

}  // namespace tav

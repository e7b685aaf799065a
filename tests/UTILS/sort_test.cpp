// Page analysis depends on the order in which the sorts leave ties, so they are held against plain models that take
// every step as written, with the comparisons that the library's callers pass and with ones that order nothing.
#include <gtest/gtest.h>
#include <tav/sort.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <span>
#include <string>

namespace {

struct Item {
    int key, identity;
    bool operator==(const Item&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Item& item) {
        return out << item.key << '#' << item.identity;
    }
};

using Comparison = int (*)(const Item&, const Item&);

int ThreeWay(const Item& a, const Item& b) { return a.key - b.key; }

/// "Before" or not, as the callers that sort marks and edges ask: never positive.
int Before(const Item& a, const Item& b) { return a.key < b.key ? -1 : 0; }

/// An answer fixed for each pair of items but consistent with no order; only an item ties with itself. A sort that
/// skips a comparison or a step of its algorithm leaves these items in another order.
int Arbitrary(const Item& a, const Item& b) {
    if (a.identity == b.identity) return 0;
    std::uint32_t mixed = static_cast<std::uint32_t>(a.identity) * 2654435761u ^ static_cast<std::uint32_t>(b.identity);
    mixed = (mixed ^ mixed >> 15) * 2246822519u;
    return static_cast<int>((mixed ^ mixed >> 13) % 3) - 1;
}

struct NamedComparison {
    const char* name;
    Comparison compare;
    bool orders;  ///< whether the result is in ascending order of key
};

const NamedComparison kComparisons[] = {
    {"three-way", ThreeWay, true}, {"before", Before, true}, {"arbitrary", Arbitrary, false}};

/// The array sort: the middle item waits at the front as the pivot, and two to seven items get a selection sort.
void ArraySortModel(std::span<Item> items, Comparison compare) {
    while (items.size() > 7) {
        const size_t last = items.size() - 1;
        std::swap(items[0], items[items.size() / 2]);
        size_t i = 1, j = last;
        while (true) {
            while (i <= last && compare(items[0], items[i]) >= 0) ++i;
            while (j > 0 && compare(items[0], items[j]) <= 0) --j;
            if (j < i) break;
            std::swap(items[i], items[j]);
        }
        std::swap(items[0], items[j]);
        ArraySortModel(items.first(j), compare);
        if (i >= last) return;
        items = items.subspan(i);
    }
    for (size_t place = 0; place + 1 < items.size(); ++place) {
        size_t smallest = place;
        for (size_t other = place + 1; other < items.size(); ++other) {
            if (compare(items[smallest], items[other]) > 0) smallest = other;
        }
        std::swap(items[place], items[smallest]);
    }
}

/// The index sort: the pivot stays among the items and its equals go below it. Ranges wait on a stack of their own,
/// the lower one on top, so that they are sorted in the order of the recursion without its depth.
void IndexSortModel(std::span<Item> all, Comparison compare) {
    struct Range {
        size_t start, end;
    };
    for (std::vector<Range> pending{{0, all.size()}}; !pending.empty();) {
        auto [start, end] = pending.back();
        pending.pop_back();
        while (end - start >= 2) {
            if (end - start == 2) {
                if (compare(all[start + 1], all[start]) < 0) std::swap(all[start], all[start + 1]);
                break;
            }
            const size_t last = end - 1;
            size_t pivot = (start + last) / 2, i = start, j = last;
            while (true) {
                while (i <= last && compare(all[pivot], all[i]) >= 0) ++i;
                while (j > pivot && compare(all[pivot], all[j]) < 0) --j;
                if (i >= j) break;
                std::swap(all[i], all[j]);
                if (j == pivot) pivot = i;
            }
            if (i != pivot + 1) std::swap(all[pivot], all[i - 1]);
            pending.push_back({i, end});
            pending.push_back({start, i - 1});
            break;
        }
    }
}

struct Input {
    std::string name;
    std::vector<Item> items;
};

std::vector<Input> Inputs() {
    std::mt19937 random(4);
    const auto uniform = [&](int) { return static_cast<int>(random() % 5000); };
    const auto fewValues = [&](int) { return static_cast<int>(random() % 5); };
    // Many items on two values among spread ones: the pivot is often the largest of a long run of ties.
    const auto twoCommonValues = [&](int) {
        const int draw = static_cast<int>(random() % 100);
        return draw < 20 ? 100 : draw < 40 ? 200 : static_cast<int>(random() % 5000);
    };
    const auto ascending = [](int index) { return index; };
    const auto descending = [](int index) { return -index; };
    const auto equal = [](int) { return 0; };
    const auto organPipe = [](int index) { return std::min(index, 2000 - index); };
    const std::pair<const char*, std::function<int(int)>> kinds[] = {
        {"uniform", uniform},     {"few values", fewValues},  {"two common values", twoCommonValues},
        {"ascending", ascending}, {"descending", descending}, {"all equal", equal},
        {"organ pipe", organPipe}};

    std::vector<Input> inputs;
    for (const int count : {0, 1, 2, 3, 7, 8, 9, 64, 600, 3000}) {
        for (const auto& [kind, key] : kinds) {
            Input& input = inputs.emplace_back(std::string(kind) + " of " + std::to_string(count));
            for (int index = 0; index < count; ++index) input.items.push_back({key(index), index});
        }
    }
    return inputs;
}

TEST(Sort, ArraySortLeavesItemsAsItsModelDoes) {
    static Comparison current;
    for (const auto& [name, compare, orders] : {kComparisons[0], kComparisons[2]}) {
        current = compare;
        for (Input input : Inputs()) {
            SCOPED_TRACE(input.name + ", " + name);
            std::vector<Item> expected = input.items;
            ArraySortModel(expected, compare);
            q_sort(input.items.data(), input.items.size(), sizeof(Item), [](const void* a, const void* b) {
                return current(*static_cast<const Item*>(a), *static_cast<const Item*>(b));
            });
            if (orders) {
                ASSERT_TRUE(std::ranges::is_sorted(expected, {}, &Item::key));
            }
            ASSERT_EQ(input.items, expected);
        }
    }
}

TEST(Sort, AllFormsOfQSortLeaveItemsAsTheirModelDoes) {
    static Comparison current;
    static std::vector<Item> byIndex;
    for (const auto& [name, compare, orders] : kComparisons) {
        current = compare;
        for (const Input& input : Inputs()) {
            SCOPED_TRACE(input.name + ", " + name);
            std::vector<Item> expected = input.items, withContext = input.items, byAddress = input.items;
            byIndex = input.items;
            IndexSortModel(expected, compare);
            if (orders) {
                ASSERT_TRUE(std::ranges::is_sorted(expected, {}, &Item::key));
            }

            tav::QSortItems(withContext, compare);
            QSort(byAddress.data(), byAddress.size(), sizeof(Item), [](const void* a, const void* b) {
                return current(*static_cast<const Item*>(a), *static_cast<const Item*>(b));
            });
            QSort(
                byIndex.size(), [](unsigned a, unsigned b) { return current(byIndex[a], byIndex[b]); },
                [](unsigned a, unsigned b) { std::swap(byIndex[a], byIndex[b]); });
            ASSERT_EQ(withContext, expected);
            ASSERT_EQ(byAddress, expected);
            ASSERT_EQ(byIndex, expected);
        }
    }
}

// Taken as written, the partition stops at a pivot that sorts before itself, and then swaps it with the index below
// the range: for the first range, an index of -1.
TEST(Sort, QSortStaysWithinItsItemsWhenAComparisonPutsAnItemBeforeItself) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<int> keys(3 + random() % 60);
        for (int& key : keys) key = static_cast<int>(random() % 10);
        bool inRange = true;
        tav::QSortIndices(
            keys.size(),
            [&](unsigned a, unsigned b) {
                inRange = inRange && a < keys.size() && b < keys.size();
                return keys.at(a) <= keys.at(b) ? -1 : 1;
            },
            [&](unsigned a, unsigned b) {
                inRange = inRange && a < keys.size() && b < keys.size();
                if (inRange) std::swap(keys[a], keys[b]);
            });
        ASSERT_TRUE(inRange) << "trial " << trial;
        ASSERT_TRUE(std::ranges::is_sorted(keys)) << "trial " << trial;
    }
}

TEST(Sort, QSortComparesTwoItemsOnceAndSwapsThemOnlyIfTheLaterSortsFirst) {
    for (const int answer : {-1, 0, 1}) {
        std::vector<std::pair<unsigned, unsigned>> comparisons, swaps;
        tav::QSortIndices(
            2, [&](unsigned a, unsigned b) { return comparisons.emplace_back(a, b), answer; },
            [&](unsigned a, unsigned b) { swaps.emplace_back(a, b); });
        EXPECT_EQ(comparisons, (std::vector<std::pair<unsigned, unsigned>>{{1, 0}}));
        EXPECT_EQ(swaps.size(), answer < 0 ? 1u : 0u);
    }
}

}  // namespace

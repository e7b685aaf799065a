// Page analysis depends on the order in which the sorts leave ties, so they are held against plain models.
#include <gtest/gtest.h>
#include <tav/sort.hpp>

#include <algorithm>
#include <random>
#include <span>

namespace {

struct Item {
    int key, identity;
    bool operator==(const Item&) const = default;
};

int CompareItems(const void* a, const void* b) {
    return static_cast<const Item*>(a)->key - static_cast<const Item*>(b)->key;
}

void ArraySortModel(std::span<Item> items) {
    while (items.size() > 7) {
        const int last = static_cast<int>(items.size()) - 1;
        std::swap(items[0], items[items.size() / 2]);
        int i = 1, j = last;
        for (;; std::swap(items[i], items[j])) {
            while (i <= last && items[0].key >= items[i].key) ++i;
            while (j > 0 && items[0].key <= items[j].key) --j;
            if (j < i) break;
        }
        std::swap(items[0], items[j]);
        ArraySortModel(items.first(j));
        items = items.subspan(i);
    }
    for (auto place = items.begin(); place != items.end(); ++place) {
        std::iter_swap(place, std::ranges::min_element(place, items.end(), {}, &Item::key));
    }
}

void IndexSortModel(std::span<Item> items) {
    for (std::vector<std::span<Item>> pending{items}; !pending.empty();) {
        items = pending.back();
        pending.pop_back();
        const int last = static_cast<int>(items.size()) - 1;
        if (last == 1 && items[1].key < items[0].key) std::swap(items[0], items[1]);
        if (last < 2) continue;
        int pivot = last / 2, i = 0, j = last;
        while (true) {
            while (i <= last && items[pivot].key >= items[i].key) ++i;
            while (j > pivot && items[pivot].key < items[j].key) --j;
            if (i >= j) break;
            std::swap(items[i], items[j]);
            if (j == pivot) pivot = i;
        }
        std::swap(items[pivot], items[i - 1]);
        pending.insert(pending.end(), {items.subspan(i), items.first(i - 1)});
    }
}

std::vector<std::vector<Item>> Inputs() {
    std::mt19937 random(4);
    std::vector<std::vector<Item>> inputs;
    for (const int count : {0, 1, 2, 3, 7, 8, 9, 64, 1000, 10000}) {
        std::vector<Item> kinds[5];
        for (int index = 0; index < count; ++index) {
            const int keys[] = {static_cast<int>(random() % 5000), static_cast<int>(random() % 5), index, -index, 0};
            for (int kind = 0; kind < 5; ++kind) kinds[kind].push_back({keys[kind], index});
        }
        inputs.insert(inputs.end(), std::begin(kinds), std::end(kinds));
    }
    return inputs;
}

TEST(Sort, ArraySortLeavesTiesAsItsModelDoes) {
    for (std::vector<Item> items : Inputs()) {
        std::vector<Item> expected = items;
        ArraySortModel(expected);
        q_sort(items.data(), items.size(), sizeof(Item), CompareItems);
        ASSERT_TRUE(std::ranges::is_sorted(items, {}, &Item::key));
        ASSERT_EQ(items, expected);
    }
}

TEST(Sort, AllFormsOfQSortLeaveTiesAsTheirModelDoes) {
    static std::vector<Item> byIndex;
    for (std::vector<Item> expected : Inputs()) {
        std::vector<Item> withContext = expected, byAddress = expected;
        byIndex = expected;
        IndexSortModel(expected);
        ASSERT_TRUE(std::ranges::is_sorted(expected, {}, &Item::key));

        tav::QSortItems(withContext, [](const Item& a, const Item& b) { return a.key - b.key; });
        QSort(byAddress.data(), byAddress.size(), sizeof(Item), CompareItems);
        QSort(
            byIndex.size(), [](unsigned a, unsigned b) { return byIndex[a].key - byIndex[b].key; },
            [](unsigned a, unsigned b) { std::swap(byIndex[a], byIndex[b]); });
        ASSERT_EQ(withContext, expected);
        ASSERT_EQ(byAddress, expected);
        ASSERT_EQ(byIndex, expected);
    }
}

TEST(Sort, QSortIsNotQuadraticOnEqualItems) {
    long comparisons = 0;
    tav::QSortIndices(
        100000, [&](unsigned, unsigned) { return ++comparisons, 0; }, [](unsigned, unsigned) {});
    EXPECT_LT(comparisons, 200000);
}

}  // namespace

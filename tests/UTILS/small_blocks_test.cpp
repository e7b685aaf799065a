/*
 * Drives the allocator of small cells and holds its counters against figures worked out here.
 * Memory in use is compared with a sum kept for the live cells, and total memory with whole
 * blocks. The counters cover the process, so the fixture sets earlier allocations aside and the
 * tests measure from a value taken at their start.
 */
#include <gtest/gtest.h>
#include <tav/memory.hpp>

#include <algorithm>
#include <random>

#include "UTILS/log_capture.h"

namespace tav::test {
namespace {

// Holds 157 cells of 128 bytes, 20096 bytes in all, so a 158th cell takes a second block.
constexpr int kBlockBytes = 20168;

/// Hides what static objects have allocated.
class SmallBlocks : public testing::Test {
protected:
    SmallBlocks() {
        tidyup_fastmem();
        isolate_static_structures();
    }
    ~SmallBlocks() override { reclaim_static_structures(); }
};

struct Cell {
    char* bytes;
    int size;
    bool isString;
    char pattern;

    // A string of 8 counts as 9 and takes 16 bytes. A string of 128 comes to 129, past the pooled
    // sizes, and adds nothing.
    int PooledBytes() const { return size + isString > 128 ? 0 : (size + isString + 7) / 8 * 8; }
    void Free() const { isString ? free_str(bytes) : free_small(bytes, size); }
};

TEST_F(SmallBlocks, RandomUseKeepsEveryLiveCellIntact) {
    reclaim_static_structures();
    std::mt19937 random(1);
    std::vector<Cell> cells;
    int expectedUse = get_used_memory();
    for (int step = 0; step < 60000 || !cells.empty(); ++step) {
        // In each round of 20000 steps the first 12000 gain about 6000 cells, and the other 8000
        // drain them. Steps from 60000 on only free.
        const bool growing = step < 60000 && step % 20000 < 12000;
        if (cells.empty() || (growing && random() % 4 != 0)) {
            Cell cell{nullptr, static_cast<int>(random() % 140 + 1), random() % 3 == 0, static_cast<char>(step)};
            cell.bytes = cell.isString ? alloc_str(cell.size) : static_cast<char*>(_alloc_small(cell.size));
            std::fill_n(cell.bytes, cell.size, cell.pattern);
            expectedUse += cell.PooledBytes();
            cells.push_back(cell);
        } else {
            std::swap(cells[random() % cells.size()], cells.back());
            const Cell cell = cells.back();
            ASSERT_EQ(std::count(cell.bytes, cell.bytes + cell.size, cell.pattern), cell.size);
            cell.Free();
            expectedUse -= cell.PooledBytes();
            cells.pop_back();
        }
        // As 997 and 1000 share no factor, tidying up falls at changing points between setting
        // aside and reclaiming.
        if (step % 997 == 0) tidyup_fastmem();
        if (step % 1000 == 500) isolate_static_structures();
        if (step % 1000 == 0) {
            reclaim_static_structures();
            ASSERT_EQ(get_used_memory(), expectedUse);
        }
    }
}

TEST_F(SmallBlocks, TidyUpReleasesOnlyWhollyFreeBlocks) {
    const int before = get_total_memory();
    std::vector<void*> cells{_alloc_small(128)};
    EXPECT_EQ(get_total_memory() - before, kBlockBytes);
    while (cells.size() < 158) cells.push_back(_alloc_small(121));
    // Sizes 121 and 128 share one kind of cell. Only the 158th stays live, and it keeps the second
    // block.
    for (size_t index = 0; index < 157; ++index) free_small(cells[index], 128);
    EXPECT_EQ(get_total_memory() - before, 2 * kBlockBytes);
    tidyup_fastmem();
    EXPECT_EQ(get_total_memory() - before, kBlockBytes);
    free_small(cells.back(), 128);
}

TEST_F(SmallBlocks, FreeingASetAsideCellSparesTheNewerOne) {
    void* older = _alloc_small(40);
    isolate_static_structures();
    void* newer = _alloc_small(40);
    const int total = get_total_memory();
    free_small(older, 40);
    tidyup_fastmem();
    EXPECT_EQ(get_total_memory(), total - kBlockBytes);
    EXPECT_EQ(ThrownMessage([&] { free_small(newer, 40); }), "");
}

TEST_F(SmallBlocks, ReportsLeaksAndMisuse) {
    const LogCapture log;
    check_structures();
    EXPECT_EQ(log.entries.size(), 1u);
    char* text = alloc_str(8);
    EXPECT_EQ(_alloc_small(0), nullptr);
    EXPECT_EQ(log.entries.size(), 3u);

    EXPECT_EQ(ThrownMessage([] { _alloc_small(-2); }), "Negative struct size requested:-2");
    EXPECT_EQ(ThrownMessage([&] { free_str(text + 1); }), "Bad pointer passed to free_str");
    // The text lies in a 16-byte cell, so no cell of the kind for 100 bytes is in use and the
    // count would fall below zero.
    EXPECT_EQ(ThrownMessage([&] { free_small(text, 100); }), "Negative number of structs of size 100 in use");
    void* other = _alloc_small(100);  // The refused cell was not put among the free ones.
    EXPECT_NE(other, text);
    free_small(other, 100);
    free_str(text);
}

}  // namespace
}  // namespace tav::test

/*
 * Checks the diagnostic allocator, the fault flags and the log through their public functions. The
 * allocator test compares statistics taken before, during and after the life of one array.
 */
#include <gtest/gtest.h>
#include <tav/diagnostics.hpp>

#include <algorithm>
#include <string>

namespace {

TEST(DiagnosticsAllocator, ZeroFillsGrowthAndSurvivesARefusedResize) {
    TAV_MEMORY_STAT before{}, after{};
    RmMemGetStat(&before);
    {
        auto array = tav::AllocateArray<int>(100);
        std::fill_n(array.get(), 100, 7);
        ASSERT_TRUE(tav::ResizeArray(array, 10));
        ASSERT_TRUE(tav::ResizeArray(array, 100));
        // Shrinking to 10 keeps ten sevens; growing back must give 90 zeros, not the old values.
        EXPECT_EQ(std::count(array.get(), array.get() + 100, 0), 90);

        // Neither size can be met, and the array must stay valid at 100 * 4 = 400 bytes.
        EXPECT_FALSE(tav::ResizeArray(array, SIZE_MAX / 2));
        EXPECT_EQ(TavDiagRealloc(array.get(), SIZE_MAX - 4, 0), nullptr);
        EXPECT_TRUE(RmMemCheckPtr(array.get()));
        EXPECT_FALSE(RmMemCheckPtr(array.get() + 4));
        RmMemGetStat(&after);
        EXPECT_EQ(after.bytes - before.bytes, 400u);
    }
    RmMemGetStat(&after);
    EXPECT_EQ(after.blocks, before.blocks);
    EXPECT_TRUE(RmMemCheckHeap(0));
}

TEST(Diagnostics, KeepsFaultFlagsApart) {
    Tav2SetGPFFlag(60050);
    EXPECT_TRUE(TavDiagIsFaultFlagSet(60050));
    // 32 lower is the same bit position in the neighbouring 32-bit word.
    EXPECT_FALSE(TavDiagIsFaultFlagSet(60050 - 32));
}

TEST(Diagnostics, PassesOnLinesOfRegisteredModulesOnly) {
    static std::string lines;
    TavDiagSetLogSink([](const char* module, const char* file, int line, const char* text) {
        lines += std::string(module) + ' ' + file + ':' + std::to_string(line) + ' ' + text;
    });
    // Module 63 is not registered yet, so this line is dropped.
    TavDiagLog(63, "a", 1, "lost");
    TavDiagCreateLogModule(63, "Test");
    TavDiagLog(63, "b", 2, "%d kept", 1);
    TavDiagSetLogSink(nullptr);
    EXPECT_EQ(lines, "Test b:2 1 kept");
}

}  // namespace

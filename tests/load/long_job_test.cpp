// A long document takes no more of the process than a short one.
#include <malloc.h>

#include <algorithm>

#include "load/load_fixture.h"

namespace tav::test {
namespace {

class LongJob : public LoadTest {
protected:
    struct Usage {
        std::ptrdiff_t heapBytes, descriptors, threads, tempFiles;
    };

    Usage CurrentUsage() const {
        const auto count = [](const char* folder) {
            return std::distance(std::filesystem::directory_iterator(folder), {});
        };
        script_->TakeCalls();           // The script's log would grow.
        const auto heap = mallinfo2();  // Zero under a sanitizer, which has an allocator of its own.
        return {static_cast<std::ptrdiff_t>(heap.uordblks + heap.hblkhd), count("/proc/self/fd"),
                count("/proc/self/task"), TempFileCount()};
    }
};

TEST_F(LongJob, TwoHundredPagesNeedWhatTwentyDo) {
    if (!Start()) return;
    constexpr int kPages = 200, kWarmPages = 20;
    constexpr int kHeapSlack = 64 << 10;  // little more than the pixels of one page
    WritePages("in.tif", kPages);
    static std::vector<Usage> afterPage;
    afterPage.reserve(kPages);
    static const auto notePage = [this] { afterPage.push_back(CurrentUsage()); };
    const auto measure = [](int) { return notePage(), 1; };

    const Usage before = CurrentUsage();
    ASSERT_EQ(TavProcessPages(document_.c_str(), measure, nullptr), TAV_OK);
    ASSERT_EQ(std::ssize(afterPage), kPages);
    const Usage &warm = afterPage[kWarmPages], &last = afterPage.back(), after = CurrentUsage();
    EXPECT_LT(last.heapBytes, warm.heapBytes + kHeapSlack);
    EXPECT_EQ(last.descriptors, warm.descriptors);
    EXPECT_EQ(last.threads, warm.threads);
    EXPECT_EQ(last.tempFiles, warm.tempFiles);
    EXPECT_EQ(after.descriptors, before.descriptors);
    EXPECT_EQ(after.tempFiles, before.tempFiles);
    EXPECT_GE(std::ranges::count_if(ReadFileText(document_), [](char byte) { return byte >= 'A'; }), kPages);
}

}  // namespace
}  // namespace tav::test

// The votes of two and three of the shipped engines on a page that they do not all read alike.

#include <algorithm>
#include <map>
#include <numeric>

#include "engines/reading.h"

namespace tav::test {
namespace {

/// Characters to insert, delete or change, blanks and line ends included.
size_t EditDistance(std::u16string_view truth, std::u16string_view text) {
    std::vector<size_t> row(text.size() + 1);
    std::iota(row.begin(), row.end(), 0);
    for (const char16_t expected : truth) {
        size_t diagonal = row[0]++;
        for (size_t i = 1; i <= text.size(); ++i) {
            const size_t replaced = diagonal + (text[i - 1] != expected);
            diagonal = row[i];
            row[i] = std::min({replaced, row[i] + 1, row[i - 1] + 1});
        }
    }
    return row.back();
}

/// Small type at a low resolution, with dirt: the engines' different views of a line then give different readings.
TestPage NoisyPage() {
    TestPage page({1400, 1000}, 150);
    page.Paragraph({60, 60, 1340, 940}, Prose(260, 3), {.points = 7});
    page.Speckle(9000, 1, 5);
    return page;
}

class Votes : public testing::Test {
    StartedLibrary library_;
};

TEST_F(Votes, CostNoMoreThanTheWorstEngineAndMarkWhatTheyChange) {
    const TestPage page = NoisyPage();
    const ImagePtr image = ZonedImage(page);
    std::map<tagRECOGNITIONMODULE, size_t> errors;
    std::map<tagRECOGNITIONMODULE, bool> changed;
    for (const tagRECOGNITIONMODULE module : {RM_KUMBO, RM_CORE, RM_KELVEX, RM_VOTE_2, RM_VOTE_3}) {
        SCOPED_TRACE(module);
        errors[module] = EditDistance(page.Text(), Read(*image, module));
        changed[module] = std::ranges::any_of(
            image->Letters(), [](const tagLETTER& letter) { return (letter.marks & TAV_MARK_CHANGED_BY_VOTE) != 0; });
    }
    EXPECT_LE(errors[RM_VOTE_2], std::max(errors[RM_KUMBO], errors[RM_CORE]));
    EXPECT_LE(errors[RM_VOTE_3], std::max({errors[RM_KUMBO], errors[RM_CORE], errors[RM_KELVEX]}));
    EXPECT_TRUE(changed[RM_VOTE_2]);
    EXPECT_TRUE(changed[RM_VOTE_3]);
    EXPECT_FALSE(changed[RM_CORE]);
}

TEST_F(Votes, OnOneProcessorAllThreeEnginesReadWithOneRecogniser) {
    const ImagePtr image = ZonedImage(NoisyPage());
    const OnOneProcessor one;
    const double before = HeapMegabytes();
    Read(*image, RM_CORE);
    const double oneRecogniser = HeapMegabytes() - before;
    if (oneRecogniser < 1) GTEST_SKIP() << "the allocator is not the C library's";
    Read(*image, RM_VOTE_3);
    EXPECT_LT(HeapMegabytes() - before, 1.5 * oneRecogniser);
}

}  // namespace
}  // namespace tav::test

/*
 * Checks where LinkSide cuts a line of two letters, one wide and one narrow, into fragments. Each
 * case sets the two boxes, aligns the line with an identical copy of itself, collects the
 * fragments of the whole side and compares the object at which each one starts. A single start at
 * 0 means that the letters stayed together, a second one at 1 that the narrow letter was cut off.
 */
#include <gtest/gtest.h>

#include "voting/experts_fixture.h"
#include "voting/ordering/link_side.h"

namespace tav::test {
namespace {

/// A wide letter and a narrow one on one line, neither a word end.
struct Pair {
    const char* what;
    RECT wide;
    RECT narrow;
    bool together;
};

class FragmentCutting : public testing::TestWithParam<Pair> {
protected:
    /// Where the fragments of a side start.
    std::vector<UINT> FragmentStarts(const Letters& letters) {
        const CVoteRes result = page_.Result(letters), copy = page_.Result(letters);
        CVoteSync sync;
        sync.MakeDifferences(&result, &copy, nullptr, nullptr);
        LinkSide side(sync, VOTE_SIDE_FIRST, {0, result.GetObjNum()});
        side.collectLinkFragmentsP();
        std::vector<UINT> starts;
        for (const CFragment& fragment : side.fragments) starts.push_back(fragment.first);
        return starts;
    }

    ExpertsPage page_;
};

TEST_P(FragmentCutting, ANarrowLetterBesideAWideOneIsAFragmentOfItsOwn) {
    const Pair& pair = GetParam();
    Letters letters = GridLetters("Wi");
    SetBox(letters[0], pair.wide);
    SetBox(letters[1], pair.narrow);
    const std::vector<UINT> starts = pair.together ? std::vector<UINT>{0} : std::vector<UINT>{0, 1};
    EXPECT_EQ(FragmentStarts(letters), starts);
}

// The first two narrow boxes are 8 wide against 50 and begin at or beyond the wide one's right
// edge, so they are cut off. In the third the narrow box, 33 to 53, lies within 10 to 53, and in
// the last the widths are 20 and 18.
INSTANTIATE_TEST_SUITE_P(Boxes, FragmentCutting,
                         testing::Values(Pair{"with a small gap", {10, 10, 60, 40}, {62, 10, 70, 40}, false},
                                         Pair{"touching", {10, 10, 60, 40}, {60, 10, 68, 40}, false},
                                         Pair{"mostly within", {10, 10, 53, 40}, {33, 10, 53, 40}, true},
                                         Pair{"of like widths", {10, 10, 30, 40}, {32, 10, 50, 40}, true}),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             std::erase(name, ' ');
                             return name;
                         });

}  // namespace
}  // namespace tav::test

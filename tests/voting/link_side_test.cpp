/*
 * Tests LinkSide directly: how it cuts a side into fragments and how it forms lines from them.
 * OneSide aligns a result with its own copy and collects the fragments at once, so that a test can
 * read or change them. Lines are computed from the fragments by a separate call, which has to
 * follow any insertion that is to show in them.
 */
#include <gtest/gtest.h>

#include "voting/experts_fixture.h"
#include "voting/ordering/link_side.h"

namespace tav::test {
namespace {

/// One side of a page that both engines read alike, all of it one part.
class OneSide {
public:
    OneSide(const ExpertsPage& page, const Letters& letters) : result_(page.Result(letters)), copy_(result_) {
        sync_.MakeDifferences(&result_, &copy_, nullptr, nullptr);
        // The side is built in the body and not in the initialiser list because sync_ must hold
        // the differences first.
        side.emplace(sync_, VOTE_SIDE_FIRST, ObjectRange{0, result_.GetObjNum()});
        side->collectLinkFragmentsP();
    }

    std::vector<UINT> FragmentStarts() const {
        std::vector<UINT> starts;
        for (const CFragment& fragment : side->fragments) starts.push_back(fragment.first);
        return starts;
    }

    std::optional<LinkSide> side;

private:
    // Stays declared before copy_, which is initialised from it.
    const CVoteRes result_;
    const CVoteRes copy_;
    CVoteSync sync_;
};

/// A wide letter and a narrow one on one line, neither a word end.
struct Pair {
    const char* what;
    RECT wide;
    RECT narrow;
    bool together;
};

class FragmentCutting : public testing::TestWithParam<Pair> {
protected:
    ExpertsPage page_;
};

TEST_P(FragmentCutting, ANarrowLetterBesideAWideOneIsAFragmentOfItsOwn) {
    const Pair& pair = GetParam();
    Letters letters = GridLetters("Wi");
    SetBox(letters[0], pair.wide);
    SetBox(letters[1], pair.narrow);
    const std::vector<UINT> starts = pair.together ? std::vector<UINT>{0} : std::vector<UINT>{0, 1};
    EXPECT_EQ(OneSide(page_, letters).FragmentStarts(), starts);
}

INSTANTIATE_TEST_SUITE_P(Boxes, FragmentCutting,
                         testing::Values(Pair{"with a small gap", {10, 10, 60, 40}, {62, 10, 70, 40}, false},
                                         Pair{"touching", {10, 10, 60, 40}, {60, 10, 68, 40}, false},
                                         Pair{"mostly within", {10, 10, 53, 40}, {33, 10, 53, 40}, true},
                                         Pair{"of like widths", {10, 10, 30, 40}, {32, 10, 50, 40}, true}),
                         [](const auto& info) {
                             // gtest takes only letters, digits and underscores in these names, so
                             // the blanks are removed.
                             std::string name = info.param.what;
                             std::erase(name, ' ');
                             return name;
                         });

TEST(LinkSideLines, ALineOfInsertedTextAloneHasAveragesOfNothing) {
    const ExpertsPage page;
    OneSide one(page, GridLetters("ab\ncd"));
    LinkSide& side = *one.side;
    ASSERT_EQ(one.FragmentStarts(), (std::vector<UINT>{0, 2}));
    const CVRect inserted = CVRect::FromEdges(10, 100, 40, 130);
    // The new fragment goes between the two lines and has a line end on either side, so it forms a
    // line alone. It names object 2, the c that follows, as its position.
    side.Insert(1, {.box = inserted,
                    .first = 2,
                    .flagsBefore = VOTE_MARK_LINE_END,
                    .flagsLast = VOTE_MARK_LINE_END,
                    .state = FRAG_INSERTED});

    side.calculateLinesfromFragments();
    const std::vector<line_average>& lines = side.LineAverages();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_GT(lines[0].bottom, 0u);
    // No letter of this side lies on the inserted line, so its averages must come out as zeros.
    EXPECT_EQ(std::tuple(lines[1].top, lines[1].bottom, lines[1].base), std::tuple(0u, 0u, 0u));
    EXPECT_GT(lines[2].bottom, 0u);
    // LineAverages is indexed from 0 while getLineRect counts from firstLine, so 1 and firstLine +
    // 1 are the same line. Its box is that of the inserted fragment.
    EXPECT_EQ(side.getLineRect(side.firstLine + 1), inserted);
}

}  // namespace
}  // namespace tav::test

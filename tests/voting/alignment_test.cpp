/*
 * Tests the alignment of two readings of a page, from the links between overlapping boxes to the
 * views that cut both texts into agreeing and differing parts. Hand-made grids pin down single
 * rules, and randomly damaged pages are compared with a slow search through all pairs. An
 * alignment is made in steps: link the objects, mark the differences, then ask for views. The last
 * test covers the cache that keeps such alignments and passes differing letters on as rivals.
 */
#include <gtest/gtest.h>

#include <random>
#include <tav/vote_sync.hpp>

#include "support/page_image.h"
#include "support/started_library.h"
#include "voting/vote_letters.h"

namespace tav::test {
namespace {

class VoteAlignment : public testing::Test {
    StartedLibrary library_;
};

using Bits = std::vector<UINT>;

// The alignment is given the addresses of both results. It is declared last, so it is built after
// them and destroyed before them.
struct Pair {
    Pair(const Letters& a, const Letters& b) : first(ResultOf(a)), second(ResultOf(b)) {
        sync.Syncronize(&first, &second);
        sync.Differ();
    }

    CVoteRes first;
    CVoteRes second;
    CVoteSync sync;
};

Bits BitsOf(const CVoteSync& sync, VoteSide side, differin_t mask) {
    Bits bits;
    for (UINT i = 0; i < sync.Result(side).GetObjNum(); ++i) bits.push_back(sync.Links(side).GetDiff(i) & mask);
    return bits;
}

/// Agreeing stretches as they are, parts as "[first/second]".
std::string Cut(const CGetVSync& view) {
    const CVoteRes& first = view.GetVoteSync().Result(VOTE_SIDE_FIRST);
    const CVoteRes& second = view.GetVoteSync().Result(VOTE_SIDE_SECOND);
    // Takes either GetSame or GetDiff as a member pointer, so both kinds of stretch are read in
    // the same way.
    const auto text = [&](auto stretch, UINT part, const CVoteRes& result) {
        UINT length = 0;
        const UINT start = (view.*stretch)(part, result, length);
        return Plain(result.Text(start, length));
    };
    std::string cut;
    // There is one more agreeing stretch than there are parts, so the loop runs once past the last
    // part and leaves after the text. "ac[a/o]ts[a/e]ton" has two parts and three stretches.
    for (UINT part = 0; part <= view.GetDiffPartNum(); ++part) {
        cut += text(&CGetVSync::GetSame, part, first);
        if (part == view.GetDiffPartNum()) break;
        cut += "[" + text(&CGetVSync::GetDiff, part, first) + "/" + text(&CGetVSync::GetDiff, part, second) + "]";
    }
    return cut;
}

Letters TypesetLetters(int words) {
    TestPage page;
    page.Columns({200, 200, 2280, 3300}, 2, Prose(words));
    return TrueLetters(page);
}

/// Another engine's reading: misread, lost, split, fused and shifted letters, changed blanks, and a moved stretch.
Letters Misread(const Letters& truth, std::mt19937& random) {
    Letters letters;
    for (tagLETTER letter : truth) {
        // Six of the sixty values do harm, so about one letter in ten is changed and the rest are
        // copied as they are.
        switch (random() % 60) {
            case 0:
                // Skips the copy at the end of the loop, which loses the letter.
                continue;
            case 1:
                letter.code = '#'_chr;
                break;
            case 2:
                letter.spaces = !letter.spaces;
                break;
            case 3:
                // Splits the box in two. The left half is stored at once without its layout, so a
                // line end stays with the right half, which in turn has no blank before it.
                letter.width /= 2;
                letters.push_back(letter);
                letters.back().layout = 0;
                letter.left += letter.width;
                letter.spaces = 0;
                break;
            case 4:
                letter.width *= 3;
                break;
            case 5:
                letter.left += letter.width / 2;
                break;
        }
        letters.push_back(letter);
    }
    // Needs more than 60 letters. The stretch turned below is at most 59 long, so starting before
    // size - 60 keeps it inside the vector.
    const auto moved = letters.begin() + random() % (letters.size() - 60);
    if (random() % 2) std::rotate(moved, moved + random() % 30, moved + 30 + random() % 30);
    return letters;
}

// Works out the partners of each object from the boxes alone, as a reference for the faster search
// under test.
void ExpectLinksOfAllPairs(const CVoteSync& sync, VoteSide side) {
    const CVoteRes& other = sync.Result(OtherSide(side));
    for (UINT i = 0; i < sync.Result(side).GetObjNum(); ++i) {
        const CVoteObj& a = sync.Result(side)[i];
        std::vector<UINT> expected;
        for (UINT j = 0; j < other.GetObjNum(); ++j) {
            const CVoteObj& b = other[j];
            const int width = std::min(a.Right(), b.Right()) - std::max(a.left, b.left);
            const int height = std::min(a.Bottom(), b.Bottom()) - std::max(a.top, b.top);
            // Two objects are partners when they share at least half of the smaller box. With
            // boxes of 10 x 10 and 20 x 10 pixels, that is 50 pixels.
            const int smaller = std::min(a.width * a.height, b.width * b.height);
            // Both sides must be tested on their own, because two negative lengths would multiply
            // to a positive area.
            if (width > 0 && height > 0 && width * height >= smaller / 2) expected.push_back(j);
        }
        // Partners are expected from left to right; the stable sort leaves those with the same
        // left edge in object order.
        std::ranges::stable_sort(expected, {}, [&](UINT j) { return other[j].left; });
        ASSERT_TRUE(std::ranges::equal(sync.Links(side).Partners(i), expected)) << "object " << i;
    }
}

// Walks through the parts and checks that they rise in both results, that the text between them is
// the same, and that nothing is left over at the end.
void ExpectCoversBothResults(const CGetVSync& view) {
    const CVoteRes& first = view.GetVoteSync().Result(VOTE_SIDE_FIRST);
    const CVoteRes& second = view.GetVoteSync().Result(VOTE_SIDE_SECOND);
    std::array<UINT, 2> end = {0, 0};
    // The index equal to the number of parts is valid too: it gives the closing part, whose start
    // ends the last agreeing stretch.
    for (UINT index = 0; index <= view.GetDiffPartNum(); ++index) {
        const VoteDiffPart& part = view.Part(index);
        ASSERT_TRUE(end[0] <= part.start[0] && end[1] <= part.start[1]);
        ASSERT_EQ(Plain(first.Text(end[0], part.start[0] - end[0])),
                  Plain(second.Text(end[1], part.start[1] - end[1])));
        // Agreement covers word ends as well, object by object.
        for (UINT i = end[0], j = end[1]; i < part.start[0]; ++i, ++j)
            ASSERT_EQ(first[i].EndsWord(), second[j].EndsWord());
        end = part.end;
    }
    EXPECT_EQ(end, (std::array{first.GetObjNum(), second.GetObjNum()}));
}

TEST_F(VoteAlignment, MisreadPagesAreLinkedLikeAllPairsAndCutWithoutGaps) {
    const Letters truth = TypesetLetters(60);
    std::mt19937 random(7);
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        // Made in a statement of its own, because the order in which arguments are evaluated is
        // not fixed and both readings draw from the same generator.
        const Letters one = Misread(truth, random);
        const Pair pair(one, Misread(truth, random));
        for (VoteSide side : VOTE_SIDES) ExpectLinksOfAllPairs(pair.sync, side);
        ExpectCoversBothResults(pair.sync.VoteView());
        ExpectCoversBothResults(pair.sync.WordView());
        ExpectCoversBothResults(pair.sync.VoteWordView());
    }
}

// The vote view cuts out single letters. The word view cuts at every word boundary, even with
// nothing between the slashes. The third view widens a difference to whole words and leaves
// agreeing words joined, so "cat sat" against "cot set" is a single part.
TEST_F(VoteAlignment, EachViewCutsInItsOwnWay) {
    const struct {
        const char *first, *second, *vote, *word, *voteWord;
    } cases[] = {
        {"a cat", "a cat", "acat", "a[/]cat[/]", "acat"},
        {"a cat sat on", "a cot set on", "ac[a/o]ts[a/e]ton", "a[/][cat/cot][sat/set]on[/]", "a[catsat/cotset]on"},
        {"in|to it", "into it", "i[n/n]toit", "[into/into]it[/]", "[into/into]it"},
        {"a", "a new", "a[/new]", "a[/][/new]", "a[/new]"},
        {"", "ab", "[/ab]", "[/ab]", "[/ab]"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        const Pair pair(GridLetters(c.first), GridLetters(c.second));
        EXPECT_EQ(Cut(pair.sync.VoteView()), c.vote);
        EXPECT_EQ(Cut(pair.sync.WordView()), c.word);
        EXPECT_EQ(Cut(pair.sync.VoteWordView()), c.voteWord);
    }
}

TEST_F(VoteAlignment, ALigatureIsMergedButNoTextDifference) {
    Letters ligature = GridLetters("fi");
    ligature[0].width += kCellWidth;
    // Both letters now have the same box of two cells, which makes them one object in the result;
    // that is why the last check expects a single value.
    SetBox(ligature[1], Box(ligature[0]));
    const Pair same(ligature, GridLetters("fi"));
    EXPECT_EQ(BitsOf(same.sync, VOTE_SIDE_SECOND, ~DIFF_WMERGE), (Bits{DIFF_MERGE, DIFF_MERGE}));
    const Pair parted(ligature, GridLetters("f|i"));
    EXPECT_EQ(BitsOf(parted.sync, VOTE_SIDE_FIRST, DIFF_TEXT), Bits{DIFF_TEXT});
}

TEST_F(VoteAlignment, CrossingLinksDifferUnlessTheTextIsTheSame) {
    Letters crosswise = GridLetters("ba");
    // Reading order stays "ba", but "a" now stands left of "b". The links to "ab" therefore join
    // object 0 with 1 and 1 with 0.
    std::swap(crosswise[0].left, crosswise[1].left);
    const Pair crossed(GridLetters("ab"), crosswise);
    EXPECT_EQ(BitsOf(crossed.sync, VOTE_SIDE_FIRST, DIFF_ANY_ORDER), (Bits{DIFF_ORDER | DIFF_ORDER_SPAN, DIFF_ORDER}));
    EXPECT_EQ(BitsOf(crossed.sync, VOTE_SIDE_SECOND, DIFF_ANY_ORDER), (Bits{DIFF_ORDER, DIFF_ORDER | DIFF_ORDER_SPAN}));

    // Each letter covers both of the other result.
    const auto stacked = [](const char* text) {
        Letters letters = GridLetters(text);
        // A shift of one pixel keeps two separate objects whose boxes overlap almost fully.
        letters[1].left = letters[0].left + 1;
        return letters;
    };
    const Pair same(stacked("ab"), stacked("ab"));
    EXPECT_EQ(BitsOf(same.sync, VOTE_SIDE_FIRST, DIFF_TEXT | DIFF_ANY_ORDER), (Bits{0, 0}));
    const Pair other(stacked("ab"), stacked("ax"));
    EXPECT_EQ(BitsOf(other.sync, VOTE_SIDE_FIRST, DIFF_ORDER_GROUP), (Bits{DIFF_ORDER_GROUP, DIFF_ORDER_GROUP}));
}

TEST_F(VoteAlignment, AnswersForGapsAndLines) {
    const Pair pair(GridLetters("a__d\nef"), GridLetters("abcd\n_f"));
    UINT length = 0;
    // The empty range before object 1 of the first result, "d", lies opposite "b" and "c": start
    // 1, length 2.
    EXPECT_EQ(pair.sync.GetSyncPairs(1, 0, &pair.second, length), 1u);
    EXPECT_EQ(length, 2u);
    // Seen from the other side, "b" and "c" have no partner at all.
    EXPECT_EQ(pair.sync.GetSyncPairs(1, 2, &pair.first, length), VOTE_NO_INDEX);
    // "e" has no partner, so the answer is that of the next object, "f", which is linked to 4.
    // Past the last object the answer is the other result's count, 5.
    EXPECT_EQ(pair.sync.GetArray(&pair.first).GetFirstItemI(2), 4u);
    EXPECT_EQ(*pair.sync.GetArray(&pair.first).GetFirstItem(4), 5u);

    UINT first = 0, end = 0, line = 0;
    pair.sync.GetLine(&pair.second, 3, &first, &end, &line);
    EXPECT_EQ((Bits{first, end, line}), (Bits{0, 4, 0}));
    EXPECT_THROW(pair.sync.GetLine(&pair.second, 5, &first, &end, &line), voteerr);
}

// Only the letter that changed is aligned anew. The links for "abc" and for the rest are taken
// over from the older alignment, where the first result lacked a letter, so its rear piece starts
// at 3 there and at 4 in the second result.
TEST_F(VoteAlignment, APiecedAlignmentEqualsAWholeOne) {
    const Pair before(GridLetters("ab c_e\nfg"), GridLetters("ab cde\nfx"));
    const Pair after(GridLetters("ab cqe\nfg"), GridLetters("ab cde\nfx"));
    CVoteSync pieced;
    pieced.Initialize(&after.first, &after.second);
    pieced.Append(before.sync, 0, 3, 0, 3);
    ASSERT_TRUE(pieced.SyncronizeFrom(3, 1, 3, 1));
    pieced.Append(before.sync, 3, 3, 4, 3);
    pieced.CloseSynchronize();
    pieced.DifferFrom(3, 4, 3, 4);
    pieced.Prepare4Get();
    for (VoteSide side : VOTE_SIDES) {
        ExpectLinksOfAllPairs(pieced, side);
        EXPECT_EQ(BitsOf(pieced, side, ~DIFF_NONE), BitsOf(after.sync, side, ~DIFF_NONE));
    }

    pieced.Initialize(&after.first, &after.second);
    // The ranges are "abc" and "ab", so the partner of "c" lies outside, and the piece must be
    // refused.
    EXPECT_FALSE(pieced.SyncronizeFrom(0, 3, 0, 2));
}

TEST_F(VoteAlignment, ViewsRefuseOneSidedLinks) {
    const CVoteRes first = GridResult("aa");
    const CVoteRes second = GridResult("a");
    CVoteSync sync;
    EXPECT_THROW(sync.VoteView(), voteerr);
    sync.Initialize(&first, &second);
    // Closing without having aligned or appended anything leaves links that no view may be built
    // on.
    sync.CloseSynchronize();
    EXPECT_THROW(sync.VoteView(), voteerr);
    EXPECT_THROW(sync.WordView(), voteerr);
}

TEST_F(VoteAlignment, TheCacheKeepsTheEightPairsUsedLastAndHandsOutRivals) {
    std::vector<CVoteRes> results(10, GridResult("cat"));
    results[1] = GridResult("cot");
    results[2] = GridResult("cut");
    CVSynchManager cache;
    const CVoteSync* kept = &cache.getSynch(&results[0], &results[1]);
    // This pair has no alignment yet, so nothing is handed out: "u" later comes second, behind the
    // "o" of the pair that was aligned already.
    cache.associate(&results[0], &results[2]);
    cache.associate(&results[1], &results[0]);
    cache.getSynch(&results[0], &results[2]);
    cache.associate(&results[0], &results[2]);
    EXPECT_EQ(Plain(results[0][1].List(VOTE_LIST_FIRST_RIVAL)), "o");
    EXPECT_EQ(Plain(results[0][1].List(VOTE_LIST_SECOND_RIVAL)), "u");
    EXPECT_TRUE(results[0][0].List(VOTE_LIST_FIRST_RIVAL).empty());

    // The order of the two results does not matter, and the request counts as a use. With the
    // seven pairs that follow this makes eight, so the pair of 0 and 2 is the one to go.
    EXPECT_EQ(&cache.getSynch(&results[1], &results[0]), kept);
    for (size_t other = 3; other < results.size(); ++other) cache.getSynch(&results[0], &results[other]);
    EXPECT_TRUE(cache.isSynch(&results[0], &results[1]));
    EXPECT_FALSE(cache.isSynch(&results[0], &results[2]));
}

}  // namespace
}  // namespace tav::test

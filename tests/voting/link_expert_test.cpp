/*
 * Tests how the link expert settles two readings of one page that hold their letters in different
 * orders. Align builds both results and their alignment and lists the parts whose order differs.
 * An expert handle on such a part names the better side and gives a side its new order, marks,
 * deletions and insertions. The helpers rebuild a side's text from that answer, or check that it
 * accounts for the objects of the part. The last tests run the whole vote on such pages and look
 * at its return code and, in one case, at the voted letters.
 */
#include <tav/charset.h>
#include <tav/vote.h>

#include <numeric>
#include <random>
#include <tav/diagnostics.hpp>

#include "voting/experts_fixture.h"

namespace tav::test {
namespace {

/// A paragraph of two lines beside an initial, and one below it.
Letters WithInitial() {
    Letters letters = GridLetters("____here was a cat\n____and a dog too\nat the end");
    letters.insert(letters.begin(), LetterAt('T', {10, 10, 80, 90}));
    return letters;
}

class LinkExpert : public testing::Test {
protected:
    // The results keep their addresses from one call to the next and the alignment refers to them,
    // so the experts and old alignments are freed before the results are overwritten. A test may
    // call this repeatedly; the view and part numbers of the call before are then void.
    void Align(const Letters& first, const Letters& second) {
        FreeExperts();
        alignments_.Free();
        results_ = {page_.Result(first), page_.Result(second)};
        view_ = &alignments_.getSynch(&results_[0], &results_[1]).WordView();
        parts_.clear();
        for (UINT part = 0; view_->GetDiffOr(DIFF_ORDER | DIFF_ORDER_SPAN, part); ++part) parts_.push_back(part);
    }

    // Each call makes a new handle, yet the handles on a part share one expert, so what
    // CheckWordOn finds through one is there for the next. If no part differs in order, at()
    // throws.
    CVLinkExpert Expert() const { return CVLinkExpert(*view_, parts_.at(0)); }

    int GoodSide() const {
        CVArray<UINT> order, marks, references;
        CVArray<CVRect> boxes;
        return Expert().WhichIndexOrderGood(order, marks, references, boxes);
    }

    /// A side's text in the new order, without deletions and insertions.
    std::string Reordered(int side) const {
        const CVoteRes& result = results_[side - 1];
        CVArray<UINT> order, marks;
        Expert().GetIndex(side, order);
        Expert().GetPrevFlag(side, marks);
        UINT count = 0;
        // These bound the part in this side. Objects outside it keep their places and, but for the
        // one just before it, their marks.
        const UINT start = view_->GetDiff(parts_[0], result, count);

        std::string text;
        // The line end is tested first, so an object with both marks is followed by a line break
        // and not by a blank.
        const auto write = [&](UINT object, UINT mark) {
            text += Plain(result.Text(object)) + (mark & VOTE_MARK_LINE_END   ? "\n"
                                                  : mark & VOTE_MARK_WORD_END ? " "
                                                                              : "");
        };
        // marks[0] belongs to the object before the part and holds the bits to flip, hence the
        // exclusive or. A part that starts at object 0 has no such neighbour, and the entry goes
        // unused.
        for (UINT i = 0; i < start; ++i) write(i, result[i].marks ^ (i + 1 == start ? marks[0] : 0));
        // Entry i + 1 holds the full marks of the object that now comes i-th, which makes the
        // array one longer than the order.
        for (UINT i = 0; i < order.GetSize(); ++i) write(order[i], marks[i + 1]);
        for (UINT i = start + count; i < result.GetObjNum(); ++i) write(i, result[i].marks);
        return text;
    }

    /// Either engine may be the one that errs.
    void ExpectMended(const Letters& good, const Letters& bad, const std::string& text) {
        // Sides count from 1, so 3 - badSide is the other side: 2 for 1, and 1 for 2.
        for (int badSide : {1, 2}) {
            Align(badSide == 1 ? bad : good, badSide == 1 ? good : bad);
            ASSERT_EQ(parts_.size(), 1u);
            EXPECT_EQ(GoodSide(), 3 - badSide);
            EXPECT_EQ(Reordered(badSide), text) << "side " << badSide;
        }
    }

    // The new order and the deletions together must name the part exactly. With start 3 and length
    // 5, for example, an order of 5, 3, 4 needs the deletion of 6 and 7. An object missing from
    // both would be lost, and one named twice would be both kept and deleted, or kept twice.
    void ExpectEachObjectOnce(UINT part, int side) const {
        const CVLinkExpert expert(*view_, part);
        CVArray<UINT> order, marks, references;
        CVArray<CVRect> boxes;
        expert.GetIndex(side, order);
        expert.GetPrevFlag(side, marks);
        expert.GetChangedRects(side, references, boxes);
        UINT length = 0;
        const UINT start = view_->GetDiff(part, results_[side - 1], length);
        // A part that is empty on this side has no marks at all, not even the entry for the object
        // before it.
        ASSERT_EQ(marks.GetSize(), length ? order.GetSize() + 1 : 0);
        ASSERT_EQ(references.GetSize(), order.GetSize());

        std::vector<UINT> named(order.begin(), order.end());
        UINT first, count, sourceFirst, sourceCount, mark;
        // end carries over from one deletion to the next, so the ranges have to ascend without
        // overlapping.
        for (UINT i = 0, end = 0; expert.GetDelete(side, i, first, count, sourceFirst, sourceCount); ++i) {
            ASSERT_GE(first, end);
            for (end = first; end < first + count; ++end) named.push_back(end);
        }
        // An insertion may stand at GetObjNum, behind the last object. Its source range lies in
        // the other side, which is results_[2 - side].
        for (UINT i = 0; expert.GetInsert(side, i, first, count, sourceFirst, sourceCount, mark); ++i) {
            ASSERT_LE(first, results_[side - 1].GetObjNum());
            ASSERT_LE(sourceFirst + sourceCount, results_[2 - side].GetObjNum());
        }
        std::vector<UINT> all(length);
        std::iota(all.begin(), all.end(), start);
        std::ranges::sort(named);
        ASSERT_EQ(named, all);
    }

    ExpertsPage page_;
    std::array<CVoteRes, 2> results_;
    CVSynchManager alignments_;
    const CGetVSync* view_ = nullptr;
    std::vector<UINT> parts_;
};

// Letters are counted without blanks, so "two" is 3 to 5 and "five" is 15 to 18. The first call
// puts "two" in front of "five", the second puts "five" in front of "two".
TEST_F(LinkExpert, AWordReadIntoAnotherLineGoesBack) {
    const Letters good = GridLetters("one two three\nfour five six\nseven");
    ExpectMended(good, Displaced(good, 3, 3, 15), "one two three\nfour five six\nseven\n");
    ExpectMended(good, Displaced(good, 15, 4, 3), "one two three\nfour five six\nseven\n");
}

TEST_F(LinkExpert, AMovedWordAndTheObjectBeforeItKeepTheirDoubts) {
    Letters good = GridLetters("one two three\nfour five six\nseven");
    for (tagLETTER& letter : good) letter.doubt |= TAV_DOUBT_SUSPICIOUS_LETTER | TAV_DOUBT_SUSPECT_WORD;
    const Letters bad = Displaced(good, 3, 3, 15);
    for (int badSide : {1, 2}) {
        Align(badSide == 1 ? bad : good, badSide == 1 ? good : bad);
        CVArray<UINT> order, marks, references;
        CVArray<CVRect> boxes;
        ASSERT_EQ(Expert().WhichIndexOrderGood(order, marks, references, boxes), 3 - badSide);
        UINT length = 0;
        // Without an object before the part, marks[0] would have nothing to act on and the check
        // of it would prove little.
        ASSERT_GT(view_->GetDiff(parts_[0], results_[badSide - 1], length), 0u);
        // These bits are flipped, so a doubt bit here would clear the doubt that the object before
        // the part already has. The later entries replace the marks outright and must therefore
        // carry the doubts themselves.
        EXPECT_EQ(marks[0] & ~UINT{VOTE_MARK_BORDERS}, 0u) << "side " << badSide;
        for (UINT entry = 1; entry < marks.GetSize(); ++entry) {
            EXPECT_EQ(marks[entry] & VOTE_MARK_DOUBTS, VOTE_MARK_DOUBTS) << "side " << badSide << ", entry " << entry;
        }
        EXPECT_EQ(Reordered(badSide), "one two three\nfour five six\nseven\n");
    }
}

TEST_F(LinkExpert, ALetterReadAsALineOfItsOwnRejoinsItsWord) {
    const Letters good = GridLetters("one house there\nfour five six\nseven");
    // Letter 5 is the u of "house". Taken out and put before letter 13, the f of "four", it lands
    // at index 12, where the added line end makes it a line of its own.
    Letters bad = Displaced(good, 5, 1, 13);
    bad[12].layout |= TAV_LETTER_LINE_END;
    ExpectMended(good, bad, "one house there\nfour five six\nseven\n");
}

TEST_F(LinkExpert, AnInitialReadLateGoesToTheFront) {
    page_.Know({u"There"});
    Letters good = WithInitial();
    good[1].spaces = 1;
    // The T moves from index 0 to just behind "cat", letters 9 to 11, and so in front of the
    // second line.
    ExpectMended(good, Displaced(good, 0, 1, 12), "There was a cat\nand a dog too\nat the end\n");
}

TEST_F(LinkExpert, DebrisOfAnInitialIsReplacedByIt) {
    const Letters good = WithInitial();
    Letters bad(good.begin() + 1, good.end());
    // Without the T, "cat" ends at index 10 and the dot stands at 11, where the deletion is
    // expected. Its box lies within that of the T, which spans 10 to 80 across and 10 to 90 down.
    bad.insert(bad.begin() + 11, LetterAt('.', {40, 75, 50, 90}));
    Align(good, bad);
    EXPECT_EQ(GoodSide(), VOTE_ORDER_FIRST_GOOD);

    UINT first, count, sourceFirst, sourceCount, mark;
    ASSERT_TRUE(Expert().GetDelete(2, 0, first, count, sourceFirst, sourceCount));
    EXPECT_EQ(std::pair(first, count), std::pair(11u, 1u));
    ASSERT_TRUE(Expert().GetInsert(2, 0, first, count, sourceFirst, sourceCount, mark));
    // No object of side 2 is replaced, as the count is 0. One object of side 1, the T at 0, goes
    // in before object 0 and brings no marks.
    EXPECT_EQ(std::tuple(first, count, sourceFirst, sourceCount, mark), std::tuple(0u, 0u, 0u, 1u, 0u));
    EXPECT_FALSE(Expert().GetInsert(2, 1, first, count, sourceFirst, sourceCount, mark));
}

TEST_F(LinkExpert, ADotReadApartFromItsLetterIsDeleted) {
    const Letters good = GridLetters("one two three\nfour five six\nseven");
    Letters bad = good;
    // Letter 16 is the i of "five". Its box now begins at 68, just below the dot, which ends at 66
    // but comes right after "two" in reading order.
    SetBox(bad[16], {130, 68, 148, 90});
    bad.insert(bad.begin() + 6, LetterAt('.', {135, 60, 141, 66}));
    ExpectMended(good, bad, "one two three\nfour five six\nseven\n");
    EXPECT_EQ(Expert().GetDeleteNum(2), 1u);
}

TEST_F(LinkExpert, SpellingChoosesBetweenTwoOrdersOfAWord) {
    page_.Know({u"house"});
    const Letters good = GridLetters("a house b");
    // Letter 2, the o of "house", goes before the s at 4, so side 1 reads "huose" and side 2 is
    // intact.
    Align(Displaced(good, 2, 1, 4), good);
    const CVoteRes* better = nullptr;
    UINT first, count, otherFirst, otherCount;
    // BetterWords depends on the word check and throws until CheckWordOn has run for this part.
    EXPECT_THROW(Expert().BetterWords(0, better, first, count, otherFirst, otherCount), voteerr);
    ASSERT_EQ(Expert().CheckWordOn(), 1u);
    EXPECT_TRUE(Expert().BetterWords(0, better, first, count, otherFirst, otherCount));
    EXPECT_EQ(std::tuple(better, first, count), std::tuple(&results_[1], 1u, 5u));
    EXPECT_EQ(CVExpertsHolder::GetExperts().GetSize(), 1u) << "the handles share one expert";
}

TEST_F(LinkExpert, OrderAndDeletionsNameEachObjectOnceOnDamagedPages) {
    page_.Know({u"There", u"here", u"cat", u"the"});
    // The seed is fixed and the C++ standard prescribes the numbers mt19937 yields, so each run
    // starts from the same sequence.
    std::mt19937 random(15);
    int total = 0;
    for (int round = 0; round < 3000; ++round) {
        std::array pages = {WithInitial(), WithInitial()};
        // Makes one to six edits, each on a page picked at random.
        for (int damage = round % 6; damage >= 0; --damage) Damage(pages[random() % 2], random);
        Align(pages[0], pages[1]);
        for (UINT part : parts_) {
            ++total;
            // A failed ASSERT in the helper leaves only the helper; this macro ends the test as
            // well, at the first bad round.
            for (int side : {1, 2}) ASSERT_NO_FATAL_FAILURE(ExpectEachObjectOnce(part, side)) << "round " << round;
        }
    }
    // If the damage seldom produced parts of differing order, the loops above would pass with
    // almost nothing checked.
    EXPECT_GT(total, 1000);
}

TEST_F(LinkExpert, ALineOfTheOtherEnginesLettersAloneDoesNotFailTheVote) {
    _VoteInit();
    ASSERT_EQ(ChrSetZoneCharset(1), TAV_OK);
    page_.image->SetZoneCharSetMask(0, 1);
    // The second engine's first letter is as tall as two lines; the first engine reads the start of the middle line
    // after the last line, so that a line of its new order holds nothing but letters of the second engine.
    Letters second = GridLetters("o___________e\n_o__________x\ns___n");
    SetBox(second[0], {10, 10, 52, 77});
    const Letters read = GridLetters("o\nfo__________x\ns");
    // read holds o, f, o, x, s. Taken as 0, 3, 4, 1, 2 it becomes o, x, s, f, o.
    const Letters first = {read[0], read[3], read[4], read[1], read[2]};
    tagLETTER* voted = nullptr;
    WORD count = 0;
    EXPECT_EQ(_VotePlusB(page_.image->Handle(), page_.check, first.data(), first.size(), second.data(), second.size(),
                         nullptr, 0, &voted, &count),
              TAV_OK);
    TavDiagFree(voted);
}

TEST_F(LinkExpert, ACopiedInitialStaysInItsOwnPart) {
    _VoteInit();
    ASSERT_EQ(ChrSetZoneCharset(1), TAV_OK);
    page_.image->SetZoneCharSetMask(0, 1);
    // Pages that random damage made. In each, one engine reads an initial, or a tall letter, that the other misses,
    // and the copy of it would go after the partner of the letter before it, which lies in a part before its own
    // that is rebuilt: the vote failed. The copied letter is voted once.
    const std::pair<Letters, Letters> cases[] = {
        {LettersOf({{'T', 10, 10, 70, 80, "T"}, {'i', 90, 60, 18, 30}, {'t', 110, 60, 18, 30}, {'h', 490, 10, 18, 30},
                    {'.', 50, 310, 18, 30, " "}, {'i', 10, 360, 18, 30}}),
         LettersOf({{'i', 90, 60, 18, 30}, {'h', 490, 10, 18, 30}, {'t', 110, 60, 18, 30}, {'r', 290, 260, 18, 30, "/"},
                    {'s', 10, 310, 66, 79}, {'.', 50, 310, 18, 30, " "}, {'a', 70, 310, 18, 30},
                    {'.', 270, 310, 18, 30, "/"}, {'i', 10, 360, 18, 30}})},
        {LettersOf({{'a', 270, 260, 18, 30}, {'a', 170, 60, 18, 30, " "}, {'e', 310, 260, 18, 30, "/"},
                    {'n', 10, 310, 39, 88}, {'e', 30, 310, 18, 30}, {'d', 350, 310, 18, 30, "/"}, {'d', 10, 360, 18, 30}}),
         LettersOf({{'.', 40, 48, 30, 34}, {'a', 270, 260, 18, 30}, {'e', 310, 260, 18, 30, "/"}, {'a', 170, 60, 18, 30, " "},
                    {'a', 210, 60, 18, 30, "/"}, {'e', 30, 310, 18, 30}, {'d', 10, 360, 18, 30}})},
    };
    // The T of the first pair and the n of the second, each absent from the reading it is paired
    // with.
    const tagLETTER copies[] = {cases[0].first[0], cases[1].first[3]};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& [first, second] = cases[i];
        // Both orders are voted, since the engine that misses the letter may come first or second.
        for (const auto& [a, b] : {std::pair(&first, &second), std::pair(&second, &first)}) {
            tagLETTER* voted = nullptr;
            WORD count = 0;
            EXPECT_EQ(_VotePlusB(page_.image->Handle(), page_.check, a->data(), a->size(), b->data(), b->size(), nullptr,
                                 0, &voted, &count),
                      TAV_OK)
                << Plain(*a) << "against\n" << Plain(*b);
            const auto isCopied = [&](const tagLETTER& letter) {
                return letter.code == copies[i].code && letter.left == copies[i].left && letter.top == copies[i].top;
            };
            // A count of 0 means that the copied letter was lost, 2 that it was voted again in
            // another part.
            EXPECT_EQ(std::ranges::count_if(std::span(voted, count), isCopied), 1) << Plain(std::span(voted, count));
            TavDiagFree(voted);
        }
    }
}

TEST_F(LinkExpert, DamagedPagesDoNotFailTheVote) {
    _VoteInit();
    ASSERT_EQ(ChrSetZoneCharset(1), TAV_OK);
    page_.image->SetZoneCharSetMask(0, 1);
    const std::array originals = {GridLetters("one two, \"three\" 1990\nfour five-\nsix seven. It is H2O"),
                                  WithInitial()};
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round) {
        // As 2 and 9 share no factor, each original meets each number of edits, one to nine,
        // within 18 rounds.
        std::vector pages(3, originals[round % 2]);
        for (int damage = round % 9; damage >= 0; --damage) Damage(pages[random() % 3], random);
        tagLETTER* voted = nullptr;
        WORD count = 0;
        EXPECT_EQ(_VotePlusB(page_.image->Handle(), page_.check, pages[0].data(), pages[0].size(), pages[1].data(),
                             pages[1].size(), pages[2].data(), pages[2].size(), &voted, &count),
                  TAV_OK)
            << "round " << round;
        TavDiagFree(voted);
    }
}

}  // namespace
}  // namespace tav::test


/*
 * Calls the voting's C functions directly and checks the letters, levels and error codes that come
 * back. Most tests set up an image with zones, enable characters for those zones and then vote on
 * readings laid out as text. The voting's started state is shared by the whole process, so the
 * fixture starts it before each test and restores it afterwards.
 */
#include <gtest/gtest.h>
#include <tav/charset.h>
#include <tav/vote.h>

#include <tav/diagnostics.hpp>

#include "support/page_image.h"
#include "support/started_library.h"
#include "voting/vote_letters.h"

namespace tav::test {
namespace {

class VoteApi : public testing::Test {
    StartedLibrary library_;

protected:
    // The library's start may have started the voting too.
    VoteApi() : wasStarted_(_VoteInit() != TAV_OK) {}
    // A test may have ended the voting itself, so the state found at the start is restored by
    // starting it again or quitting. When that state already holds, the call just returns an
    // error, which is ignored.
    ~VoteApi() override { wasStarted_ ? _VoteInit() : _VoteQuit(); }

    Letters Vote(const Letters& first, const Letters& second, const Letters& third = {}, tagTAVERR expected = TAV_OK) {
        tagLETTER* voted = nullptr;
        // Starts at 1 so that a call that returns no letters has to set it to 0; otherwise the
        // range below would reach past a null pointer.
        WORD count = 1;
        EXPECT_EQ(_VotePlusB(image_ ? image_->Handle() : nullptr, nullptr, first.data(), first.size(), second.data(),
                             second.size(), third.data(), third.size(), &voted, &count),
                  expected);
        const DiagPtr<tagLETTER[]> owned(voted);
        return {voted, voted + count};
    }

    /// Gives the zones of the image the characters that are enabled now.
    void EnableCharacters() {
        ASSERT_EQ(ChrSetZoneCharset(1), TAV_OK);
        for (int zone = 0; zone < image_->ZoneCount(); ++zone) image_->SetZoneCharSetMask(zone, 1);
    }

    ImagePtr image_;

private:
    bool wasStarted_;
};

std::vector<int> Levels(const Letters& letters) {
    std::vector<int> levels;
    for (const tagLETTER& letter : letters) levels.push_back(Uncertainty(letter));
    return levels;
}

TEST_F(VoteApi, TwoCopiesOfAPageComeBackUnchanged) {
    TestPage page;
    page.Columns({200, 200, 2280, 3300}, 2, Prose(400), {.face = Typeface::Mono});
    image_ = ToImage(page);
    AppendTrueZones(*image_, page);
    EnableCharacters();
    Letters letters = TrueLetters(page);
    letters[3].alternatives[0] = 'x'_chr;
    // Both copies carry this doubt, yet every voted letter must come back with none, while the
    // alternative above survives.
    letters[3].doubt = 33;

    const Letters voted = Vote(letters, letters);
    ASSERT_EQ(voted.size(), letters.size());
    for (size_t i = 0; i < voted.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(voted[i].code, letters[i].code);
        ASSERT_EQ(voted[i].alternatives[0], letters[i].alternatives[0]);
        ASSERT_TRUE(CVoteObj(voted[i], 0).Rect() == CVoteObj(letters[i], 0).Rect());
        ASSERT_EQ(EndsLine(voted[i]), EndsLine(letters[i]));
        ASSERT_EQ(voted[i].doubt | voted[i].marks, 0);
        if (i > 0 && !EndsLine(voted[i - 1])) {
            ASSERT_EQ(HasSpaceBefore(voted[i]), HasSpaceBefore(letters[i]));
        }
    }
}

TEST_F(VoteApi, LevelsTellHowFarTheEnginesAgree) {
    image_ = BlankImage({200, 100});
    AppendZone(*image_, {0, 0, 200, 100});
    EnableCharacters();
    // The first engine always reads "cat". A differing letter gets 70 against one engine, 50 when
    // the third sides with the first, and 80 when all three differ. A disputed blank counts
    // against the letter before it: "c|at" puts 20 on the c.
    const struct {
        const char *second, *third;
        std::vector<int> levels;
    } cases[] = {
        {"cot", "", {0, 70, 0}},    {"c|at", "", {20, 0, 0}},   {"cot", "cat", {0, 50, 0}},
        {"cot", "cut", {0, 80, 0}}, {"c_t", "cat", {0, 40, 0}}, {"c|at", "cat", {10, 10, 0}},
    };
    for (const auto& c : cases) {
        const Letters voted = Vote(GridLetters("cat"), GridLetters(c.second), GridLetters(c.third));
        EXPECT_EQ(Levels(voted), c.levels) << c.second << " " << c.third;
    }

    Letters doubting = GridLetters("cat");
    doubting[0].doubt = 5;
    doubting[1].doubt = 61;
    doubting[2].doubt = 91;
    // All three engines agree here, so the levels come from the third engine's doubts alone: 5, 61
    // and 91 give 10, 20 and 30.
    EXPECT_EQ(Levels(Vote(GridLetters("cat"), GridLetters("cat"), doubting)), (std::vector{10, 20, 30}));
}

TEST_F(VoteApi, ZonesFilterCodesAndHoldWholeLines) {
    image_ = BlankImage({500, 200});
    AppendZone(*image_, {0, 0, 250, 200});
    AppendZone(*image_, {250, 0, 500, 200});
    EnableCharacters();
    image_->SetZoneCharSetMask(1, 0);
    Letters letters = GridLetters("cat");
    // The t lies within zone 0 but names zone 1, which has no characters enabled. It is rejected
    // by the mask of the zone it names, and only then takes the zone of its line.
    letters[2].zone = 1;
    const Letters voted = Vote(letters, letters);
    ASSERT_EQ(Plain(voted), "ca~\n");
    EXPECT_EQ(voted[2].zone, 0);

    letters[2].zone = 2;
    EXPECT_TRUE(Vote(letters, letters, {}, TAV_ERR_POINTER).empty());
}

TEST_F(VoteApi, FlaggedLettersTakeTheSecondEnginesBox) {
    Letters first = GridLetters("cat");
    first[1].info = 1;
    Letters second = first;
    for (tagLETTER& letter : second) ++letter.top;
    const Letters voted = Vote(first, second);
    ASSERT_EQ(voted.size(), 3u);
    EXPECT_EQ(voted[0].top, first[0].top);
    EXPECT_EQ(voted[1].top, second[1].top);
}

TEST_F(VoteApi, ChecksItsArgumentsAndItsState) {
    const Letters letters = GridLetters("a  b");
    tagLETTER* voted = nullptr;
    WORD count = 0;
    const auto voteTwo = [&](const tagLETTER* first, UINT firstCount, UINT secondCount, tagLETTER** output) {
        return _VotePlusA(nullptr, nullptr, first, firstCount, letters.data(), secondCount, output, &count, 0, 0, 0, 0);
    };
    EXPECT_EQ(_VoteInit(), TAV_ERR_POINTER);
    EXPECT_EQ(voteTwo(letters.data(), 2, 2, nullptr), TAV_ERR_ARGUMENT);
    EXPECT_EQ(voteTwo(nullptr, 2, 2, &voted), TAV_ERR_ARGUMENT);
    // The array holds two letters, so only the low 16 bits of this count may be used. They are 0,
    // which leaves the first reading empty and returns the second one's letters.
    ASSERT_EQ(voteTwo(letters.data(), 0x10000, 2, &voted), TAV_OK);
    EXPECT_EQ(Plain({voted, count}), Plain(letters));
    TavDiagFree(voted);

    EXPECT_EQ(_VoteQuit(), TAV_OK);
    EXPECT_EQ(_VoteQuit(), TAV_ERR_POINTER);
    EXPECT_EQ(voteTwo(letters.data(), 0, 0, &voted), TAV_OK);
    // The pointer still held the freed array, so null shows that the call resets it even with
    // nothing to vote on.
    EXPECT_EQ(voted, nullptr);
    EXPECT_EQ(voteTwo(letters.data(), 0, 2, &voted), TAV_ERR_POINTER);
    // A third reading on its own is passed through even after _VoteQuit, whereas three full
    // readings need the voting started.
    EXPECT_EQ(Plain(Vote({}, {}, letters)), Plain(letters));
    Vote(letters, letters, letters, TAV_ERR_POINTER);
}

}  // namespace
}  // namespace tav::test

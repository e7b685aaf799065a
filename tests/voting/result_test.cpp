/*
 * Fills CVoteRes objects from letters, edits them, reads them from files and writes them back, and
 * checks the string, array and globals helpers around them. Most cases lay out letters with
 * GridLetters, turn them into a result and compare the text or letters that come back. Random
 * edits are checked against a plain list put through the same steps. Expected voteerr failures are
 * turned into values by Thrown, while the case on the letter count catches a tagTAVERR itself.
 */
#include <gtest/gtest.h>
#include <tav/languages.h>
#include <tav/vote.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <tav/vote_arrays.hpp>

#include "support/page_image.h"
#include "support/started_library.h"
#include "voting/entry/voted_letters.h"
#include "voting/vote_letters.h"

namespace tav::test {
namespace {

class VoteResult : public testing::Test {
    StartedLibrary library_;
};

using TempStream = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

// Gives the voteerr that work throws, or VOTE_OK when it returns normally. An exception of another
// type is not caught here and fails the test.
template <class Work>
voteerr Thrown(const Work& work) {
    try {
        work();
    } catch (voteerr error) {
        return error;
    }
    return VOTE_OK;
}

Letters Written(const CVoteRes& result) {
    Letters letters(result.GetLength());
    EXPECT_EQ(result.write2Letters(letters.data(), letters.size()), letters.size());
    return letters;
}

TEST_F(VoteResult, LettersOfOneBoxFuseAndComeBackApart) {
    Letters letters = GridLetters("fit co-\nop");
    SetBox(letters[1], Box(letters[0]));
    letters[1].alternatives[1] = 'l'_chr;
    letters[2].marks = TAV_MARK_DROP_CAP;
    letters[2].doubt = 0xC5;
    letters[2].language = LANG_HUNGARIAN;
    SetLeader(letters[3], 2);
    const CVoteRes result = ResultOf(letters);

    // Eight letters make seven objects, because the f and the i share a box.
    ASSERT_EQ(result.GetObjNum(), 7u);
    EXPECT_EQ(Plain(result.Text(0)), "fi");
    EXPECT_EQ(Plain(result.Text(result.GetWord(6u))), "co-op");
    EXPECT_EQ(result.GetObjFromString(1), 0u);
    // Code 8 is one past the last and gives the object count as an end position; code 9 throws.
    EXPECT_EQ(result.GetObjFromString(8), 7u);
    EXPECT_EQ(Thrown([&] { result.GetObjFromString(9); }), VOTE_ARRAYINDEX_INVALID);
    // Compared byte for byte, so the marks, doubt, language, alternative and leader set above must
    // survive the round trip.
    EXPECT_EQ(std::memcmp(Written(result).data(), letters.data(), letters.size() * sizeof(tagLETTER)), 0);
}

TEST_F(VoteResult, ChangedObjectsOfferTheirRivalsAndShareSuspicion) {
    CVoteRes result = GridResult("ab cd");
    result[0].agents = 1;
    result[0].engineWord = VOTE_NO_ENGINE_WORD;
    result[0].SetListEntry(VOTE_LIST_FIRST_ALTERNATIVE, 0, 'x'_chr);
    // The rejected code is passed over, so the second rival's o takes the first place; the x set
    // as an alternative shows up in neither place checked.
    result[0].SetListEntry(VOTE_LIST_FIRST_RIVAL, 0, CHR_REJECTED);
    result[0].SetListEntry(VOTE_LIST_SECOND_RIVAL, 0, 'o'_chr);
    result[1].SetMarks(VOTE_MARK_SUSPECT_WORD, true);
    // Both words get a suspect last letter, but only the first has an object changed by an agent.
    // There the suspicion spreads to the a, while the c stays clear.
    result[3].SetMarks(VOTE_MARK_SUSPECT_WORD, true);

    const Letters letters = Written(result);
    EXPECT_TRUE(IsChangedByVote(letters[0]));
    EXPECT_EQ(letters[0].alternatives[0], 'o'_chr);
    EXPECT_EQ(letters[0].alternatives[1], 0);
    EXPECT_EQ(+letters[0].info, 0u);
    EXPECT_TRUE(InSuspectWord(letters[0]));
    EXPECT_FALSE(InSuspectWord(letters[2]));
}

TEST_F(VoteResult, EditsMatchAListModel) {
    struct Entry {
        std::u16string text;
        WCHAR alternative;
        bool operator==(const Entry&) const = default;
    };
    const auto entriesOf = [](const CVoteRes& result) {
        std::vector<Entry> entries;
        for (UINT i = 0; i < result.GetObjNum(); ++i) {
            entries.push_back({std::u16string(result.Text(i)), result[i].ListEntry(VOTE_LIST_FIRST_ALTERNATIVE, 0)});
        }
        return entries;
    };
    Letters letters = GridLetters("the quick brown fox jumps");
    for (size_t i = 0; i < letters.size(); ++i) {
        letters[i].alternatives[0] = i % 2 ? letters[i].code + 1 : 0;
        if (i % 5 == 4) SetBox(letters[i], Box(letters[i - 1]));
    }
    const CVoteRes page = ResultOf(letters);

    std::mt19937 random(1);
    CVoteRes result;
    std::vector<Entry> model;
    for (int step = 0; step < 2000; ++step) {
        const UINT at = random() % (model.size() + 1);
        const CVoteRes& source = random() % 4 ? page : result;
        const UINT first = random() % (source.GetObjNum() + 1);
        const UINT count = std::min<UINT>(random() % 5, source.GetObjNum() - first);
        // One draw in four takes the result itself as the source, so its entries must be copied
        // before the edit changes them.
        const std::vector<Entry> from = entriesOf(source);
        if (step % 4 == 0) {
            model.insert(model.end(), from.begin() + first, from.begin() + first + count);
            result.AddObjs(source, first, count);
        } else if (step % 4 == 1) {
            model.insert(model.begin() + at, from.begin() + first, from.begin() + first + count);
            result.InsertObjs(at, source, first, count);
        } else if (step % 4 == 2) {
            // The second letter of the page was given an alternative, but the object inserted with
            // a text of its own is expected to have none.
            model.insert(model.begin() + at, {u"xy", 0});
            result.InsertObj(at, page[1], u"xy", 2);
        } else {
            // Up to 11 objects go, 5.5 on average, against about 5 at most added by the other
            // three steps, so a long list tends to shrink again.
            const UINT removed = std::min<UINT>(random() % 12, model.size() - at);
            model.erase(model.begin() + at, model.begin() + at + removed);
            result.RemoveObjs(at, removed);
        }
        ASSERT_TRUE(entriesOf(result) == model) << step;
    }
    EXPECT_TRUE(entriesOf(CVoteRes(result)) == model);
    EXPECT_EQ(Thrown([&] { result.RemoveObjs(result.GetObjNum() - 1, 2); }), VOTE_ARRAYINDEX_INVALID);
}

TEST_F(VoteResult, BoxesJoinOnlyInsideAWordAndAwayFromTheEdge) {
    const auto objectsAfterTwo = [](UINT left, UINT marks) {
        CVoteRes result;
        // Both appends pass the same box, so its left edge and its marks decide: at 5 the two join
        // into one object, at 0 or with a word end they stay apart.
        const CVoteObj object({left, 5, 10, 10}, 0, {}, 0, 0, 0, 0, 0, marks);
        result.Append(object, u"a", 1);
        result.Append(object, u"b", 1);
        return result.GetObjNum();
    };
    EXPECT_EQ(objectsAfterTwo(5, 0), 1u);
    EXPECT_EQ(objectsAfterTwo(0, 0), 2u);
    EXPECT_EQ(objectsAfterTwo(5, VOTE_MARK_WORD_END), 2u);
}

TEST_F(VoteResult, WideGapsBecomeAlignedColumnsOfBlanks) {
    const ImagePtr image = BlankImage({1000, 500});
    const auto expanded = [&](const Letters& letters) {
        CVoteRes result = ResultOf(letters);
        result.SetImage(image->Handle());
        return Plain(Written(result));
    };
    // A blank is 22 pixels wide here, a cell 20: the gaps alone would put the third number one blank too far right.
    EXPECT_EQ(expanded(GridLetters("abcdefgh      12\na             34\nabcdefg       56")),
              "abcdefgh     12\n a           34\n abcdefg     56\n");

    Letters withoutWidth = GridLetters("a      b");
    // A letter without width must not upset the measure: the six empty cells, 6 x 20 = 120 pixels,
    // still become five blanks.
    withoutWidth[1].width = 0;
    EXPECT_EQ(expanded(withoutWidth), "a     b\n");
}

TEST_F(VoteResult, ReadsLetterFilesAndDumpsText) {
    std::string text;
    for (int line = 0; line < 400; ++line) text += "one tw-\no \n";
    const Letters letters = GridLetters(text);
    const auto fileOf = [&](const char* magic, UINT count) {
        TempStream file(std::tmpfile(), std::fclose);
        std::fwrite(magic, 4, 1, file.get());
        std::fwrite(&count, 4, 1, file.get());
        std::fwrite(letters.data(), sizeof(tagLETTER), letters.size(), file.get());
        // rflcs reads through the descriptor and sees nothing of the stream's buffer, so the data
        // must be flushed first. The file offset is left at the end, and rflcs has to find the
        // start by itself.
        std::fflush(file.get());
        return file;
    };
    CVoteRes result;
    EXPECT_EQ(Thrown([&] { result.rflcs(-1); }), VOTE_FILEHEADER_INVALID);
    EXPECT_EQ(Thrown([&] { result.rflcs(fileno(fileOf("LCS1", 1).get())); }), VOTE_FILE_BADOBJSTRUCT);
    EXPECT_EQ(Thrown([&] { result.rflcs(fileno(fileOf("LCS2", 0x071C71C8).get())); }), VOTE_FILE_BADOBJSTRUCT);
    // The temporary stream lives until the whole statement ends, so its descriptor stays open
    // while rflcs reads.
    result.rflcs(fileno(fileOf("LCS2", letters.size()).get()));
    EXPECT_EQ(Plain(Written(result)), Plain(Written(ResultOf(letters))));
    EXPECT_STREQ(result.GetEngine(), "Auto was");

    const TempStream dump(std::tmpfile(), std::fclose);
    EXPECT_TRUE(GridResult("one tw-\no").c2t(dump.get(), "Windows ANSI"));
    std::rewind(dump.get());
    char dumped[32] = {};
    EXPECT_GT(std::fread(dumped, 1, sizeof dumped - 1, dump.get()), 0u);
    EXPECT_STREQ(dumped, "one tw-\r\no \r\n");
}

TEST_F(VoteResult, AnEightBitTextIsWrittenOnlyWhereItFits) {
    EXPORTSET* set = nullptr;
    ASSERT_EQ(ChrCreateTmpSet("Windows ANSI", &set), TAV_OK);
    const std::u16string codes = {'a'_chr, 'b'_chr, 'c'_chr, 'd'_chr};
    CVoteString string(codes.data(), codes.size());

    string.ConvertCP2String(2, "xy", set);
    EXPECT_EQ(string.View(), (std::u16string{'a'_chr, 'b'_chr, 'x'_chr, 'y'_chr}));
    // Two codes at 3 would need a length of 5, one more than the string has. A start of 5 is
    // refused even with nothing to write, and neither call may change the string.
    EXPECT_EQ(Thrown([&] { string.ConvertCP2String(3, "xy", set); }), VOTE_ARRAYINDEX_INVALID);
    EXPECT_EQ(Thrown([&] { string.ConvertCP2String(5, "", set); }), VOTE_ARRAYINDEX_INVALID);
    EXPECT_EQ(string.View(), (std::u16string{'a'_chr, 'b'_chr, 'x'_chr, 'y'_chr}));
    EXPECT_EQ(string.GetLength(), 4u);
    ChrFreeTmpSet(set);
}

TEST_F(VoteResult, AVoteOfMoreLettersThanACountHoldsFailsWholly) {
    for (const UINT codes : {UINT{TAV_VOTE_MAX_LETTERS}, TAV_VOTE_MAX_LETTERS + 1u}) {
        CVoteRes result;
        const std::u16string text(codes, 'a'_chr);
        // A single object carries the whole text, and each of its codes counts as a letter.
        result.Append(CVoteObj({10, 10, 20, 30}, 25, {}, 0, 0, 0, 0, 0, VOTE_MARK_BORDERS), text.data(), text.size());
        if (codes > TAV_VOTE_MAX_LETTERS) {
            tagTAVERR failure = TAV_OK;
            try {
                LettersOfResult(result);
            } catch (tagTAVERR thrown) {
                failure = thrown;
            }
            EXPECT_EQ(failure, TAV_ERR_GENERAL);
            continue;
        }
        const VotedLetters voted = LettersOfResult(result);
        EXPECT_EQ(voted.count, codes);
        EXPECT_EQ(voted.Span().back().code, 'a'_chr);
    }
}

TEST(VoteBasics, RemoveDuplicatesKeepsTheLastOfEach) {
    for (UINT rounds : {2, 40}) {
        CVArray<UINT> values;
        // The lists come to 7 and 121 values. The 0 added last stands behind the last 1 and 2;
        // keeping first occurrences would give 0, 1, 2 instead.
        for (UINT i = 0; i < rounds * 3; ++i) values.Add(i % 3);
        values.Add(0);
        RemoveDuplicates(values);
        EXPECT_EQ(std::vector(values.begin(), values.end()), (std::vector<UINT>{1, 2, 0}));
    }
}

// Short lists are searched and long ones hashed; both must keep what a walk from the end keeps.
TEST(VoteBasics, RemoveDuplicatesEqualsAWalkFromTheEndAtAnyLength) {
    std::mt19937 random(5);
    for (const UINT length : {0u, 1u, 2u, 31u, 32u, 33u, 64u, 500u}) {
        for (const UINT distinct : {1u, 3u, 40u, 100000u}) {
            std::vector<UINT> input(length);
            for (UINT& value : input) value = random() % distinct;
            std::vector<UINT> expected;
            for (auto value = input.rbegin(); value != input.rend(); ++value) {
                // The walk goes backwards, so each new value is put in front to restore the input
                // order: 1, 2, 1 gives 2, 1.
                if (std::ranges::find(expected, *value) == expected.end()) expected.insert(expected.begin(), *value);
            }
            CVArray<UINT> values;
            for (const UINT value : input) values.Add(value);
            RemoveDuplicates(values);
            EXPECT_EQ(std::vector(values.begin(), values.end()), expected) << length << " of " << distinct;
        }
    }
}

TEST(VoteBasics, ACopyOfTheGlobalsHasItsOwnPath) {
    CVGlobal globals;
    // The dot in the directory must not count as the start of an extension, and of the two in the
    // file name only the last one does.
    globals.SetWorkFile("/a.b/page.one.tif");
    const CVGlobal copy = globals;
    globals.Free();
    EXPECT_EQ(globals.GetWorkPath(), nullptr);
    EXPECT_STREQ(copy.GetWorkPath(), "/a.b");
    EXPECT_STREQ(copy.GetWorkFileTitle(), "page.one");
    EXPECT_STREQ(copy.GetWorkExtension(), "tif");
}

}  // namespace
}  // namespace tav::test

// The spell agent's rules for numbers, special words and whole lines, seen through a vote.
#include <gtest/gtest.h>
#include <tav/charset.h>
#include <tav/vote.h>

#include <random>
#include <regex>
#include <tav/diagnostics.hpp>

#include "platform/rect.h"
#include "voting/experts_fixture.h"

namespace tav::test {
namespace {

/// As GridLetters, in English. "^" raises the next letter, "\\" lowers it, and "#" is an underscore.
Letters Typed(std::string_view text) {
    Letters letters;
    int shifted = 0;
    WCHAR sign = 0;
    for (tagLETTER letter : GridLetters(text)) {
        letter.language = LANG_ENGLISH;
        letter.left -= shifted;
        if (letter.code == '#'_chr) letter.code = '_'_chr;
        if (letter.code == '^'_chr || letter.code == '\\'_chr) {
            sign = letter.code;
            // The sign took a cell in the grid, so the rest of its line moves one cell left for
            // each sign: in "K\2O" the 2 goes from column 2 to 1 and the O from 3 to 2.
            shifted += kCellWidth;
            continue;
        }
        if (sign) {
            // Against a plain letter, which spans 0 to 30 from its top, a raised one spans -4 to
            // 10 and a lowered one 20 to 34.
            letter.top += sign == '^'_chr ? -4 : 20;
            letter.height = 14;
            sign = 0;
        }
        if (EndsLine(letter)) shifted = 0;
        letters.push_back(letter);
    }
    return letters;
}

Letters Enlarged(Letters letters, int factor) {
    for (tagLETTER& letter : letters) {
        SetBox(letter, {factor * letter.left, factor * letter.top, factor * Right(letter), factor * Bottom(letter)});
    }
    return letters;
}

// Votes with a small dictionary. A case that relies on a known word needs it in the list below or
// added by the test: "of", for one, is not there.
class SpellRules : public testing::Test {
protected:
    SpellRules() {
        _VoteInit();
        ChrSetZoneCharset(1);
        page.image->SetZoneCharSetMask(0, 1);
        page.Know({u"the", u"The", u"first", u"line", u"second", u"third", u"here", u"words", u"page", u"day", u"and",
                   u"was", u"news", u"story", u"begins", u"title"});
    }

    Letters Vote(const Letters& first, const Letters& second, const Letters& third = {}) {
        tagLETTER* letters = nullptr;
        WORD count = 0;
        EXPECT_EQ(_VotePlusB(page.image->Handle(), page.check, first.data(), first.size(), second.data(), second.size(),
                             third.data(), third.size(), &letters, &count),
                  TAV_OK);
        const DiagPtr<tagLETTER[]> owned(letters);
        return {letters, letters + count};
    }

    // Drops blanks at the start of a line, makes one of each run and cuts the last line end. Cases
    // can therefore use blanks to place words, but blanks at a line's start need a check of their
    // own.
    static std::string TextOf(const Letters& letters) {
        const std::string text = std::regex_replace(Plain(letters), std::regex("(^|\n| ) +"), "$1");
        return text.substr(0, text.size() - 1);
    }

    /// Three readings, of which the last may be empty, and the text that should come of them.
    void Check(std::initializer_list<std::array<const char*, 4>> cases) {
        for (const auto& [first, second, third, voted] : cases) {
            EXPECT_EQ(TextOf(Vote(Typed(first), Typed(second), Typed(third))), voted)
                << first << " / " << second << " / " << third;
        }
    }

    ExpertsPage page;
};

// Surroundings count as well as form: 6$8 gives way to 658 in a line of numbers but stays in a
// line of words, and -l- becomes -1- as the last line but not as the first. Nor does a letter
// alone condemn a number: 12a5 loses to 1235, while 3E5 holds against 385.
TEST_F(SpellRules, NumbersAreJudgedByTheirForm) {
    Check({
        {"in l998 was\nhere", "in 1998 was\nhere", "", "in 1998 was\nhere"},
        {"in 1998 was\nhere", "in l998 was\nhere", "", "in 1998 was\nhere"},
        {"of 12a5 was\nhere", "of 1235 was\nhere", "", "of 1235 was\nhere"},
        {"of 3E5 was\nhere", "of 385 was\nhere", "", "of 3E5 was\nhere"},
        {"the first of 4}7 was\nhere", "the first of 437 was\nhere", "", "the first of 437 was\nhere"},
        {"12345 67890 2345 6*8 6$8\nhere", "12345 67890 2345 648 658\nhere", "", "12345 67890 2345 6*8 658\nhere"},
        {"the first line of 6$8\nhere", "the first line of 658\nhere", "", "the first line of 6$8\nhere"},
        {"of S5 was\nhere", "of $5 was\nhere", "", "of $5 was\nhere"},
        {"the page\n-l-", "the page\n-1-", "", "the page\n-1-"},
        {"-l-\nthe page", "-1-\nthe page", "", "-l-\nthe page"},
    });
}

// The fixture does not know "of", yet it beats "ot". Where a reading lacks a character, "_" keeps
// its cell: the raised 3 of 10_^3 stands in the same column as that of 10^-^3, so the lost minus
// leaves a hole for the second engine's to fill.
TEST_F(SpellRules, SpecialWordsWinWithoutADictionary) {
    Check({
        {"by l.R. Smith", "by J.R. Smith", "", "by J.R. Smith"},
        {"by J.R. Smith", "by l.R. Smith", "", "by J.R. Smith"},
        {"on May S. was", "on May 5. was", "", "on May 5. was"},
        {"the NaC1 was", "the NaCl was", "", "the NaCl was"},
        {"the K\\20 was", "the K\\2O was", "", "the K2O was"},
        {"the 10_^3 was", "the 10^-^3 was", "", "the 10-3 was"},
        {"line tbe page", "line the page", "", "line the page"},
        {"line ot page", "line of page", "", "line of page"},
        {"line Tei.: 5", "line Tel.: 5", "", "line Tel.. 5"},
        {"a --#-#- b", "a ------ b", "", "a ------ b"},
        {"a ------ b", "a --#-#- b", "", "a ------ b"},
        {"the (|page) was", "the (page) was", "", "the (page) was"},
        {"the day_ and", "the day, and", "", "the day, and"},
    });
}

// Both readings fill the same cells, but "_" makes no blanks, so the second one reads the known
// word "title". The l comes from it, while the blanks stay those of the first engine.
TEST_F(SpellRules, ALetterSpacedWordIsMendedAndKeepsItsBlanks) {
    Check({{"t i t 1 e\nhere", "t_i_t_l_e\nhere", "", "t i t l e\nhere"}});
}

TEST_F(SpellRules, LargeCharactersAreTakenFromTheOtherEngine) {
    Letters first = Typed("Zorn was"), second = Typed("Zom_ was");
    // Now 38 wide, the m covers the cells of the first engine's r and n. Widening it before the
    // enlargement lets the factor apply to it too. Letters 90 high then take this reading, and
    // letters 60 high keep the first engine's.
    second[2].width += kCellWidth;
    EXPECT_EQ(TextOf(Vote(Enlarged(first, 3), Enlarged(second, 3))), "Zom was");
    EXPECT_EQ(TextOf(Vote(Enlarged(first, 2), Enlarged(second, 2))), "Zorn was");
}

// An empty line still moves the next letters down a row, so the other lines keep matching
// positions and the lost one shows as a gap. A lone 7 goes in when the third engine reads it too,
// not on the second's word alone.
TEST_F(SpellRules, TextOfTheSecondEngineIsInsertedWhenItLooksReal) {
    const char* whole = "the first line\nthe second line\nthe third line";
    Check({
        {"the first line\n\nthe third line", whole, "", whole},
        {"the first line\n\nthe third line", whole, whole, whole},
        {"\nthe second line\nthe third line", whole, "", whole},
        {"the first line\nthe second line", whole, "", whole},
        {"the first line\nthe        line\nthe third line", whole, "", whole},
        {"the first\n\nthe third", "the first\nx; ,q' -z\nthe third", "", "the first\nthe third"},
        {"the first\n\nthe third", "the first\n------------\nthe third", "", "the first\n------------\nthe third"},
        {"the   page", "the 7 page", "", "the page"},
        {"the   page", "the 7 page", "the 7 page", "the 7 page"},
    });
}

// Marks that the third engine reads as well are kept, and so is a plain row of dashes. An l down
// the left margin that the third engine lacks is deleted when it stands on three lines but kept on
// two, although the first two engines agree on it.
TEST_F(SpellRules, NoiseOfTheFirstEngineIsDeleted) {
    Check({
        {"the -.-.- line\nhere", "the       line\nhere", "", "the line\nhere"},
        {"the ----- line\nhere", "the       line\nhere", "", "the ----- line\nhere"},
        {"the line ;i'%/\nhere", "the line\nhere", "", "the line\nhere"},
        {"the -.-.- line\nhere", "the       line\nhere", "the -.-.- line\nhere", "the -.-.- line\nhere"},
        {"the .page\nhere", "the  page\nhere", "", "the page\nhere"},
        // The third engine is heard only when the first two differ somewhere.
        {"l the\nl page\nl here", "l the\nl page\nl hcre", "  the\n  page\n  here", "the\npage\nhere"},
        {"l the\nl page\n  here", "l the\nl page\n  hcre", "  the\n  page\n  here", "l the\nl page\nhere"},
        {"xq;z,v ~1;q ;qzq\nhere", "second line here\nhere", "", "second line here\nhere"},
    });
}

// In the first vote no reading of the first engine is Kovan, and the second engine reads nothing
// else, so the second wins. The first engine then keeps its text in two cases: when it is just as
// steady, and when it has read Kovan once itself.
TEST_F(SpellRules, ARepeatedNameGoesToTheSteadierEngine) {
    const auto suspect = [](Letters letters) {
        for (tagLETTER& letter : letters) letter.doubt |= TAV_DOUBT_SUSPECT_WORD;
        return letters;
    };
    const Letters second = Typed("Kovan was\nKovan was\nKovan was\nKovan was");
    EXPECT_EQ(TextOf(Vote(suspect(Typed("Kovam was\nKoxan was\nKcvan was\nKovam was")), second)), TextOf(second));
    for (const char* first :
         {"Kovam was\nKovam was\nKovam was\nKovam was", "Kovam was\nKoxan was\nKcvan was\nKovan was"}) {
        EXPECT_EQ(TextOf(Vote(suspect(Typed(first)), second)), first);
    }
}

TEST_F(SpellRules, ALostDropCapitalJoinsItsWord) {
    const Letters plain = Typed("the title\n    he story\n    begins here");
    const Letters misspelt = Typed("the title\n    he story\n    begins hcre");
    Letters withCapital = plain;
    // The x takes the line end that GridLetters puts on the last letter, so the capital comes
    // without one.
    tagLETTER capital = Typed("T_x").front();
    // The box runs from the top of the second line, 60, to the bottom of the third, 140, and ends
    // at 80, left of "he", which starts at 90.
    SetBox(capital, {10, 60, 80, 140});
    withCapital.insert(withCapital.begin() + 8, capital);

    const Letters none;
    // The capital comes from the second engine, the third, or both. For the third alone, the
    // second must misspell "here", or the first two would agree and the third would not be heard.
    // The as_const calls give all pairs one type, which the list needs.
    for (const auto& [second, third] :
         {std::tie(std::as_const(withCapital), none), std::tie(misspelt, std::as_const(withCapital)),
          std::tie(std::as_const(withCapital), std::as_const(withCapital))}) {
        const Letters voted = Vote(plain, second, third);
        EXPECT_EQ(TextOf(voted), "the title\nThe story\nbegins here");
        EXPECT_TRUE(voted[8].marks & TAV_MARK_DROP_CAP);
    }
    // This comes last because the zone stays a table from here on. In a table the capital is not
    // taken, so the letter count remains the first engine's.
    page.image->Zone(0).type = ZONE_TYPE_TABLE;
    EXPECT_EQ(Vote(plain, misspelt, withCapital).size(), plain.size());
}

TEST_F(SpellRules, OddPagesAreVotedWithoutFailure) {
    const char* const words[] = {"the",  "story", "1998",  "(2001).", "1,234.50",  "12 345 678", "$5", "J.R.",  "5.",
                                 "NaCl", "K\\2O", "x^-^3", "--#--.",  "t i t l e", "day,",       "l",  "Tel.:", "-1-"};
    // The fixed seed gives the same pages on every run. The texts are not compared: what counts is
    // that Vote gets TAV_OK for each of them.
    std::mt19937 random(7);
    const auto damaged = [&](Letters letters) {
        for (int faults = random() % 8; faults > 0 && letters.size() > 4; --faults) {
            const auto at = letters.begin() + random() % letters.size();
            switch (random() % 6) {
                case 0:
                    letters.erase(at, std::min(at + 1 + random() % 3, letters.end()));
                    break;
                case 1:
                    at->spaces = !at->spaces;
                    break;
                case 2:
                    at->height = random() % 120;
                    break;
                case 3:
                    at->width = random() % 50;
                    break;
                case 4:
                    at->marks = TAV_MARK_ENGINE_HINT;
                    break;
                default:
                    at->code = AsciiCode("1l0OS$%.,-(T"[random() % 12]);
            }
        }
        return letters;
    };
    for (int round = 0; round < 1500 && !HasFailure(); ++round) {
        std::string text;
        for (int word = 2 + random() % 10; word > 0; --word) {
            text += words[random() % std::size(words)] + std::string(random() % 4 ? " " : "\n");
        }
        SCOPED_TRACE(text);
        const Letters truth = Enlarged(Typed(text), round % 5 ? 1 : 3);
        const Letters first = damaged(truth), second = damaged(truth);
        Vote(first, second, round % 2 ? damaged(truth) : Letters());
    }
}

TEST_F(SpellRules, LettersOnlyTheSecondReadInsideAWordBringItsWholeWord) {
    const Letters second = Typed("the XQABCZZK was\nhere");
    // The first engine lost letters at the start of the word, and in its middle.
    for (const auto& [lost, count] : {std::pair(3, 3), std::pair(5, 3)}) {
        Letters first = second;
        // The letter after the loss takes over the blank of the first lost one, which must happen
        // before the erasing: with XQA gone, the B still has to begin a word.
        first[lost + count].spaces = first[lost].spaces;
        first.erase(first.begin() + lost, first.begin() + lost + count);
        EXPECT_EQ(TextOf(Vote(first, second)), "the XQABCZZK was\nhere") << Plain(first);
    }
}

TEST_F(SpellRules, AJoinedReadingSplitAtALineEndKeepsBothWords) {
    page.Know({u"of"});
    // The second engine runs "the" at a line end into "of" below it, which the dictionary splits again. Taking its
    // "the" adds the line end that it lacks, and "of" must still become a word of its own.
    const Letters first = Typed("the tbe\nof\npage");
    Letters second = Typed("the the\nof\npage");
    second[5].layout &= ~TAV_LETTER_LINE_END;
    second[6].spaces = 0;
    const Letters voted = Vote(first, second);
    EXPECT_EQ(TextOf(voted), "the the\nof\npage");
    ASSERT_EQ(voted.size(), first.size());
    EXPECT_TRUE(EndsLine(voted[5]));
    // TextOf drops blanks at a line's start, so the blank that makes "of" a word of its own is
    // checked here. Neither reading was given one.
    EXPECT_EQ(voted[6].spaces, 1);
}

}  // namespace
}  // namespace tav::test

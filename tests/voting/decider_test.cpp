// The decider and the agents that it runs before the spell agent.
#include <gtest/gtest.h>
#include <tav/charset.h>
#include <tav/vote.h>

#include <cstring>
#include <random>
#include <tav/diagnostics.hpp>
#include <tav/vote_agent_manager.hpp>
#include <tav/vote_link_agent.hpp>
#include <tav/vote_quotes_agent.hpp>
#include <tav/vote_reject_agent.hpp>

#include "voting/experts_fixture.h"
#include "voting/proposal_model.h"

namespace tav::test {
namespace {

/// As GridLetters, but "~" is a rejected letter, "^" a rejected speck, and "+" lets the letter before take the cell
/// too; with "&" the next letter shares that wide box.
Letters Read(std::string_view text) {
    // A text must not begin with "&" or "+", since both act on the letter before. They are dropped
    // from the output and pass their layout on, so a line end that falls on them is kept. The
    // letter after "&" leaves its own cell empty, which is why "f&it" is compared with "fi_t".
    Letters letters;
    bool shares = false;
    for (tagLETTER letter : GridLetters(text)) {
        if (letter.code == '&'_chr || letter.code == '+'_chr) {
            shares = letter.code == '&'_chr;
            letters.back().width += kCellWidth;
            letters.back().layout = letter.layout;
            continue;
        }
        // The exchange clears the flag, so only the one letter after "&" takes over the box.
        if (std::exchange(shares, false)) SetBox(letter, Box(letters.back()));
        // The size has to be set first, because the next line replaces the code by which a speck
        // is known.
        if (letter.code == '^'_chr) letter.width = letter.height = 4;
        if (letter.code == '^'_chr || letter.code == '~'_chr) letter.code = CHR_REJECTED;
        letters.push_back(letter);
    }
    return letters;
}

std::string TextOf(CVoteRes& result) {
    // An agent without proposals changes nothing, so the text that comes out is that of the result
    // itself.
    CVoteAgent idle;
    idle.SetResults(&result, nullptr, nullptr);
    return ProposedText(idle);
}

/// Drops, doubles, moves, rejects, shrinks, widens and misreads letters.
Letters Damaged(Letters letters, std::mt19937& random) {
    // Up to six faults are made one after another, each on letters that may be damaged already.
    for (int faults = random() % 7; faults > 0; --faults) {
        // Stops short of the last eight letters, so the next letter exists and a displaced stretch
        // has room behind it. The text must be clearly longer than that.
        const size_t at = random() % (letters.size() - 8);
        tagLETTER& letter = letters[at];
        switch (random() % 10) {
            case 0:
                letters.erase(letters.begin() + at);
                break;
            case 1:
                letters.insert(letters.begin() + random() % letters.size(), tagLETTER(letter));
                break;
            case 2:
                // One to four letters are moved, and the target lies at least five places on,
                // which keeps it behind the stretch itself.
                letters = Displaced(letters, at, 1 + random() % 4, at + 5 + random() % (letters.size() - at - 5));
                break;
            case 3:
                // Gives a box of 0 to 4 pixels, so a box without any area occurs too; the letter
                // is then rejected as in the next case.
                letter.width = letter.height = random() % 5;
                [[fallthrough]];
            case 4:
                letter.code = CHR_REJECTED;
                break;
            case 5:
                letter.width += kCellWidth;
                // Two letters in one wide box, as "&" makes them.
                SetBox(letters[at + 1], Box(letter));
                break;
            case 6:
                letter.spaces = !letter.spaces;
                break;
            case 7:
                // Flips the line end, which joins two lines or breaks one.
                letter.layout ^= TAV_LETTER_LINE_END;
                break;
            default:
                // Quote marks, brackets and letters of similar shape, so that damaged pages also
                // give the quotes agent work.
                letter.code = AsciiCode("'`\"()[lI1e"[random() % 10]);
        }
    }
    return letters;
}

constexpr const char* kPage = "the \"first\" line (of) a page\nand it's second one\nwith 12 more words here";

class Decider : public testing::Test {
protected:
    Decider() {
        _VoteInit();
        ChrSetZoneCharset(1);
        page.image->SetZoneCharSetMask(0, 1);
        page.Know({u"the", u"first", u"line", u"page", u"second", u"words", u"recognition"});
    }

    /// What an agent makes of the first result.
    std::string Mended(CVoteAgent& agent, const Letters& firstLetters, const Letters& secondLetters) {
        FreeExperts();
        CVoteRes first = page.Result(firstLetters), second = page.Result(secondLetters);
        CVSynchManager alignments;
        // Check runs one agent through all its cases, so the proposals of the case before must go
        // first.
        agent.Free();
        agent.DoAgent(alignments, &first, &second, nullptr);
        decider.CreateNewRes(&agent, &result);
        return TextOf(result);
    }

    using Case = std::array<const char*, 3>;
    void Check(CVoteAgent&& agent, std::initializer_list<Case> cases) {
        for (const auto& [first, second, mended] : cases) {
            EXPECT_EQ(Mended(agent, Read(first), Read(second)), mended) << first << " / " << second;
        }
    }

    // The outcome is returned unchecked for the caller to judge. Without a third reading, an empty
    // one with a count of 0 is passed.
    tagTAVERR Vote(Letters& voted, const Letters& first, const Letters& second, const Letters& third = {}) {
        tagLETTER* letters = nullptr;
        WORD count = 0;
        const tagTAVERR outcome =
            _VotePlusB(page.image->Handle(), page.check, first.data(), first.size(), second.data(), second.size(),
                       third.data(), third.size(), &letters, &count);
        // Takes ownership of the array that the vote hands out, so it is released once the letters
        // have been copied. If the vote leaves the pointer null and the count 0, the copy is
        // empty.
        const DiagPtr<tagLETTER[]> owned(letters);
        voted.assign(letters, letters + count);
        return outcome;
    }

    ExpertsPage page;
    CSuperior decider;
    CVoteRes result;
};

TEST(AgentManager, KeepsItsAgentsByName) {
    const CVAgentManager manager("/");
    ASSERT_EQ(manager.GetNum(), 4u);
    EXPECT_EQ(manager.Find("LINK.agent"), 0u);
    // The purge is not one of the manager's four agents, so its name is not found.
    EXPECT_EQ(manager.Find("liga.purge"), VOTE_NO_INDEX);
    EXPECT_EQ(manager[manager.Find("spell.agent")].GetAgentBit(), 8u);
}

// The decider's result is compared with a simple model that applies the same proposals to the
// text.
TEST_F(Decider, AppliesRandomProposalsLikeAPlainList) {
    std::mt19937 random(1);
    CVoteRes first = GridResult(kPage), second = GridResult("OTHER WORDS\nTO TAKE");
    for (int round = 0; round < 300; ++round) {
        std::vector<std::pair<UINT, UINT>> ranges;
        // The count is drawn inside the condition. At least one object stays free between two
        // ranges, so they neither overlap nor touch; an empty range may lie at the very end and
        // insert there.
        for (UINT at = random() % 9, count; at + (count = random() % 4) <= first.GetObjNum();
             at += count + 1 + random() % 9) {
            ranges.emplace_back(at, count);
        }
        // The agent receives the ranges out of order, and the result must not depend on that.
        std::ranges::shuffle(ranges, random);
        CVoteAgent agent;
        agent.SetResults(&first, &second, nullptr);
        for (const auto& [at, count] : ranges) {
            const UINT taken = random() % 4;
            // If nothing is taken, a second draw chooses between a mark, which has a source index,
            // and a removal, which has none. The highest source used is 11 + 3 = 14, within the 16
            // letters of the second result.
            agent.AddObjFromRes(at, count, taken || random() % 2 ? random() % 12 : VOTE_NO_INDEX, taken, random() % 4,
                                false);
        }
        decider.CreateNewRes(&agent, &result);
        ASSERT_EQ(TextOf(result), ProposedText(agent));
    }

    // One position and one source index, each just past the last object, must be refused.
    for (const auto& [position, source] : {std::pair{first.GetObjNum(), 0u}, {0u, second.GetObjNum()}}) {
        CVoteAgent agent;
        agent.SetResults(&first, &second, nullptr);
        agent.AddObjFromRes(position, 1, source, 1, 0, false);
        EXPECT_THROW(decider.CreateNewRes(&agent, &result), voteerr);
    }
}

// Letters that match at the front and the end keep their boxes, and what lies between gets the
// space left. For "c_at" read as "coat", the "o" fills the gap from 28 to 50. For "cxy" read as
// "cow", "ow" becomes one object over both boxes, from 30 to 68.
TEST_F(Decider, ATextKeepsTheBoxesThatSpellItsEnds) {
    const struct {
        const char *read, *text;
        UINT objects, left, width;  // of the result, and of its second object
    } cases[] = {{"cat_ x", "cot", 4, 30, 18},
                 {"c_at x", "coat", 5, 28, 22},
                 {"cat x", "cat", 4, 30, 18},
                 {"cxy x", "cow", 3, 30, 38},
                 {"a_bb x", "aabb", 5, 28, 22}};
    for (const auto& each : cases) {
        CVoteRes first = GridResult(each.read), text = GridResult(each.text);
        first.SetEngine("E");
        CVAgentReject agent;
        agent.SetAgentBit(4);
        agent.SetResults(&first, nullptr, nullptr);
        // The text replaces the first three objects and leaves only the "x".
        agent.AddObj(0, 3, text.GetString(), text.GetLength(), first[2], 0);
        decider.CreateNewRes(&agent, &result);
        EXPECT_EQ(TextOf(result), each.text + std::string(" x"));
        EXPECT_EQ(std::tuple(result.GetObjNum(), result[1].left, result[1].width, result[1].agents),
                  std::tuple(each.objects, each.left, each.width, 4))
            << each.text;
        EXPECT_STREQ(result.GetEngine(), "Reject(E)");
    }
}

TEST_F(Decider, ThePurgeTakesMoreBoxesForTheSameCharacters) {
    const auto proposals = [](const char* firstText, const char* secondText) {
        const CVoteRes first = ResultOf(Read(firstText)), second = ResultOf(Read(secondText));
        CVSynchManager alignments;
        CSuperior::CPurgeSameLigas agent;
        agent.purge(&alignments.getSynch(&first, &second));
        std::vector<UINT> values;
        // Each proposal overwrites the one before, so the values are those of the last, or empty
        // if there was none.
        for (const CVAgentObj& one : agent.GetAgentArray())
            values = {one.position, one.count, one.sourceIndex, one.sourceCount};
        return values;
    };
    // "f" and "i" share a box and form object 1, which is exchanged for objects 1 and 2 of the
    // other result. The reverse would lose a box, and "fl" is another text, so neither is
    // proposed.
    EXPECT_EQ(proposals("a f&it", "a fi_t"), (std::vector<UINT>{1, 1, 1, 2}));
    EXPECT_TRUE(proposals("a fi_t", "a f&it").empty());
    EXPECT_TRUE(proposals("a f&it", "a fl_t").empty());
}

// A rejected letter takes the other reading's letter where there is one and stays if the other has
// nothing there. Only specks are removed in that case. If the other reading is rejected as well,
// the rejected letter remains.
TEST_F(Decider, TheRejectAgentFillsGapsAndRemovesSpecks) {
    Check(CVAgentReject(), {
                               {"a c~t sat", "a cat sat", "a cat sat"},
                               {"a ~~ap sat", "a m+ap sat", "a map sat"},
                               {"a ~+at sat", "a ~~at sat", "a ~at sat"},
                               {"a ~+at sat", "a ^^at sat", "a ~at sat"},
                               {"a cat~ sat", "a cat_ sat", "a cat~ sat"},
                               {"a cat^ sat^\non it", "a cat_ sat\non it", "a cat sat\non it"},
                               {"^ a cat ^^ sat", "__a cat ___sat", "a cat sat"},
                               {"a ca~s sat", "a cat_ sat", "a cats sat"},
                           });
}

// Two apostrophes in the place of one wide mark become that mark, whichever result has them. Of
// two different marks, the one that matches the other end of the quotation or bracket is taken. A
// "C" gives way to a bracket, but the "l" of "line" does not.
TEST_F(Decider, TheQuotesAgentGoesByPlaceAndMatch) {
    Check(CVAgentQuotes(), {
                               {"say ''so\" now", "say \"+so\" now", "say \"so\" now"},
                               {"say \"+so\" now", "say ''so\" now", "say \"so\" now"},
                               {"say 'so it\" now", "say \"so it\" now", "say \"so it\" now"},
                               {"say \"so it' now", "say \"so it\" now", "say \"so it\" now"},
                               {"say `so now", "say 'so now", "say `so now"},
                               {"say it's now", "say it`s now", "say it's now"},
                               {"a [big one) x", "a (big one) x", "a (big one) x"},
                               {"a (big one) x", "a [big one) x", "a (big one) x"},
                               {"a Cbig one) x", "a (big one) x", "a (big one) x"},
                               {"a line one) x", "a (ine one) x", "a line one) x"},
                               {"a [b (c) (d) e) x", "a (b (c) (d) e) x", "a [b (c) (d) e) x"},
                           });
}

/// The search for a matching quote mark is private; an explicit instantiation may name it and hand it out.
using QuoteSearch = bool (*)(UINT, const CVoteRes*, int, UINT&, WCHAR, WCHAR);
// Declared here so that the test can call it by name; the body is the friend function below, which
// exists once the template is instantiated.
QuoteSearch FindQuotes();
// The friend is not a template itself, so a second instantiation with another function would
// define it twice.
template <QuoteSearch search>
struct QuoteSearchDoor {
    friend QuoteSearch FindQuotes() { return search; }
};
template struct QuoteSearchDoor<&CVAgentQuotes::FindQuotes>;

TEST(QuotesAgent, AFailedSearchForTheMatchingQuoteLeavesTheLastMarkItPassed) {
    // Larger than any index in the texts, so it shows whether the search wrote to its output at
    // all.
    constexpr UINT kUntouched = 77;
    // Positions count letters and marks but not blanks. In the third text the marks stand at 0, 2,
    // 4 and 6, and the failed search leaves 6 behind. In the last there is no further mark, so the
    // output is not touched.
    const struct {
        const char* text;
        UINT from;
        int direction;
        bool found;
        UINT match;
    } cases[] = {
        {"'so it' now", 0, +1, true, 5},
        {"say 'so it'", 8, -1, true, 3},
        {"'a 'b 'c 'd", 0, +1, false, 6},  // every mark opens another quotation
        {"say 'so now", 3, +1, false, kUntouched},
    };
    for (const auto& c : cases) {
        const CVoteRes result = GridResult(c.text);
        UINT match = kUntouched;
        EXPECT_EQ(FindQuotes()(c.from, &result, c.direction, match, CHR_APOSTROPHE, CHR_APOSTROPHE), c.found) << c.text;
        EXPECT_EQ(match, c.match) << c.text;
    }
}

TEST_F(Decider, TheLinkAgentPutsMisplacedTextBack) {
    const char* const text = "one two three\nfour five six\nseven";
    const Letters good = GridLetters(text);
    CLinkAgent agent;
    // Moves a whole word down, a whole word up, and a single letter. The order must be restored
    // whichever of the two results is the damaged one.
    for (const Letters& bad : {Displaced(good, 3, 3, 15), Displaced(good, 15, 4, 3), Displaced(good, 5, 1, 13)}) {
        EXPECT_EQ(Mended(agent, bad, good), text);
        EXPECT_EQ(Mended(agent, good, bad), text);
    }
}

TEST_F(Decider, TheLinkAgentTakesAnInitialThatWasReadAsCrumbs) {
    const auto letterAt = [](const char* text, RECT box) {
        tagLETTER letter = GridLetters(text)[0];
        letter.layout = 0;
        SetBox(letter, box);
        return letter;
    };
    Letters good = GridLetters("a title\n____here was a cat\n____and a dog too\nat the end"), bad = good;
    // "T" follows the six letters of the first line, and its tall box fills the blank cells before
    // "here" and "and". The other reading has only a dot inside that box, placed after the 17
    // letters of the first two lines.
    good.insert(good.begin() + 6, letterAt("T", {10, 60, 80, 140}));
    bad.insert(bad.begin() + 17, letterAt(".", {40, 120, 50, 130}));
    CLinkAgent agent;
    EXPECT_EQ(Mended(agent, bad, good), "a title\nThere was a cat\nand a dog too\nat the end");

    // Where letters before the initial are out of order too, the stretch that is put in order again stops at the
    // initial's place, and no letter is lost or doubled.
    const auto letters = [](std::string text) {
        // Sorting leaves just which characters there are and how often, so a lost or doubled
        // letter shows while a changed order does not.
        std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
        std::ranges::sort(text);
        return text;
    };
    for (const Letters& worse : {Displaced(bad, 5, 1, 8), Displaced(bad, 4, 2, 9), Displaced(bad, 3, 1, 7)}) {
        EXPECT_EQ(letters(Mended(agent, worse, good)), letters(Plain(good)));
    }
}

// After an agent has changed a result, the alignment is pieced together from the old one and the
// proposals. Its links must equal those of an alignment made from nothing.
TEST_F(Decider, APiecedAlignmentHasTheLinksOfAFreshOne) {
    std::mt19937 random(2);
    CLinkAgent link;
    CVAgentReject reject;
    int changedPages = 0;
    for (int round = 0; round < 1500; ++round) {
        FreeExperts();
        // Elements of a braced list are evaluated from left to right, so the random faults fall
        // the same way everywhere.
        CVoteRes old[] = {page.Result(Damaged(Read(kPage), random)), page.Result(Damaged(Read(kPage), random))};
        CVSynchManager alignments;
        const CVoteSync& oldSync = alignments.getSynch(&old[0], &old[1]);
        CVoteRes made[2];
        CVoteAgent agents[2];
        for (int side : {0, 1}) {
            CSuperior::CPurgeSameLigas purge;
            purge.SetResults(&old[side], &old[1 - side], nullptr);
            if (side == 0) purge.purge(&oldSync);
            CVoteAgent& agent = *std::array<CVoteAgent*, 3>{&purge, &link, &reject}[round % 3];
            // The link and reject agents live through all rounds and must drop their old
            // proposals. The purge is new and may already hold the ones just made, which this
            // would delete.
            if (&agent != &purge) agent.Free();
            agent.DoAgent(alignments, &old[side], &old[1 - side], nullptr);
            decider.CreateNewRes(&agent, &made[side]);
            // Keeps a copy, because the same link or reject agent is used again for the other
            // side.
            agents[side] = agent;
        }
        changedPages += agents[0].GetObjNum() + agents[1].GetObjNum() > 0;

        CVoteSync pieced, fresh;
        // The second side's agent stands where the next call has the first side's, and this must
        // be refused even in rounds without a proposal.
        EXPECT_FALSE(CVSuperior::QSynchronize(pieced, made[0], made[1], oldSync, &agents[1]));
        ASSERT_TRUE(CVSuperior::QSynchronize(pieced, made[0], made[1], oldSync, &agents[0], &agents[1]));
        fresh.Syncronize(&made[0], &made[1]);
        for (VoteSide side : VOTE_SIDES) {
            for (UINT object = 0; object < fresh.Result(side).GetObjNum(); ++object) {
                ASSERT_TRUE(std::ranges::equal(pieced.Links(side).Partners(object), fresh.Links(side).Partners(object)))
                    << "round " << round << ", object " << object;
            }
        }
    }
    // Makes sure that the comparison was not passed merely because the agents had nothing to
    // propose.
    EXPECT_GT(changedPages, 200);
}

TEST_F(Decider, AVoteTakesEachAgentsRepair) {
    Letters voted;
    // Holds one fault for each repair: a shared box, a split quote mark, a rejected letter, a
    // speck, and a misread letter in a known word.
    ASSERT_EQ(Vote(voted, Read("the f&irst ''pa~e\" of^\nrecognitlon"), Read("the fi_rst \"+page\" of\nrecognition")),
              TAV_OK);
    std::string text = Plain(voted);
    std::erase(text, ' ');
    EXPECT_EQ(text, "thefirst\"page\"of\nrecognition\n");
    // "f" and "i" come from one shared box and must have boxes of their own after the vote.
    EXPECT_NE(voted[3].left, voted[4].left);
    EXPECT_FALSE(IsChangedByVote(voted[0]));
    // Letter 11 is the "g" that took the place of the rejected letter, so it is marked as changed,
    // unlike the first "t".
    EXPECT_TRUE(IsChangedByVote(voted[11]));
    EXPECT_NE(DWORD{voted[11].info}, VOTE_NO_ENGINE_WORD);
}

TEST_F(Decider, DamagedPagesAreVotedAndAlwaysAlike) {
    std::mt19937 random(3);
    int failures = 0;
    for (int round = 0; round < 1500; ++round) {
        const Letters first = Damaged(Read(kPage), random), second = Damaged(Read(kPage), random);
        // Odd rounds vote on three readings, even ones on two.
        const Letters third = round % 2 ? Damaged(Read(kPage), random) : Letters();
        Letters voted, again;
        const tagTAVERR outcome = Vote(voted, first, second, third);
        ASSERT_EQ(Vote(again, first, second, third), outcome);
        // A failed vote gives no letters, and a successful one gives at least one.
        ASSERT_EQ(voted.empty(), outcome != TAV_OK);
        ASSERT_EQ(voted.size(), again.size());
        // Whole records are compared byte for byte, so any field that differs between two runs on
        // the same input shows up, not just the text.
        ASSERT_TRUE(voted.empty() || !std::memcmp(voted.data(), again.data(), voted.size() * sizeof(tagLETTER)))
            << round;
        failures += outcome != TAV_OK;
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace tav::test

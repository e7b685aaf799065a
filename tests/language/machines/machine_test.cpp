/*
 * Checks the machines that accept words, both against a model and against fixed lists of words.
 * After feeds a text to a machine character by character, and the other helpers build on it.
 * RandomMachine makes a machine together with the set of texts it should accept, and
 * CollectAccepted finds the set it does accept. The Factory tests build dictionary and number
 * machines from small containers. Machines are counted by reference and held by PFSM_HANDLE, so
 * the memory checks come after the handles have gone.
 */
#include <climits>
#include <functional>
#include <random>
#include <set>
#include <tav/machines.hpp>
#include <tav/memory.hpp>
#include <tav/pfsm_factory.hpp>
#include <tav/printer.hpp>

#include "language/characters/character_fixture.h"
#include "language/wordgraph/graph_fixture.h"

namespace tav::test {
namespace {

using Machines = CharacterModel;
using Texts = std::vector<std::u16string>;

// Returns the state behind the text, or an unset handle as soon as a character is refused. At each
// step the prediction of would_accept must agree with what advance does.
PFSM_HANDLE After(PFSM_HANDLE state, std::u16string_view text) {
    for (size_t i = 0; i < text.size() && state.is_set(); ++i) {
        const bool expected = state.would_accept(text[i]);
        state = state.advance(text[i]);
        EXPECT_EQ(state.is_set(), expected);
    }
    return state;
}

// Being alive is not enough: after ab, a machine for abc has a state but is not at an end, so ab
// is refused.
bool Accepts(const PFSM_HANDLE& machine, std::u16string_view text) {
    const PFSM_HANDLE state = After(machine, text);
    return state.is_set() && state.at_end();
}

// Callers may pass a raw machine. It becomes a temporary handle that keeps the machine for the
// whole call and then lets it go.
void ExpectLanguage(const PFSM_HANDLE& machine, const Texts& accepted, const Texts& refused) {
    for (const auto& text : accepted) EXPECT_TRUE(Accepts(machine, text)) << std::string(text.begin(), text.end());
    for (const auto& text : refused) EXPECT_FALSE(Accepts(machine, text)) << std::string(text.begin(), text.end());
}

std::string Printed(const PFSM_HANDLE& machine) {
    STRING_PRINTER printer;
    machine->print(&printer);
    // The text is copied into the result before the local printer is destroyed.
    return printer.get_string();
}

std::u16string Choices(const ADVANCE_HINT& hint) {
    std::u16string choices;
    for (int i = 0; i < hint.get_count(); ++i) choices += hint.get_choice(i);
    return choices;
}

// ---- A model of the combinators: a machine beside the set of its texts up to a length ----

constexpr size_t kLongestText = 6;
using Language = std::set<std::u16string>;

// Longer texts can be dropped at once, because adding more never makes a text short again. The
// sets therefore stay exact up to the limit.
Language Concatenated(const Language& heads, const Language& tails) {
    Language texts;
    for (const auto& head : heads) {
        for (const auto& tail : tails) {
            if (head.size() + tail.size() <= kLongestText) texts.insert(head + tail);
        }
    }
    return texts;
}

// Both sets are taken by value, since merge moves entries out of the second one.
Language United(Language first, Language second) {
    first.merge(second);
    return first;
}

// The empty text, or one part followed by up to one part fewer. UpTo(2, {a}) gives the empty text,
// a and aa.
Language UpTo(size_t times, const Language& part) {
    return times == 0 ? Language{u""} : United({u""}, Concatenated(part, UpTo(times - 1, part)));
}

// The 1093 texts of at most six letters from a, b and c, built on first use.
const Language& AllTexts() {
    static const Language texts = UpTo(kLongestText, {u"a", u"b", u"c"});
    return texts;
}

// The pointer is raw. Its owner is the combinator it is passed to or, for the outermost machine,
// the handle that the test makes.
struct Modelled {
    PFSM* machine;
    Language texts;
};

Modelled RandomMachine(std::mt19937& random, int depth) {
    if (depth == 0) {
        // Functions rather than finished machines, so that only the chosen leaf is allocated and
        // no other is left without an owner.
        const std::function<Modelled()> leaves[] = {
            [] {
                return Modelled{new CHAR_PFSM(u'a'), {u"a"}};
            },
            [] {
                return Modelled{make_charseq_pfsm(u"b"), {u"b"}};
            },
            [] {
                return Modelled{new CHARSET_PFSM(u"bc"), {u"b", u"c"}};
            },
            [] {
                return Modelled{new CHARSEQ_PFSM(u"abc"), {u"abc"}};
            },
            [] {
                return Modelled{make_charseq_pfsm(u"ca"), {u"ca"}};
            },
            [] {
                return Modelled{NULL_PFSM::shared(), {u""}};
            },
            [] {
                return Modelled{OK_PFSM::shared(), AllTexts()};
            },
        };
        return leaves[random() % std::size(leaves)]();
    }
    // The first part may be shallower than the second, which gives lopsided trees. At depth 1 both
    // are leaves.
    const auto [a, ofA] = RandomMachine(random, random() % depth);
    const int kind = random() % 9;
    if (kind == 0) return {new OPT_PFSM(a), UpTo(1, ofA)};
    // Six repeats are enough for the model: a seventh part that is not empty would pass the
    // longest text, and an empty one adds nothing.
    if (kind == 1) return {new REPEAT_PFSM(a), UpTo(kLongestText, ofA)};
    if (const int times = random() % 4; kind == 2) return {new UPTO_PFSM(times, a), UpTo(times, ofA)};
    // Made after the kinds with one part have returned, as a second part would have no owner
    // there.
    auto [b, ofB] = RandomMachine(random, depth - 1);
    if (kind == 3) return {new SEQ_PFSM(a, b), Concatenated(ofA, ofB)};
    if (kind == 4) return {make_seq_pfsm(a, b), Concatenated(ofA, ofB)};
    if (kind == 5) return {new OPT_SEQ_PFSM(a, b), UpTo(1, Concatenated(ofA, ofB))};
    if (kind == 6) return {new ALT_PFSM(a, b), United(ofA, ofB)};
    if (kind == 7) return {new OPT_ALT_PFSM(a, b), UpTo(1, United(ofA, ofB))};
    // What is left is the intersection: PAR_PFSM accepts a text when both parts do.
    std::erase_if(ofB, [&, &ofA = ofA](const auto& text) { return !ofA.contains(text); });
    return {new PAR_PFSM(a, b), ofB};
}

// Walks depth first through the texts over a, b and c and goes no further where the machine
// refuses. On the way, the hint of each state must name exactly the characters that lead on.
void CollectAccepted(const PFSM_HANDLE& state, const std::u16string& text, Language& accepted) {
    if (state.at_end()) accepted.insert(text);
    if (text.size() == kLongestText) return;
    for (const char16_t character : {u'a', u'b', u'c'}) {
        const PFSM_HANDLE next = After(state, {&character, 1});
        EXPECT_EQ(state.hint().has_choice(character), next.is_set());
        if (next.is_set()) CollectAccepted(next, text + character, accepted);
    }
}

TEST_F(Machines, RandomCombinationsAcceptWhatTheirModelDoesAndLeaveNothingBehind) {
    std::mt19937 random(2);
    const int memoryBefore = get_used_memory();
    for (int round = 0; round < 150; ++round) {
        const Modelled modelled = RandomMachine(random, 1 + round % 4);
        // The handle goes at the end of each round, and the combinators must release their parts
        // with it, or the memory compared after the loop would have grown.
        const PFSM_HANDLE machine(modelled.machine);
        Language accepted;
        CollectAccepted(machine, u"", accepted);
        // Compared inside ASSERT_TRUE so that a failure shows the structure of the machine and not
        // two long sets.
        ASSERT_TRUE(accepted == modelled.texts) << Printed(machine);
    }
    EXPECT_EQ(get_used_memory(), memoryBefore);
}

TEST_F(Machines, PrintTheirStructure) {
    PFSM* left = new SEQ_PFSM(new OPT_PFSM(new CHAR_PFSM(u'x')), new UPTO_PFSM(2, new CHARSET_PFSM(u"ab")));
    EXPECT_EQ(Printed(make_seq_pfsm(left, new REPEAT_PFSM(DIGIT_PFSM::shared()))), "(x?([ab]{,2}<d>*))");
    PFSM* cases = new OPT_ALT_PFSM(new DYN_CASE_ADAPTOR_PFSM(OK_PFSM::shared()), new CHARSEQ_PFSM(u"'s"));
    EXPECT_EQ(Printed(new PAR_PFSM(cases, new NOCASE_ADAPTOR_PFSM(FAIL_PFSM::shared()))), "((.*/0|'s)?||[^.]{i})");
    EXPECT_STREQ(PFSM::flavor_name(FLAVOR_SEQ), "SEQ");
    EXPECT_STREQ(PFSM::flavor_name(FLAVOR_NOCASE_ADAPTOR), "<unknown.flavor>");

    STRING_PRINTER printer;
    // The length is given, so the zero byte does not end the text. It is printed as @.
    printer.nputs(3, "a\0b");
    // The smallest int has no positive counterpart, so it cannot be printed by negating it first.
    printer.putn(INT_MIN);
    EXPECT_STREQ(printer.get_string(), "a@b-2147483648");
}

TEST_F(Machines, ReportAReleaseThatIsNotTheLast) {
    EXPECT_THROW(PFSM::must_release(OK_PFSM::shared()), char*);
    const PFSM_HANDLE held(new CHAR_PFSM(u'x'));
    // reserve adds a reference beside that of held, so this release is not the last one and
    // throws. The machine lives on through held.
    EXPECT_THROW(PFSM::must_release(PFSM::reserve(held.get_machine())), char*);
    EXPECT_TRUE(PFSM::isnt_expired(held.get_machine()));
}

TEST_F(Machines, HintsHoldAllAsciiLettersAndThreeOthers) {
    // The three places for other characters are filled in order of arrival: é, ü and ö get them,
    // and ß comes too late. The hyphen and the digit are not kept.
    ADVANCE_HINT hint(u"bAé-1üöß");
    EXPECT_EQ(Choices(hint), u"éüöbA");
    EXPECT_EQ(hint.get_choice(5), u'@');
    // The last of the others moves into the gap left by é, so ö now stands before ü. In the next
    // step ü is there already, ä takes the free place, and ß again finds none.
    hint.exclude(ADVANCE_HINT(u"éb"));
    EXPECT_EQ(Choices(hint), u"öüA");
    hint.include(ADVANCE_HINT(u"üzäß"));
    EXPECT_EQ(Choices(hint), u"öüäzA");
    // A hint made from true holds the ASCII letters and none of the others.
    hint.intersect(ADVANCE_HINT(true));
    EXPECT_EQ(Choices(hint), u"zA");
}

TEST_F(Machines, WordListsAllowDivisionAndOtherCases) {
    TRIE trie;
    for (const WCHAR* word : {u"haus", u"Paris", u"ab-cd", u"McCoy"}) trie.add_word(word);
    Container container;
    container.AddGraph(trie);
    const auto* graph = static_cast<const DAWG_NODE*>(container.entries[0].data);
    // The same words as a trie and as a graph. Both kinds must pass identical checks.
    const PFSM_HANDLE lists[] = {new NE_TRIE_PFSM(trie.get_head(), PFSM_FIRST_CLIENT_TRIE),
                                 new NE_DAWG_PFSM(graph, PFSM_FIRST_CLIENT_TRIE)};
    for (const PFSM_HANDLE& list : lists) {
        // The handle in lists keeps a reference during the loop, so the temporary handles made
        // from words do not free the machine.
        PFSM* words = list.get_machine();
        // A word may be divided by a hyphen and a line feed, but a hyphen alone is not a division.
        // A hyphen of the word itself may be repeated on the next line.
        ExpectLanguage(words, {u"ha-\nus", u"ab-cd", u"ab-\n-cd"}, {u"", u"ha-us", u"Haus"});
        // A word may gain a capital or be all capitals, but it does not lose the capital it has:
        // paris is refused.
        ExpectLanguage(new DYN_CASE_ADAPTOR_PFSM(words), {u"haus", u"Haus", u"HAUS", u"PARIS", u"AB-CD", u"MCCOY"},
                       {u"HAus", u"hAUS", u"paris", u"AB-cd"});
        ExpectLanguage(new INITIAL_ADAPTOR_PFSM(words), {u"paris", u"haus"}, {u"Paris"});
        ExpectLanguage(new NOCASE_ADAPTOR_PFSM(words), {u"paris", u"Haus"}, {u"HAUS"});
        EXPECT_EQ(Choices(PFSM_HANDLE(new INITIAL_ADAPTOR_PFSM(words)).hint()), u"ah");
        EXPECT_EQ(Choices(PFSM_HANDLE(new DYN_CASE_ADAPTOR_PFSM(words)).hint()), u"ahmpAHMP");
    }
}

class Factory : public CharacterModel {
protected:
    Factory() {
        english_.AddWords({u"house", u"boat"});
        english_.AddWords({u"second"}, DMDSECT_SECOND_WORDS);
        english_.AddWords({u"extra"}, DMDSECT_ADDITIONAL_WORDS);
        german_.AddWords({u"Haus", u"bau"});
        french_.AddWords({u"arbre", u"homme"});
        unknown_.AddWords({u"zorp"});
        none_.AddWords({u"plain"});
    }

    PFSM* SetUpFor(tagLANGUAGES language) {
        // The order matters, as whos_at_end reports a word by the position of its container. The
        // containers and tries are members, so they are still there while a test uses the machine.
        const _tagMDMD_Index* containers[] = {&english_, &german_, &french_, &unknown_, &none_};
        factory_.setup(language, containers, std::size(containers), &firstTrie_, &secondTrie_);
        return factory_.get_dict_machine();
    }

    Container english_{"eng"}, german_{"ger"}, french_{"fre"}, unknown_{"xyz"}, none_;
    TRIE firstTrie_, secondTrie_;
    PFSM_FACTORY factory_;
};

TEST_F(Factory, BuildsTheWordsOfEachLanguage) {
    // Words from additional containers do not leak in: Haus belongs to another language, and plain
    // to a container without one. A second word is not taken behind a hyphen, and a bare number is
    // no word.
    ExpectLanguage(SetUpFor(LANG_ENGLISH),
                   {u"house", u"House", u"HOUSE", u"house's", u"(house)", u"house.", u"house-12", u"house-Boat"},
                   {u"hOUSE", u"hAUS", u"Haus", u"plain", u"house-second", u"12"});
    // The bar joins the parts of a compound. The part behind it starts small and may have a
    // linking s before it, while behind a hyphen it keeps its capital.
    ExpectLanguage(SetUpFor(LANG_GERMAN), {u"bau|haus", u"bau|shaus", u"Bau-Haus"}, {u"bau|Haus", u"house", u"bau's"});
    ExpectLanguage(SetUpFor(LANG_FRENCH), {u"l'arbre", u"L'arbre", u"l'homme", u"jusqu'arbre", u"L'ARBRE"},
                   {u"j'homme", u"l'"});
    // No container is Swedish. The words of the container with the unknown language still serve.
    ExpectLanguage(SetUpFor(LANG_SWEDISH), {u"zorp's"}, {u"house"});
}

TEST_F(Factory, TellsWhichListAccepted) {
    firstTrie_.add_word(u"one");
    secondTrie_.add_word(u"two");
    const PFSM_HANDLE machine = SetUpFor(LANG_ANY);
    // The first three containers report their positions 0 to 2. The fourth gives -1 for its
    // unknown language and the fifth -2 for having none. Additional words and the two tries have
    // the fixed numbers 120 to 122.
    const std::pair<const WCHAR*, int> cases[] = {{u"house", 0},  {u"second", 0}, {u"extra", 120},
                                                  {u"bau", 1},    {u"homme", 2},  {u"zorp", -1},
                                                  {u"plain", -2}, {u"one", 121},  {u"two", 122}};
    for (const auto& [word, list] : cases) EXPECT_EQ(After(machine, word)->whos_at_end(), list);
}

TEST_F(Factory, BuildsNumbersWhoseStatesOutliveEveryFactory) {
    EXPECT_EQ(factory_.get_number_machine(), nullptr);
    // One round of building and clearing comes before the first reading, so that whatever is built
    // once and kept is already counted.
    SetUpFor(LANG_ENGLISH);
    factory_.clear();
    const int memoryBefore = get_used_memory();
    {
        SetUpFor(LANG_ENGLISH);
        const PFSM_HANDLE numbers = factory_.get_number_machine();
        // A copy is made and destroyed in one statement. After that and the clear, the handle
        // alone keeps the number machine alive.
        PFSM_FACTORY() = factory_;
        factory_.clear();
        ExpectLanguage(numbers, {u"12", u"1,234.56", u"12km", u"($5)", u"3-house."}, {u"12 km", u"km", u"€5", u""});
    }
    EXPECT_EQ(get_used_memory(), memoryBefore);
}

TEST(PunctuationLists, AreFilledOnceAndCanBeCopied) {
    PUNC_DICT lists;
    lists.init();
    lists.init();
    PUNC_DICT copy;
    copy = lists;
    lists.clear();
    // A cleared list still counts 1. The copy keeps its 7, so it does not share the tries of the
    // original, and the second init has added nothing.
    EXPECT_EQ(lists.get_trie(PUNC_JOINER)->count(), 1);
    EXPECT_EQ(copy.get_trie(PUNC_JOINER)->count(), 7);
}

}  // namespace
}  // namespace tav::test

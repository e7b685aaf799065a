/*
 * Exercises the library's user dictionary calls from outside: it builds file contents byte for
 * byte, loads them, and compares what the calls list, answer and save. The free functions put the
 * binary form together from its parts. The fixture starts the library, begins with an empty
 * dictionary and keeps one handle and one path that its helpers share. Load writes the file and
 * takes a new handle from it, Saved overwrites that same file, and Reload reads back whatever lies
 * there.
 */
#include <sys/stat.h>
#include <tav/kernel.h>
#include <tav/spell.h>
#include <tav/userdict.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>

#include "language/characters/character_fixture.h"
#include "support/full_medium.h"
#include "support/started_library.h"
#include "support/temp_folder.h"

using namespace std::string_literals;

namespace tav::test {
namespace {

using Words = std::vector<std::u16string>;

// Both headers are 36 bytes long, the second thanks to the space before its line end. A file with
// either one loads, and a binary save writes the second.
const std::string kOldHeader = "Tulvarine internal user dictionary\n\r";
const std::string kHeader = "Quillmar internal user dictionary \n\r";
const std::string kEndMarker = "\r\n\t\t";

// Copies the units as they lie in memory, so the byte order is the machine's. NUL units survive
// because the length is passed along.
std::string Bytes(std::u16string_view units) { return {reinterpret_cast<const char*>(units.data()), units.size() * 2}; }

// Word, attribute and replacement are each followed by a NUL unit. A one-letter word without a
// replacement thus takes 5 units, or 10 bytes.
std::string Entry(const std::u16string& word, char16_t attribute = 0, const std::u16string& replacement = u"") {
    return Bytes(word + u'\0' + attribute + u'\0' + replacement + u'\0');
}

std::string Section(const std::string& name, const std::string& entries) {
    // The s suffix keeps the NULs: as a plain C string the literal would end after the \7 and lose
    // three bytes. As the value is not zero, a save that dropped it would differ from the expected
    // bytes.
    return name + "\r\n\7\0\0\0"s + entries + kEndMarker;
}

class UserDictionary : public testing::Test {
protected:
    UserDictionary() {
        // EXPECT is used here because ASSERT returns from the function it stands in, which a
        // constructor does not allow.
        EXPECT_EQ(SpellInit(), TAV_OK);
        // Without a path the load gives an empty dictionary, so tests can add words without
        // writing a file first.
        EXPECT_EQ(ChkLoadUserDict(nullptr, &dictionary_, nullptr), TAV_OK);
    }
    ~UserDictionary() override { SpellQuit(); }

    tagTAVERR Reload(const char* page = nullptr) { return ChkLoadUserDict(path_.c_str(), &dictionary_, page); }

    tagTAVERR Load(const std::string& content, const char* page = nullptr) {
        WriteFileText(path_, content);
        return Reload(page);
    }

    std::string Saved(int type, const char* page = nullptr) {
        EXPECT_EQ(ChkSaveUD(dictionary_, path_.c_str(), type, page), TAV_OK);
        return ReadFileText(path_);
    }

    // The loop ends at the first result other than TAV_OK, so a section that does not exist gives
    // an empty list, just like one without words. The buffer size is passed in bytes here.
    Words WordsOf(const char* section = nullptr) {
        Words words;
        WCHAR word[2048];
        tagTAVERR result = ChkGetFirstUDWord(dictionary_, section, word, sizeof word, nullptr, nullptr);
        for (; result == TAV_OK; result = ChkGetNextUDWord(dictionary_, word, sizeof word, nullptr)) {
            words.emplace_back(word);
        }
        return words;
    }

    std::vector<std::string> SectionNames() {
        std::vector<std::string> names;
        char name[32];
        tagTAVERR result = ChkGetFirstUDSection(dictionary_, name, sizeof name, nullptr);
        for (; result == TAV_OK; result = ChkGetNextUDSection(dictionary_, name, sizeof name)) names.emplace_back(name);
        return names;
    }

    // A word that is not found still returns TAV_OK; the answer lies in the verdict. Unlike the
    // listing calls, this one takes the buffer size in characters.
    std::pair<int, std::u16string> Replace(const WCHAR* word) {
        WCHAR replacement[64];
        tagCHECKWORDRETURNCODE verdict;
        EXPECT_EQ(ChkReplaceWord(dictionary_, nullptr, word, replacement, 64, &verdict, nullptr), TAV_OK);
        return {verdict, replacement};
    }

    // Members are built in this order and destroyed in reverse: the library is up before the
    // constructor body calls SpellInit and goes down after SpellQuit, and path_ needs folder_ to
    // exist.
    StartedLibrary library_;
    TempFolder folder_;
    const std::string path_ = folder_.Path("words.ud");
    HCHKDICT dictionary_ = nullptr;
};

TEST_F(UserDictionary, RandomEditsMatchAModelThroughSavingAndLoading) {
    // Orders words by their lower-case form first and by their exact form second. "A", "a" and
    // "Ab" therefore stay in that order, where a plain comparison would put "Ab" before "a". Words
    // that differ in case remain separate entries.
    const auto sortKey = [](std::u16string word) {
        std::u16string lowered = word;
        ChrUConv2LowerString(lowered.data());
        return std::pair(lowered, word);
    };
    std::map<std::string, std::set<std::pair<std::u16string, std::u16string>>> model;
    // The fixed seed repeats the same edits in each run, so a failing step can be reproduced.
    std::mt19937 random(3);
    for (int step = 0; step < 4000; ++step) {
        const std::string section(1, static_cast<char>('r' + random() % 3));
        // One or two letters out of five make just 30 possible words, so duplicates and successful
        // deletions come up often.
        std::u16string word(1 + random() % 2, 0);
        for (char16_t& character : word) character = u"aAbéÉ"[random() % 5];
        // Indexing adds an empty set for a section not seen before, so sections without words are
        // compared below as well.
        auto& entries = model[section];
        // Steps 0 to 699 and 2000 to 2699 add in about 30 of 40 cases; the others nearly always
        // delete, which empties the sections again.
        const bool growing = step % 2000 < 700;  // so that files are also saved over larger ones
        if (random() % 40 < (growing ? 30u : 1u)) {
            const bool isNew = entries.insert(sortKey(word)).second;
            ASSERT_EQ(ChkAddUDWord(dictionary_, section.c_str(), word.c_str(), 0), isNew ? 0 : TAV_ERR_SPELL_DUPLICATE);
        } else {
            // The order of the conditions matters: the first looks at the set before the deletion,
            // the second erases, the third looks at what is left. Deleting the last word gives
            // TAV_ERR_SPELL_NO_MORE and takes the section along, so the next deletion there
            // expects TAV_ERR_SPELL_SECTION.
            const tagTAVERR expected = entries.empty()                 ? TAV_ERR_SPELL_SECTION
                                       : !entries.erase(sortKey(word)) ? TAV_ERR_SPELL_WORD
                                       : entries.empty()               ? TAV_ERR_SPELL_NO_MORE
                                                                       : TAV_OK;
            ASSERT_EQ(ChkDeleteUDWord(dictionary_, section.c_str(), word.c_str(), 0), expected);
        }
        if (step % 50 != 0) continue;
        Saved(CHK_SAVE_BINARY);
        // The edits that follow go to the reloaded dictionary, so loaded entries are changed too,
        // not just added ones.
        ASSERT_EQ(Reload(), TAV_OK);
        for (const auto& [name, keys] : model) {
            Words expected;
            for (const auto& key : keys) expected.push_back(key.second);
            ASSERT_EQ(WordsOf(name.c_str()), expected);
            if (keys.empty()) continue;
            // A section ignores case: any entry that differs only in case answers, wherever it lies among the others.
            for (const char16_t* probe : {u"a", u"A", u"é", u"É", u"ab", u"AB", u"aB", u"Ab", u"éÉ", u"Éa", u"bA"}) {
                // Compares the lowered halves of the keys alone: the probe "aB" counts as listed
                // when the section holds "AB", since both become "ab".
                const bool listed =
                    std::ranges::any_of(keys, [&](const auto& key) { return key.first == sortKey(probe).first; });
                WCHAR replacement[8];
                tagCHECKWORDRETURNCODE verdict;
                ASSERT_EQ(ChkReplaceWord(dictionary_, name.c_str(), probe, replacement, 8, &verdict, nullptr), TAV_OK);
                ASSERT_EQ(verdict, listed ? CW_FOUND_EXACTLY : CW_REJECTED) << name << " " << step;
            }
        }
    }
}

TEST_F(UserDictionary, LoadsEveryFormAndSavesItAsItWas) {
    // The entries stand in the wrong order on purpose: é sorts after t, so the save has to put
    // "two" first.
    const std::string record = Section("main", Entry(u"één") + Entry(u"two"));
    const std::string listRecord = "[Default]\r\n\0\0\0\0"s + Entry(u"two") + Entry(u"één") + kEndMarker;
    const std::string binary = kHeader + Section("main", Entry(u"two") + Entry(u"één"));
    const std::string unicode = Bytes(u"two\r\néén\r\n");
    const struct {
        std::string content;
        std::string saved;
    } cases[] = {
        {kOldHeader + record, binary},
        {kHeader + record, binary},
        {Bytes(Codes(u"één")) + "\r\n" + Bytes(Codes(u"two")), kHeader + listRecord},
        {Bytes(Codes(u"één") + u"\n" + Codes(u"two") + u"\n"), kHeader + listRecord},
        {"\xE9\xE9n\r\n\r\ntwo\r\ntwo", "two\r\n\xE9\xE9n\r\n"},
        {"\xE9\xE9n\ntwo\n", "two\r\n\xE9\xE9n\r\n"},
        {"#LID 1033\n\xE9\xE9n\ntwo\n", "#LID 1033\r\ntwo\r\n\xE9\xE9n\r\n"},
        {Bytes(u"\uFEFFéén\r\ntwo"), unicode},
        {Bytes(u"één\ntwo\n"), unicode},
    };
    // The cases also show what a save tidies: repeated words and empty lines go, line ends become
    // CR LF, a missing last one is added, and the byte-order mark is dropped. The second listing
    // reads the saved file, which proves that the output loads again.
    for (const auto& [content, saved] : cases) {
        SCOPED_TRACE(testing::PrintToString(content));
        ASSERT_EQ(Load(content), TAV_OK);
        EXPECT_EQ(WordsOf(), (Words{u"two", u"één"}));
        EXPECT_EQ(Saved(CHK_SAVE_AS_LOADED), saved);
        ASSERT_EQ(Reload(), TAV_OK);
        EXPECT_EQ(WordsOf(), (Words{u"two", u"één"}));
    }
}

TEST_F(UserDictionary, ListsFollowTheirPageAndLineRules) {
    // The same three bytes read as "дом" either through the #LID line or through the page passed
    // in. Words of 63 letters sit right at the limit, so a mark or line end counted by mistake
    // would make them too long.
    const struct {
        std::string content;
        const char* page;
        Words words;
    } cases[] = {
        {"#LID1049\r\n\xE4\xEE\xEC\r\n", nullptr, {u"дом"}},
        {"\xE4\xEE\xEC\r\n", "Windows Cyrillic", {u"дом"}},
        {"alone", nullptr, {u"alone"}},
        {"I", nullptr, {u"I"}},
        {std::string(63, 'a') + "\r\nb", nullptr, {std::u16string(63, u'a'), u"b"}},
        {Bytes(u"b\r\n" + std::u16string(63, u'a')), nullptr, {std::u16string(63, u'a'), u"b"}},
        // A byte-order mark is no character of a word; a carriage return alone ends a line too.
        {Bytes(u"\uFEFF" + std::u16string(63, u'a') + u"\rb\r\r\nc"), nullptr,
         {std::u16string(63, u'a'), u"b", u"c"}},
        {"one\rtwo\r\rthree\r\n", nullptr, {u"one", u"three", u"two"}},
        // A word ends at a NUL: a line that begins with one is no word.
        {Bytes(u"one\r\n\0two\r\nthr\0ee\r\n"s), nullptr, {u"one", u"thr"}},
        // The UTF-8 mark that Notepad writes first is no character of the list.
        {"\xEF\xBB\xBF" + std::string(63, 'a') + "\r\ntwo", nullptr, {std::u16string(63, u'a'), u"two"}},
        {"\xEF\xBB\xBF#LID1049\r\n\xE4\xEE\xEC\r\n", nullptr, {u"дом"}},
        {"\r\n\r\n", nullptr, {}},
        {"", nullptr, {}},
        {kHeader, nullptr, {}},
    };
    for (const auto& [content, page, words] : cases) {
        SCOPED_TRACE(testing::PrintToString(content));
        ASSERT_EQ(Load(content, page), TAV_OK);
        EXPECT_EQ(WordsOf(), words);
        // A list without words creates no section at all, not an empty one.
        EXPECT_EQ(SectionNames().size(), words.empty() ? 0u : 1u);
    }
    // A word is all of its line: one too long for a word is refused by its number, and is not cut into words.
    const std::string longLines[] = {
        "b\r\n" + std::string(64, 'a') + "\r\nc",
        Bytes(u"\uFEFFb\n" + std::u16string(64, u'a') + u"\n"),
        Bytes(Codes(u"b") + u"\n" + Codes(std::u16string(64, u'a') + u"\n")),
    };
    for (const std::string& content : longLines) {
        SCOPED_TRACE(testing::PrintToString(content));
        EXPECT_EQ(Load(content), TAV_ERR_SPELL_CONTENT);
        char text[512] = "";
        // Passing one byte less than the size leaves the last zero in place, so the text is
        // terminated even if the call fills all it is given.
        TavGetLastError(nullptr, text, sizeof text - 1);
        EXPECT_EQ(text, path_ + ", line 2 is longer than 63 characters");
    }
    EXPECT_EQ(Load("one\ttwo\r\n"), TAV_ERR_SPELL_CONTENT);
    EXPECT_EQ(Load("word\r\n", "No such page"), TAV_ERR_SPELL_CONTENT);
    EXPECT_EQ(Load("#LID 7\r\nword\r\n"), TAV_ERR_SPELL_LANGUAGE);
    // Still 36 bytes long, but the last one is wrong: a header has to match to its end.
    EXPECT_EQ(Load(kHeader.substr(0, 35) + "x"), TAV_ERR_SPELL_CONTENT);
    // A failed load leaves a null handle behind, not the previous dictionary.
    EXPECT_EQ(dictionary_, nullptr);
}

TEST_F(UserDictionary, ReadsFilesLargerThanItsBuffer) {
    std::u16string list;
    // Gives 100,000 lines of 8 characters, 1.6 million bytes, already sorted, so the save must
    // equal the input.
    for (int number = 100'000; number < 200'000; ++number) {
        for (const char digit : std::to_string(number) + "\r\n") list += digit;
    }
    ASSERT_EQ(Load(Bytes(list)), TAV_OK);
    // EXPECT_TRUE keeps a mismatch from printing both texts in full.
    EXPECT_TRUE(Saved(CHK_SAVE_UNICODE_LIST) == Bytes(list));
}

TEST_F(UserDictionary, AReaderDeliversTheRestOfAFile) {
    HTAVFILE file = 0;
    ASSERT_EQ(TavOpen(folder_.Write("text", "abcdef").c_str(), TAV_OPEN_READ, &file), TAV_OK);
    // The reader starts where the file stands, so "a" is never delivered.
    TavSeek(file, 1, TAV_SEEK_START);
    HCHKREADER reader = nullptr;
    ASSERT_EQ(ChkCreateFileReader(file, &reader), TAV_OK);
    char bytes[7] = "";
    UINT delivered = 0;
    EXPECT_EQ(ChkReaderRead(reader, 3, bytes, &delivered), TAV_OK);
    // Five bytes remain after the seek and three are gone, so this read delivers two and reports
    // the end in the same call. A caller must use the delivered count even when the result is not
    // TAV_OK.
    EXPECT_EQ(ChkReaderRead(reader, 3, bytes + 3, &delivered), TAV_ERR_SPELL_NO_MORE);
    EXPECT_EQ(delivered, 2u);
    EXPECT_STREQ(bytes, "bcdef");
    ReleaseObject(reader);
    TavClose(file);
}

TEST_F(UserDictionary, KeepsWhatPrecedesDamage) {
    const std::string intact = kHeader + Section("a", Entry(u"one"));
    const std::string whole = intact + Section("b", Entry(u"x") + Entry(u"y"));
    // Cuts the file at each byte of the second section, from nothing of it to all of it.
    for (size_t length = intact.size(); length <= whole.size(); ++length) {
        ASSERT_EQ(Load(whole.substr(0, length)), TAV_OK);
        const size_t ofB = length - intact.size();
        // Section b exists once its name line, "b\r\n", is complete, which takes 3 bytes.
        EXPECT_EQ(SectionNames().size(), ofB < 3 ? 1u : 2u);
        EXPECT_EQ(WordsOf("a"), Words{u"one"});
        // Name line and attribute bytes take 7 bytes and each entry 10. At 16 bytes no entry is
        // whole, at 17 there is one, at 27 there are two; a partial entry is dropped.
        EXPECT_EQ(WordsOf("b").size(), std::min<size_t>(2, (std::max<size_t>(ofB, 7) - 7) / Entry(u"x").size()));
    }
}

TEST_F(UserDictionary, TakesOnlyEntriesThatItCanReadBack) {
    // The longest word accepted; one letter more is refused. The "z" saved after it shows that
    // reading goes on correctly behind such an entry.
    const std::u16string longest(2036, u'a');
    EXPECT_EQ(ChkAddUDWord(dictionary_, "s", (longest + u'a').c_str(), 0), TAV_ERR_SPELL_WORD);
    EXPECT_EQ(ChkAddUDWord(dictionary_, "s", u"(", CHK_UD_PATTERN), TAV_ERR_SPELL_PATTERN);
    EXPECT_EQ(ChkAddUDWord(dictionary_, "s", longest.c_str(), 0), TAV_OK);
    EXPECT_EQ(ChkAddUDWord(dictionary_, "s", u"z", 0), TAV_OK);
    Saved(CHK_SAVE_BINARY);
    ASSERT_EQ(Reload(), TAV_OK);
    EXPECT_EQ(WordsOf(), (Words{longest, u"z"}));
}

TEST_F(UserDictionary, WordsAnswerBeforePatternsAndGiveReplacements) {
    ASSERT_EQ(Load(kHeader + Section("s", Entry(u"(\\d+)-(é+)", 1, u"$2:$1") + Entry(u"Paris", 0, u"City") +
                                              Entry(u"paris", 0, u"plural") + Entry(u"p.*", 1) + Entry(u"p.*", 3) +
                                              Entry(u"(x+x+)+y", 1))),
              TAV_OK);
    // Words come first in their sorted order, then patterns in the order of the file. The two
    // "p.*" entries differ in their attribute and so are not duplicates.
    EXPECT_EQ(WordsOf(), (Words{u"Paris", u"paris", u"(\\d+)-(é+)", u"p.*", u"p.*", u"(x+x+)+y"}));
    EXPECT_EQ(Replace(u"paris"), std::pair(4, u"plural"s));
    // Neither spelling matches exactly, so the first entry that differs in case alone answers;
    // "paris" above found its own entry.
    EXPECT_EQ(Replace(u"PARIS"), std::pair(4, u"City"s));
    EXPECT_EQ(Replace(u"pear"), std::pair(3, u""s));
    // A pattern must match the whole word: "12-é" would fit, but the "a" is left over.
    EXPECT_EQ(Replace(u"12-éa"), std::pair(0, u""s));
    // The nested repetition can split 60 letters in an exponential number of ways before it fails,
    // so the search has to be bounded.
    EXPECT_EQ(Replace((std::u16string(60, u'x') + u"zy").c_str()), std::pair(0, u""s)) << "gives up in time";
    // Case is ignored, and $2:$1 swaps the groups as they were typed. This must stay the last
    // replacement before the query below.
    EXPECT_EQ(Replace(u"12-Éé"), std::pair(3, u"Éé:12"s));

    ChkAddUDWord(dictionary_, "s", u"Berlin", 0);
    EXPECT_EQ(ChkDeleteUDWord(dictionary_, "s", u"p.*", 3), TAV_OK);
    // The "p.*" with attribute 1 is still there, but the attribute is part of what identifies an
    // entry.
    EXPECT_EQ(ChkDeleteUDWord(dictionary_, "s", u"p.*", 3), TAV_ERR_SPELL_WORD);
    WCHAR cut[] = u"#####";
    BOOL hasReplacement = false;
    // The replacement outlives the edits in between. Three characters are copied without a
    // terminator, which is why the two # signs remain.
    EXPECT_EQ(ChkGetLastReplacement(dictionary_, "s", cut, 3, &hasReplacement), TAV_OK);
    EXPECT_EQ(cut, u"Éé:##"s);
    EXPECT_TRUE(hasReplacement);
}

TEST_F(UserDictionary, ManagesSectionsByNameAndIndex) {
    EXPECT_EQ(ChkAddUDWord(nullptr, "seventeen letters", u"a", 0), TAV_ERR_SPELL_SECTION);
    ChkAddUDWord(dictionary_, nullptr, u"b", 0);
    ChkCreateUDSection(dictionary_, "twice");
    ChkCreateUDSection(dictionary_, "twice");
    // Of two sections with one name, the first gets the attributes and is also the first to be
    // deleted, so the remaining one reports 0.
    ChkSetSectionAttributes(dictionary_, "twice", 9);
    EXPECT_EQ(SectionNames(), (std::vector<std::string>{"[Default]", "twice", "twice"}));
    EXPECT_EQ(ChkDeleteUDSection(dictionary_, "twice"), TAV_OK);
    DWORD attributes = 1;
    ChkGetSectionAttributes(dictionary_, "twice", &attributes);
    EXPECT_EQ(attributes, 0u) << "the first of that name went";

    // Makes "twice" the section that an empty name stands for in the calls below.
    SpellSetUD(nullptr, "twice");
    for (const WCHAR* word : {u"c", u"a", u"bee"}) ChkAddUDWord(dictionary_, "", word, 6);
    int position = -1;
    ChkGetSectLatestInsertPos(dictionary_, 1, &position);
    WCHAR word[] = u"###";
    // Sorted, the words are a, bee, c, so the latest insertion is at position 1. The size of 4 is
    // in bytes: two characters fit, and no terminator is written.
    EXPECT_EQ(ChkGetSectWord(dictionary_, 1, position, word, 4, &attributes, nullptr, 0), TAV_OK);
    EXPECT_EQ(word, u"be#"s);
    EXPECT_EQ(attributes, 6u);
    EXPECT_EQ(ChkGetSectWord(dictionary_, 1, 3, word, 4, nullptr, nullptr, 0), TAV_ERR_SPELL_NO_MORE);
    EXPECT_EQ(ChkGetSectWordNum(dictionary_, 2, &position), TAV_ERR_SPELL_SECTION);
}

TEST_F(UserDictionary, RefusesSavesThatWouldLoseEverything) {
    ChkAddUDWord(dictionary_, "a", u"word", 0);
    ChkAddUDWord(dictionary_, "a", u"дом", 0);
    EXPECT_EQ(ChkSaveUD(dictionary_, nullptr, CHK_SAVE_BINARY, nullptr), TAV_ERR_SPELL_OPEN);
    EXPECT_EQ(ChkSaveUD(dictionary_, path_.c_str(), 4, nullptr), TAV_ERR_ARGUMENT);
    EXPECT_EQ(ChkSaveUD(dictionary_, path_.c_str(), CHK_SAVE_8BIT_LIST, "No such page"), TAV_ERR_SPELL_CONTENT);
    ChkCreateUDSection(dictionary_, "b");
    // With a second section present, even an empty one, the dictionary can't be saved as a list.
    EXPECT_EQ(ChkSaveUD(dictionary_, path_.c_str(), CHK_SAVE_UNICODE_LIST, nullptr), TAV_ERR_SPELL_CONTENT);
    // None of the refused saves may create the file or leave a temporary one.
    EXPECT_TRUE(folder_.Names().empty());
    BOOL changed = false;
    ChkIsUDChanged(dictionary_, &changed);
    EXPECT_TRUE(changed);

    ChkDeleteUDSection(dictionary_, "b");
    // Sets the file that an empty path stands for in the next save.
    SpellSetUD(path_.c_str(), nullptr);
    EXPECT_EQ(ChkSaveUD(dictionary_, "", CHK_SAVE_8BIT_LIST, nullptr), TAV_OK);
    // "дом" is missing from the 8-bit list, yet the save succeeds and the dictionary counts as
    // unchanged.
    EXPECT_EQ(ReadFileText(path_), "word\r\n");
    ChkIsUDChanged(dictionary_, &changed);
    EXPECT_FALSE(changed);
}

TEST_F(UserDictionary, ASaveOnAFullMediumKeepsTheOldFile) {
    ChkAddUDWord(dictionary_, "a", u"word", 0);
    for (int type : {CHK_SAVE_BINARY, CHK_SAVE_8BIT_LIST, CHK_SAVE_UNICODE_LIST}) {
        const std::string before = Saved(type);
        for (int extra = 0; extra < 300; ++extra) {
            // Gives 300 distinct words: "morea" to "morez", then "moreaa" and so on.
            const std::u16string word = u"more" + std::u16string(1 + extra / 26, char16_t(u'a' + extra % 26));
            ChkAddUDWord(dictionary_, "a", word.c_str(), 0);
        }
        {
            // The 300 new words need at least 2100 bytes even as an 8-bit list, far beyond the 100
            // spare ones. The block ends the limit before the files are read and saved again.
            const FullMedium medium(before.size() + 100);
            EXPECT_EQ(ChkSaveUD(dictionary_, path_.c_str(), type, nullptr), TAV_ERR_DISK_FULL) << type;
        }
        EXPECT_EQ(ReadFileText(path_), before) << type;
        EXPECT_EQ(folder_.Names().size(), 1u) << type;
        // Back to the single word, so the next type starts from a small file as well.
        ChkDeleteUDSection(dictionary_, "a");
        ChkAddUDWord(dictionary_, "a", u"word", 0);
    }
}

TEST_F(UserDictionary, AnEditOfAnEntryCountsAsAChangeWhateverItFinds) {
    ChkAddUDWord(dictionary_, "a", u"word", 0);
    const struct {
        std::function<tagTAVERR()> edit;
        tagTAVERR result;
        bool changed;
    } cases[] = {
        {[&] { return ChkAddUDWord(dictionary_, "a", u"word", 0); }, TAV_ERR_SPELL_DUPLICATE, true},
        {[&] { return ChkDeleteUDWord(dictionary_, "a", u"other", 0); }, TAV_ERR_SPELL_WORD, true},
        {[&] { return ChkDeleteUDWord(dictionary_, "b", u"word", 0); }, TAV_ERR_SPELL_SECTION, false},
        {[&] { return ChkAddUDWord(dictionary_, "seventeen letters", u"word", 0); }, TAV_ERR_SPELL_SECTION, false},
    };
    for (const auto& c : cases) {
        Saved(CHK_SAVE_BINARY);
        EXPECT_EQ(c.edit(), c.result);
        // Starts as the opposite of what is expected, so a call that wrote nothing would fail the
        // test.
        BOOL changed = !c.changed;
        ChkIsUDChanged(dictionary_, &changed);
        EXPECT_EQ(changed != 0, c.changed) << c.result;
    }
}

TEST_F(UserDictionary, IsDescribedByItsFileName) {
    // The name shown is cut to 52 characters. The part before the dot keeps at most 48 and the
    // extension gets the rest: 48 + 4 in the second case, 42 + 10 in the third.
    const std::pair<std::string, std::string> cases[] = {
        {"a.ud", "a.ud"},
        {std::string(50, 'n') + ".1234567", std::string(48, 'n') + ".123"},
        {std::string(42, 'n') + ".12345678901234", std::string(42, 'n') + ".123456789"},
    };
    for (const auto& [name, shown] : cases) {
        ChkDictDesc description;
        ASSERT_EQ(ChkLoadUserDict(folder_.Write(name).c_str(), &dictionary_, nullptr), TAV_OK);
        ChkGetDictDesc(dictionary_, &description);
        EXPECT_EQ(description.text, "User dict: " + shown);
    }
}

TEST_F(UserDictionary, WhatIsNoFileIsRefusedWithoutWaiting) {
    // Opening a pipe for reading normally blocks until a writer appears, and there is none here: a
    // load that simply opened the path would hang.
    const std::string pipe = folder_.Path("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const auto& [path, what] : {std::pair{pipe, "a named pipe"}, {folder_.Path(), "a folder"}}) {
        HCHKDICT loaded = nullptr;
        EXPECT_EQ(ChkLoadUserDict(path.c_str(), &loaded, nullptr), TAV_ERR_FILE_OPEN) << path;
        char text[512] = "";
        TavGetLastError(nullptr, text, sizeof text - 1);
        EXPECT_EQ(text, path + " is no file but " + what);
    }
}

}  // namespace
}  // namespace tav::test

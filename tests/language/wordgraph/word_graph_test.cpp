/*
 * Builds tries of UTF-16 words, merges their equal tails with Dawgize, saves them in containers
 * and loads them back, comparing each result with a plain set of words or with expected bytes. A
 * small reader of the file format serves as an independent check on the library's own lookup. The
 * fixture saves to one path in a temporary folder, so a save replaces the file before it, and
 * steps that read the path depend on which save came last.
 */
#include <fstream>
#include <random>
#include <set>
#include <tav/memory.hpp>

#include "language/characters/character_fixture.h"
#include "language/wordgraph/graph_fixture.h"
#include "support/temp_folder.h"

namespace tav::test {
namespace {

using Words = std::set<std::u16string>;

// An empty container is 96 bytes long. The record of the first section starts there and takes 64
// bytes, so the graph's nodes begin at byte 160.
constexpr size_t kFirstGraphOffset = 96 + 64;

/// Reads a graph straight from the bytes of a file, without the library's help.
void ListWords(const std::string& graph, uint32_t index, const std::u16string& prefix, Words& words) {
    // Siblings are consecutive 4-byte nodes and bit 30 marks the last one. Starting with zero bits
    // lets the first node be read before any test.
    for (uint32_t bits = 0; !(bits >> 30 & 1); ++index) {
        std::memcpy(&bits, &graph.at(4 * index), 4);
        const std::u16string word = prefix + static_cast<char16_t>(bits & 0x3FF);
        if (bits >> 31) words.insert(word);
        // Bits 10 to 29 hold the index of the first child. Zero means no children, which is
        // unambiguous because node 0 is the head and nobody's child.
        if (const uint32_t child = bits >> 10 & 0xFFFFF) ListWords(graph, child, word, words);
    }
}

/// The list has only characters of one and two bytes.
Words AmericanWords() {
    Words words;
    std::ifstream list("/usr/share/dict/american-english");
    for (std::string line; std::getline(list, line);) {
        std::u16string word;
        for (size_t i = 0; i < line.size(); ++i) {
            const BYTE lead = line[i];
            // For the bytes C3 A9 this gives 3 << 6 | 0x29 = 0xE9, which is é. The increment
            // inside the index consumes the second byte, so the loop goes on at the next
            // character.
            word += static_cast<char16_t>(lead < 0x80 ? lead : (lead & 0x1F) << 6 | (line[++i] & 0x3F));
        }
        words.insert(word);
    }
    return words;
}

class WordGraph : public CharacterModel {
protected:
    // The walk starts at node 1, the first child of the head. The file stays at the path
    // afterwards, so a test can load the same graph through the library.
    Words SavedWords(TRIE& trie) {
        Container container("eng");
        container.AddGraph(trie);
        EXPECT_EQ(DMD_SaveMDMD(&container, path_.c_str()), TAV_OK);
        Words words;
        ListWords(ReadFileText(path_).substr(kFirstGraphOffset), 1, u"", words);
        return words;
    }

    // Releases what the container held first, so one container can serve a whole series of loads.
    tagTAVERR Load(const std::string& bytes, Container& container) {
        DMD_ReleaseMDMD(&container);
        WriteFileText(path_, bytes);
        return DMD_LoadMDMD(path_.c_str(), &container);
    }

    std::string BytesOf(const Container& container) {
        EXPECT_EQ(DMD_SaveMDMD(&container, path_.c_str()), TAV_OK);
        return ReadFileText(path_);
    }

    // Must be declared before the path, whose initialiser calls it.
    TempFolder folder_;
    const std::string path_ = folder_.Path("words.dmd");
};

TEST_F(WordGraph, HoldsExactlyTheWordsOfARealList) {
    const Words words = AmericanWords();
    ASSERT_GT(words.size(), 100'000u);
    Words prefixes;
    TRIE trie;
    for (const std::u16string& word : words) {
        ASSERT_TRUE(trie.add_word(word.c_str()));
        // Goes from the longest prefix down and stops at the first one already known, since its
        // shorter prefixes were added together with it. After "cat", the word "cats" adds one
        // prefix and stops at "cat".
        for (size_t length = word.size(); length > 0 && prefixes.insert(word.substr(0, length)).second;) --length;
    }
    // Before merging there is one node for each different prefix, plus the head.
    EXPECT_EQ(trie.count(), static_cast<LONG>(prefixes.size() + 1));
    Dawgize(trie);
    EXPECT_LT(trie.count(), 80'000);
    EXPECT_TRUE(SavedWords(trie) == words);

    Container loaded;
    ASSERT_EQ(DMD_LoadMDMD(path_.c_str(), &loaded), TAV_OK);
    const auto* graph = static_cast<const DAWG_NODE*>(loaded.entries[0].data);
    // Prefixes that are not words themselves must be denied, so this also checks the end-of-word
    // marks.
    for (const std::u16string& prefix : prefixes) ASSERT_EQ(graph->has_word(prefix.c_str()), words.contains(prefix));
}

TEST_F(WordGraph, MergingAndLaterAdditionsNeverChangeOtherWords) {
    std::mt19937 random(1);
    // Three letters and at most six characters make common prefixes and tails frequent, and the
    // fixed seed repeats the same words in each run.
    const auto randomWord = [&] {
        std::u16string word(1 + random() % 6, 0);
        for (char16_t& character : word) character = u'a' + random() % 3;
        return word;
    };
    const int memoryBefore = get_used_memory();
    for (int round = 0; round < 300; ++round) {
        TRIE trie;
        Words words;
        // The second pass adds words to a graph whose tails are already shared. A change made to a
        // shared node in place would show up as extra words under other prefixes.
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i <= round; ++i) {
                if (const std::u16string word = randomWord(); trie.add_word(word.c_str())) words.insert(word);
            }
            Dawgize(trie);
            ASSERT_TRUE(SavedWords(trie) == words) << "round " << round;
        }
    }
    // Each trie went out of scope with its round, so merged nodes must have been freed once and
    // none left behind.
    EXPECT_EQ(get_used_memory(), memoryBefore);
}

TEST_F(WordGraph, TrimsRefusesSharesAndDumpsWords) {
    TRIE trie;
    const TRIE_NODE* cat = trie.add_word(u"cat  ");
    EXPECT_EQ(trie.add_word("cat"), cat);
    EXPECT_FALSE(trie.add_word(u"   "));
    // U+2019 does not fit into the ten character bits of a node. Byte 0x92 is the same character
    // in Windows-1252.
    EXPECT_FALSE(trie.add_word(u"it’s"));
    EXPECT_FALSE(trie.add_word("it\x92s"));
    // The literal is in two parts because the "a" would otherwise be read as another digit of the
    // hexadecimal escape.
    trie.add_word(
        "\xE4"
        "at");
    // The head and two separate chains of three, so the refused words left no nodes. Sharing "t"
    // and then "a" saves two.
    EXPECT_EQ(trie.count(), 7);
    EXPECT_EQ(Dawgize(trie), "Number of tails ending in t=2 ... reduced to 1\n");
    EXPECT_EQ(trie.count(), 5);

    testing::internal::CaptureStdout();
    trie.dump();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "cat\näat\n");

    FILE* stream = std::fopen(path_.c_str(), "wb");
    EXPECT_EQ(trie.dump_compacted(stream), 5);
    std::fclose(stream);
    // The head points to node 1. Nodes 1 and 2 are "c" and "ä" and both point to node 3, "a",
    // which points to node 4, "t", with the end-of-word bit set.
    const uint32_t expected[] = {0x40000400, 0x00000C63, 0x40000CE4, 0x40001061, 0xC0000074};
    EXPECT_EQ(ReadFileText(path_), std::string(reinterpret_cast<const char*>(expected), sizeof expected));

    trie.clear();
    // Without the check the character is cut to its low ten bits: 0x2019 & 0x3FF = 0x19.
    trie.add_word_nocheck(u"’");
    EXPECT_TRUE(SavedWords(trie) == Words{u"\x19"});
}

TEST_F(WordGraph, ATrieThatCannotBeCompactedGivesNothing) {
    TRIE trie;
    // Unmerged, this makes about 2 × 967 × 551 = 1,065,634 nodes, more than the 1,048,576 that a
    // 20-bit child index can address.
    for (const char16_t first : {u'a', u'b'}) {
        for (char16_t second = u'!'; second < 1000; ++second) {
            trie.add_word((std::u16string{first, second} + std::u16string(550, u'x')).c_str());
        }
    }
    DAWG_NODE* graph = nullptr;
    testing::internal::CaptureStderr();
    EXPECT_EQ(trie.get_compacted(&graph), 0);
    trie.clear();
    trie.add_word(u"ab");
    // Detaches "b" from "a" without correcting the node count, so the walk reaches two nodes while
    // the trie still counts three.
    trie.get_head()->children.front()->children.shallow_clear();
    EXPECT_EQ(trie.get_compacted(&graph), 0);
    EXPECT_EQ(graph, nullptr);
    EXPECT_TRUE(testing::internal::GetCapturedStderr().ends_with("\nAhhhh.... used index=2 != node count=3\n"));
}

TEST_F(WordGraph, ContainersKeepTheirSectionsAndLanguage) {
    const std::string longName(32, 'n');
    const auto opaque = static_cast<DMDSECT_TYPE>(50);
    Container container("GER");
    EXPECT_EQ(BytesOf(container).size(), 96u);
    DMD_AddSectionToMDMD(&container, opaque, 3, 7, "odd", "abc");
    container.AddWords({}, DMDSECT_SECOND_WORDS);
    container.AddWords({u"a"});
    // The name is cut to 32 characters, so the lookup below finds the section without the "cut" at
    // its end.
    DMD_AddSectionToMDMD(&container, opaque, 0, 8, (longName + "cut").c_str(), nullptr);

    const std::string bytes = BytesOf(container);
    // The numbers 50, 3 and 7 are stored as 32-bit little-endian values. The explicit length is
    // needed because the literal contains zero bytes.
    EXPECT_EQ(bytes.substr(96, 14), std::string("\x32\0\0\0\3\0\0\0\7\0\0\0\x0A\x14", 14));
    Container loaded;
    ASSERT_EQ(Load(bytes, loaded), TAV_OK);
    EXPECT_EQ(BytesOf(loaded), bytes);

    const _tagMDMD_SectEntry* entry = nullptr;
    DMD_FindSectionInMDMD(&loaded, opaque, longName.c_str(), &entry);
    EXPECT_EQ(entry, &loaded.entries[3]);
    DMD_FindSectionInMDMD(&loaded, DMDSECT_SECOND_WORDS, nullptr, &entry);
    EXPECT_FALSE(static_cast<const DAWG_NODE*>(entry->data)->has_word(u"a")) << "the empty graph";
    DMD_FindSectionInMDMD(&loaded, DMDSECT_MAIN_WORDS, nullptr, &entry);
    EXPECT_TRUE(static_cast<const DAWG_NODE*>(entry->data)->has_word(u"a"));
    // A section that does not exist is no error: the call succeeds and sets the entry to null.
    EXPECT_EQ(DMD_FindSectionInMDMD(&loaded, opaque, "other", &entry), TAV_OK);
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(DMD_FindSectionInMDMD(&loaded, DMDSECT_NONE, nullptr, &entry), TAV_ERR_ARGUMENT);

    _tagDMD_Header header;
    tagLANGUAGES language = LANG_NONE;
    ASSERT_EQ(DMD_LoadHeader(path_.c_str(), &header), TAV_OK);
    DMD_GetLanguageFromHeader(&header, &language);
    EXPECT_EQ(language, LANG_GERMAN);
    std::strcpy(header.language, "xyz");
    EXPECT_EQ(DMD_GetLanguageFromHeader(&header, &language), TAV_ERR_GENERAL);
    EXPECT_EQ(DMD_LoadHeader(folder_.Path("missing").c_str(), &header), TAV_ERR_FILE_OPEN);
}

TEST_F(WordGraph, DamagedContainersAreRefusedOrSafeToSearch) {
    Container container("eng");
    container.AddWords({u"cat", u"cats", u"bat", u"dog"});
    const std::string bytes = BytesOf(container);
    Container loaded;
    for (size_t length = 0; length < bytes.size(); ++length) {
        // Cut at 96 bytes, the file is a complete header without sections, which is valid.
        EXPECT_EQ(Load(bytes.substr(0, length), loaded), length == 96 ? TAV_OK : DMD_ERR_MALFORMED) << length;
        EXPECT_EQ(loaded.data, nullptr);
    }
    ASSERT_EQ(Load(bytes.substr(0, 8) + std::string(88, 'x'), loaded), TAV_OK) << "a code without a terminator";
    tagLANGUAGES language = LANG_ENGLISH;
    EXPECT_EQ(DMD_GetLanguageFromHeader(&loaded.header, &language), TAV_ERR_GENERAL);
    // Bytes 100 to 103 hold the section's length. 0xFFFFFFC0 plus the 64 bytes of the record is
    // exactly 2^32, which becomes 0 in 32-bit arithmetic.
    EXPECT_EQ(Load(std::string(bytes).replace(100, 4, "\xC0\xFF\xFF\xFF"), loaded), DMD_ERR_MALFORMED) << "wrap";

    for (size_t bit = 0; bit < bytes.size() * 8; ++bit) {
        std::string damaged = bytes;
        damaged[bit / 8] ^= static_cast<char>(1 << bit % 8);
        const tagTAVERR result = Load(damaged, loaded);
        ASSERT_TRUE(result == TAV_OK || result == DMD_ERR_MALFORMED);
        // The flipped bit may have changed the section's type, and then there is no graph to walk.
        if (result != TAV_OK || !DMD_IsDawg(loaded.entries[0].type)) continue;
        const auto* graph = static_cast<const DAWG_NODE*>(loaded.entries[0].data);
        const DAWG_NODE* end = graph + loaded.entries[0].length / sizeof *graph;
        for (const DAWG_NODE* node = graph; node != end; ++node) {
            for (const DAWG_NODE* child = node->child_node(graph); child; child = child->next_sibling()) {
                // Checked before the next sibling is read, so the walk itself does not step beyond
                // the nodes.
                ASSERT_LT(child, end) << bit;
            }
        }
    }
}

}  // namespace
}  // namespace tav::test

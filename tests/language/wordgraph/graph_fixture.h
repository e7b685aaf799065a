// Word graphs and containers made from lists of words.
#pragma once

#include <gtest/gtest.h>
#include <tav/dmd.h>

#include <cstring>
#include <memory>
#include <string>
#include <tav/trie.hpp>
#include <vector>

namespace tav::test {

/// Merges the tails and keeps the progress report out of the test's output, which it returns.
inline std::string Dawgize(TRIE& trie) {
    testing::internal::CaptureStderr();
    trie.dawgize();
    return testing::internal::GetCapturedStderr();
}

struct Container : _tagMDMD_Index {
    explicit Container(const char* languageCode = "") {
        DMD_InitMDMD(this);
        std::strcpy(header.language, languageCode);
    }
    Container(const Container&) = delete;
    ~Container() { DMD_ReleaseMDMD(this); }

    void AddGraph(TRIE& trie, DMDSECT_TYPE type = DMDSECT_MAIN_WORDS) {
        DAWG_NODE* graph = nullptr;
        const int size = trie.get_compacted(&graph);
        const std::unique_ptr<DAWG_NODE[]> owner(graph);
        ASSERT_EQ(DMD_AddSectionToMDMD(this, type, size, 0, "words", graph), TAV_OK);
    }

    void AddWords(const std::vector<std::u16string>& words, DMDSECT_TYPE type = DMDSECT_MAIN_WORDS) {
        TRIE trie;
        for (const std::u16string& word : words) trie.add_word(word.c_str());
        Dawgize(trie);
        AddGraph(trie, type);
    }
};

}  // namespace tav::test

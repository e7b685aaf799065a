// Dictionary containers. Each word graph that is accepted is searched and walked.
#include <tav/dmd.h>

#include <memory>
#include <span>
#include <tav/trie.hpp>

#include "support/target.h"

namespace tav::fuzz {
namespace {

// Consume loads a container, walks each section that is a word graph and not empty, then looks a
// section up by name. MakeSeeds builds a graph from the same words that Walk searches for, so that
// in an unchanged seed the searches have something to find.
constexpr const WCHAR* kWords[] = {u"tap", u"taps", u"top", u"tops", u"a"};
constexpr int kMostSteps = 2000;  // a graph may have cycles

void Walk(const DAWG_NODE* root) {
    for (const WCHAR* word : kWords) root->has_word(word);
    // A stack of its own instead of recursion, so a deep graph cannot exhaust the call stack. A
    // node with several parents is visited once for each path to it, and each visit counts as a
    // step.
    std::vector<const DAWG_NODE*> waiting = {root};
    for (int step = 0; step < kMostSteps && !waiting.empty(); ++step) {
        const DAWG_NODE* parent = waiting.back();
        waiting.pop_back();
        for (const DAWG_NODE* node = parent->child_node(root); node; node = node->next_sibling())
            waiting.push_back(node);
    }
}

}  // namespace

void Consume(std::string_view input) {
    _tagMDMD_Index index;
    if (!Succeeds(DMD_LoadMDMD(InputFile(input).c_str(), &index))) return;
    tagLANGUAGES language;
    Succeeds(DMD_GetLanguageFromHeader(&index.header, &language));
    for (const _tagMDMD_SectEntry& entry : std::span(index.entries, index.entryCount))
        if (DMD_IsDawg(entry.type) && entry.length > 0) Walk(static_cast<const DAWG_NODE*>(entry.data));
    const _tagMDMD_SectEntry* found;
    Succeeds(DMD_FindSectionInMDMD(&index, DMDSECT_MAIN_WORDS, "words", &found));
    // Comes last, because the entries and the header are read from the index until here.
    DMD_ReleaseMDMD(&index);
}

std::vector<std::string> MakeSeeds() {
    TRIE trie;
    for (const WCHAR* word : kWords) trie.add_word(word);
    DAWG_NODE* nodes = nullptr;
    const int size = trie.get_compacted(&nodes);
    // Owns the array, while the index gets only the raw pointer. It is destroyed at return, after
    // the index has been released.
    const std::unique_ptr<DAWG_NODE[]> graph(nodes);

    _tagMDMD_Index index;
    DMD_InitMDMD(&index);
    std::string_view("eng").copy(index.header.language, sizeof index.header.language);
    for (const DMDSECT_TYPE type : {DMDSECT_MAIN_WORDS, DMDSECT_SECOND_WORDS})
        DMD_AddSectionToMDMD(&index, type, size, 0, "words", graph.get());
    const std::string path = ScratchPath("seed");
    const std::string seed = WrittenFile(DMD_SaveMDMD(&index, path.c_str()), path);
    DMD_ReleaseMDMD(&index);
    return {seed};
}

}  // namespace tav::fuzz

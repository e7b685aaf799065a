// Writing a trie out: as a compacted word graph, or as its words.
#include <memory>
#include <tav/trie.hpp>

#include "language/wordgraph/graph_layout.h"
#include "platform/text.h"

using namespace tav;

namespace {

// puts adds the line end, so a word takes one line of standard output.
void PrintUtf8Line(const std::u16string& word) {
    std::string line;
    for (const char16_t character : word) AppendUtf8(line, character);
    std::puts(line.c_str());
}

}  // namespace

/// Siblings get consecutive numbers. A shared list is numbered where it is first met.
int TRIE::set_node_indices(const TRIE_NODE_ILIST& list, int next) {
    // `first` tells whether this list gave out any number. If it gave none, the list is empty or
    // was met before through another parent, and going down again would only repeat work.
    const int first = next;
    for (TRIE_NODE* node : list) {
        if (node->index == TRIE_NODE::kNoIndex) node->index = next++;
    }
    // The whole list is numbered before any child list, so siblings lie side by side and a parent
    // needs to store only the index of its first child.
    if (next == first) return next;
    for (const TRIE_NODE* node : list) next = set_node_indices(node->children, next);
    return next;
}

/// Walks in the order of the numbering, so a node is met for the first time when its index is the next one.
int TRIE::init_dawg(const TRIE_NODE_ILIST& list, DAWG_NODE* graph, int next) {
    const int first = next;
    for (const TRIE_NODE* node : list) {
        // On a second visit to a shared list the indices are below `next`, so nothing is written
        // twice.
        if (node->index != next) continue;
        const int childIndex = node->children.empty() ? 0 : node->children.front()->index;
        // For the words "ab" and "b", node 1 is 'a' with child 3, node 2 is 'b' with child 0 and
        // ends its list, and node 3 is the 'b' under 'a'. Child 0 means no children, because 0 is
        // the root.
        graph[next++] = DAWG_NODE(node->character, childIndex, node == list.back(), node->flag(TN_END_OF_WORD));
    }
    if (next == first) return next;
    for (const TRIE_NODE* node : list) next = init_dawg(node->children, graph, next);
    return next;
}

// Returns the size in bytes without the guard: four nodes with the head give 16. The caller owns
// the array and frees it with delete[]. On failure the result is 0 and the pointer is null.
int TRIE::get_compacted(DAWG_NODE** graph) {
    *graph = nullptr;
    const int nodeCount = count();
    if (nodeCount > static_cast<int>(DAWG_NODE::kNodeLimit)) {
        std::fprintf(stderr, "Ahhhh.... node count=%d > %u\n", nodeCount, DAWG_NODE::kNodeLimit);
        return 0;
    }
    // Indices left by an earlier call would make the numbering take the lists for already visited
    // and stop at once.
    for (TRIE_NODE_IT node(&nodes_); !node.at_end(); node.next()) (*node)->index = TRIE_NODE::kNoIndex;
    head_->index = 0;
    if (const int numbered = set_node_indices(head_->children, 1); numbered != nodeCount) {
        std::fprintf(stderr, "Ahhhh.... used index=%d != node count=%d\n", numbered, nodeCount);
        return 0;
    }

    // The extra place is for the guard. In a trie without words nodeCount is 1, so the guard is
    // node 1, the one that the root names as its child.
    auto nodes = std::make_unique<DAWG_NODE[]>(nodeCount + 1);
    nodes[0] = RootNode();
    nodes[nodeCount] = GuardNode();
    if (const int filled = init_dawg(head_->children, nodes.get(), 1); filled != nodeCount) {
        std::fprintf(stderr, "Ahhhh....(init_dawg) used index=%d != node count=%d\n", filled, nodeCount);
        return 0;
    }
    *graph = nodes.release();
    return nodeCount * static_cast<int>(sizeof(DAWG_NODE));
}

// Returns the number of nodes written, not bytes. The guard is not written.
int TRIE::dump_compacted(FILE* stream) {
    DAWG_NODE* graph;
    const size_t nodeCount = get_compacted(&graph) / sizeof(DAWG_NODE);
    const std::unique_ptr<DAWG_NODE[]> owner(graph);
    return graph ? static_cast<int>(std::fwrite(graph, sizeof(DAWG_NODE), nodeCount, stream)) : 0;
}

void TRIE::dump() const {
    std::u16string prefix;
    dump_word_list(head_->children, prefix);
}

// `prefix` is one buffer for the whole walk. Each level takes off what it put on, so it leaves the
// buffer as it found it.
void TRIE::dump_word_list(const TRIE_NODE_ILIST& list, std::u16string& prefix) {
    for (const TRIE_NODE* node : list) {
        prefix.push_back(node->character);
        if (node->flag(TN_END_OF_WORD)) PrintUtf8Line(prefix);
        dump_word_list(node->children, prefix);
        prefix.pop_back();
    }
}

// Prints the same kind of list from the compacted form. Children are stored as indices, so `base`,
// the root of the graph, goes down with the walk.
void TRIE::dump_compacted_list(const DAWG_NODE* base, const DAWG_NODE* first, std::u16string& prefix) {
    for (const DAWG_NODE* node = first; node; node = node->next_sibling()) {
        prefix.push_back(node->node_char());
        if (node->is_eow()) PrintUtf8Line(prefix);
        dump_compacted_list(base, node->child_node(base), prefix);
        prefix.pop_back();
    }
}

// The tail merging and the compaction against a plain model of their steps: subtrees are compared node by node, every
// child list is walked however often it is met, and nothing is remembered between comparisons.
#include <algorithm>
#include <deque>
#include <random>
#include <set>
#include <span>

#include "language/wordgraph/graph_fixture.h"

namespace tav::test {
namespace {

// One letter of the graph, with its children in ascending order of character. It has several
// parents once merging has hung it under further nodes; a retired node stays in memory but no
// longer counts.
struct ModelNode {
    char16_t character = 0;
    bool endsWord = false;
    std::vector<ModelNode*> children;
    std::vector<ModelNode*> parents;  ///< the most recently added first
    bool retired = false;
    int index = -1;
};

// All words have to be added before MergeTails(): afterwards lists are shared, and a letter added
// below one word would appear in others too.
class ModelTrie {
public:
    ModelTrie() : head_(NewNode(0)) {}

    void AddWord(const std::u16string& word) {
        ModelNode* node = head_;
        for (const char16_t character : word) {
            // Finds the first child that is not smaller, which is either the letter itself or the
            // place where it keeps the order: "b" goes between "a" and "c".
            auto place =
                std::ranges::find_if(node->children, [&](ModelNode* child) { return child->character >= character; });
            if (place == node->children.end() || (*place)->character != character) {
                ModelNode* child = NewNode(character);
                child->parents.push_back(node);
                place = node->children.insert(place, child);
            }
            node = *place;
        }
        node->endsWord = true;
    }

    void MergeTails() {
        for (char16_t character = 1; character <= 1022; ++character) {
            std::vector<ModelNode*> candidates;
            // Collected afresh for each letter, because merges for earlier letters have retired
            // nodes and changed parents.
            for (ModelNode* node : Live()) {
                if (IsCandidate(*node, character)) candidates.push_back(node);
            }
            if (candidates.empty()) continue;
            std::ranges::sort(candidates, [](const ModelNode* a, const ModelNode* b) { return TailOrder(a, b) < 0; });
            ModelNode* reference = candidates.front();
            for (ModelNode* candidate : std::span(candidates).subspan(1)) {
                // An earlier merge in this loop may have cut this node out along with its list.
                if (candidate->retired) continue;
                ModelNode* model = nullptr;
                const int depth = MergeDepth(*reference, *candidate, 0, model);
                if (depth <= 0) {
                    // Nothing in common with the reference, so the candidates that follow are
                    // compared with this one.
                    reference = candidate;
                } else {
                    Merge(model, candidate, depth);
                }
            }
        }
    }

    int Count() const { return static_cast<int>(Live().size()); }

    std::vector<uint32_t> Compacted() {
        for (ModelNode* node : Live()) node->index = -1;
        head_->index = 0;
        int next = 1;
        Number(head_->children, next);
        std::vector<uint32_t> words(next, 0);
        // The head in the layout of Fill(): no character, first child at index 1 (1 << 10 is
        // 0x400), and the bit for the last of a list (0x40000000).
        words[0] = 0x40000400;
        next = 1;
        Fill(head_->children, words, next);
        return words;
    }

private:
    ModelNode* NewNode(char16_t character) {
        ModelNode& node = nodes_.emplace_back();
        node.character = character;
        return &node;
    }

    std::vector<ModelNode*> Live() const {
        std::vector<ModelNode*> live;
        for (const ModelNode& node : nodes_) {
            if (!node.retired) live.push_back(const_cast<ModelNode*>(&node));
        }
        return live;
    }

    // Accepts just the first of a list whose members are all leaves, so a list is represented
    // once: of the endings "d" and "s" under one parent, only "d" qualifies.
    static bool IsCandidate(const ModelNode& node, char16_t character) {
        if (node.character != character || !node.endsWord || !node.children.empty() || node.parents.empty())
            return false;
        const ModelNode& parent = *node.parents.front();
        return parent.children.front() == &node &&
               std::ranges::all_of(parent.children, [](const ModelNode* child) { return child->children.empty(); });
    }

    // The node's own character is left out; what counts is what may follow it. The nodes "b" of
    // "bat" and "c" of "cat" therefore compare equal.
    static int SubtreeOrder(const ModelNode& x, const ModelNode& y) {
        if (x.endsWord != y.endsWord) return x.endsWord ? -1 : 1;
        if (x.children.size() != y.children.size())
            return static_cast<int>(x.children.size()) - static_cast<int>(y.children.size());
        for (size_t i = 0; i < x.children.size(); ++i) {
            if (x.children[i]->character != y.children[i]->character)
                return x.children[i]->character < y.children[i]->character ? -1 : 1;
            if (const int order = SubtreeOrder(*x.children[i], *y.children[i])) return order;
        }
        return 0;
    }

    // Climbs from both tails in step, and the first level at which the subtrees differ decides.
    static int TailOrder(const ModelNode* a, const ModelNode* b) {
        while (a->parents.front() != b->parents.front()) {
            a = a->parents.front();
            b = b->parents.front();
            if (const int order = SubtreeOrder(*a, *b)) return order;
        }
        return a->character < b->character ? -1 : a->character > b->character ? 1 : -2;
    }

    /// The deeper call may move the merge node further up.
    static int MergeDepth(const ModelNode& reference, const ModelNode& candidate, int best, ModelNode*& model) {
        // A node with several parents is shared already, and changing the list above it would
        // affect other words.
        if (candidate.parents.size() != 1) return 0;
        ModelNode& parent = *candidate.parents.front();
        for (ModelNode* above : reference.parents) {
            int depth = 0;
            ModelNode* tentative = above;
            if (above != &parent && SubtreeOrder(*above, parent) == 0) {
                // Looks one level higher for a longer common tail. With "bat" as reference and
                // "cat" as candidate, the two "a" nodes match, then "b" and "c", and then both
                // meet at the head: the depth is 2 and the model is "b".
                depth = 1 + MergeDepth(*above, parent, best - 1, tentative);
            }
            if (depth > best) {
                best = depth;
                // Deeper calls begin with a negative best, so a depth of 0 can raise it without
                // there being a node to merge with.
                if (depth > 0) model = tentative;
            }
        }
        return best;
    }

    /// A node that other lists still hold is only let go of.
    void CutOut(std::vector<ModelNode*>& list) {
        for (ModelNode* node : std::exchange(list, {})) {
            // Has to be read before the parent is erased below, or a node with two holders would
            // look unshared and be retired.
            const bool shared = node->parents.size() > 1;
            std::erase_if(node->parents, [&](const ModelNode* parent) { return &parent->children == &list; });
            if (shared) continue;
            CutOut(node->children);
            node->retired = true;
            node->character = 0;
        }
    }

    void Merge(ModelNode* model, ModelNode* candidate, int depth) {
        ModelNode* top = candidate;
        for (; depth > 0; --depth) top = top->parents.front();
        // The old list must go before the new children are linked, as CutOut() empties whatever
        // the node holds. In the example of "bat" and "cat", "c" loses its own "a" and "t" and
        // takes over the list of "b".
        CutOut(top->children);
        for (ModelNode* child : model->children) {
            // Goes in front because IsCandidate() and TailOrder() follow the parent added last.
            child->parents.insert(child->parents.begin(), top);
            top->children.push_back(child);
        }
    }

    static void Number(const std::vector<ModelNode*>& list, int& next) {
        for (ModelNode* node : list) {
            // The whole list is numbered before any descent, which keeps siblings next to each
            // other. A shared node keeps the number from the first visit.
            if (node->index == -1) node->index = next++;
        }
        for (const ModelNode* node : list) Number(node->children, next);
    }

    static void Fill(const std::vector<ModelNode*>& list, std::vector<uint32_t>& words, int& next) {
        for (const ModelNode* node : list) {
            // The walk repeats the order of Number(), so a node met for the first time has exactly
            // the next index; any other was written before.
            if (node->index != next) continue;
            const uint32_t child = node->children.empty() ? 0 : node->children.front()->index;
            // Character in the lowest ten bits, index of the first child from bit 10, last of its
            // list in bit 30, end of a word in bit 31. A final "a" that ends a word and its list
            // gives 0xC0000061.
            words[next++] = (node->character & 0x3FF) | child << 10 | (node == list.back()) << 30 |
                            static_cast<uint32_t>(node->endsWord) << 31;
        }
        for (const ModelNode* node : list) Fill(node->children, words, next);
    }

    // A deque does not move its elements when it grows at the end, so the pointers between nodes
    // stay valid.
    std::deque<ModelNode> nodes_;
    // Must be declared after nodes_, since its initializer already creates a node there.
    ModelNode* head_;
};

TEST(TailMerging, EqualsAPlainModelOfItsSteps) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        // Two to five different letters and words of at most two to eight make common tails
        // frequent. The fixed seed repeats the same words on every run, so a reported round can be
        // reproduced.
        const int letters = 2 + round % 4, longest = 2 + round % 7;
        const int wordCount = 1 + static_cast<int>(random() % (5 + 2 * round));
        std::set<std::u16string> words;
        for (int i = 0; i < wordCount; ++i) {
            std::u16string word(1 + random() % longest, 0);
            for (char16_t& character : word) character = u'a' + random() % letters;
            // The set drops repeated words and hands both tries the rest in the same sorted order.
            words.insert(word);
        }
        TRIE trie;
        ModelTrie model;
        for (const std::u16string& word : words) {
            ASSERT_TRUE(trie.add_word(word.c_str()));
            model.AddWord(word);
        }
        Dawgize(trie);
        model.MergeTails();
        ASSERT_EQ(trie.count(), model.Count()) << "round " << round;

        DAWG_NODE* graph = nullptr;
        const int bytes = trie.get_compacted(&graph);
        const std::unique_ptr<DAWG_NODE[]> owner(graph);
        std::vector<uint32_t> compacted(bytes / sizeof(uint32_t));
        // Copies the nodes as raw 32-bit words, so that a difference in any bit shows, not just in
        // the words the graph contains.
        std::memcpy(compacted.data(), graph, bytes);
        ASSERT_EQ(compacted, model.Compacted()) << "round " << round;
    }
}

}  // namespace
}  // namespace tav::test

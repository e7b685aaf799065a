// Turning a trie into a word graph by letting equal tails share their nodes.
//
// The leaves are taken one character at a time and sorted so that those with the longest common history lie side by
// side. Each is then compared with its predecessor only, upwards, for as long as the subtrees are equal.
#include <algorithm>
#include <tav/trie.hpp>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kLastMergedCharacter = 1022;

/// Numbers the different subtrees, so that two nodes are compared in one step: they have equal `index` when the same
/// endings follow them. Merging does not change that.
class SubtreeClasses {
public:
    void Assign(TRIE_NODE& node) {
        if (node.index != TRIE_NODE::kNoIndex) return;
        std::u32string shape(1, node.flag(TN_END_OF_WORD));
        for (TRIE_NODE* child : node.children) {
            Assign(*child);
            shape += child->character;
            shape += static_cast<char32_t>(child->index);
        }
        node.index = classes_.try_emplace(std::move(shape), static_cast<int32_t>(classes_.size())).first->second;
    }

private:
    std::unordered_map<std::u32string, int32_t> classes_;
};

bool HaveEqualSubtrees(const TRIE_NODE& first, const TRIE_NODE& second) { return first.index == second.index; }

int CompareSubtrees(const TRIE_NODE& first, const TRIE_NODE& second) {
    if (HaveEqualSubtrees(first, second)) return 0;
    if (first.flag(TN_END_OF_WORD) != second.flag(TN_END_OF_WORD)) return first.flag(TN_END_OF_WORD) ? -1 : 1;
    if (const int difference = first.children.size() - second.children.size()) return difference;
    auto other = second.children.begin();
    for (const TRIE_NODE* child : first.children) {
        if (child->character != (*other)->character) return child->character - (*other)->character;
        if (const int order = CompareSubtrees(*child, **other)) return order;
        ++other;
    }
    return 0;
}

/// Orders leaves by the subtrees of their ancestors, the nearest first. The head's subtree equals no other, so neither
/// walk passes it.
bool TailSortsBefore(const TRIE_NODE* first, const TRIE_NODE* second) {
    while (first->parents.front() != second->parents.front()) {
        first = first->parents.front();
        second = second->parents.front();
        if (const int order = CompareSubtrees(*first, *second)) return order < 0;
    }
    return first->character < second->character;
}

/// A list of children that are all leaves is represented by the first of them.
bool IsCandidate(const TRIE_NODE* leaf) {
    if (leaf->character == 0 || leaf->parents.empty()) return false;
    const TRIE_NODE_ILIST& siblings = leaf->parents.front()->children;
    if (siblings.front() != leaf) return false;
    for (const TRIE_NODE* sibling : siblings) {
        if (!sibling->children.empty()) return false;
    }
    return true;
}

/// An ancestor of the reference whose children can replace those of the candidate's ancestor `depth` steps up.
struct Merge {
    TRIE_NODE* model = nullptr;
    int depth = 0;
};

/// The deepest one; of several, the first in the order of the reference's parents.
Merge FindMerge(const TRIE_NODE& reference, const TRIE_NODE& candidate) {
    Merge best;
    if (candidate.parents.empty() || candidate.parents.has_several()) return best;
    const TRIE_NODE& parent = *candidate.parents.front();
    for (TRIE_NODE* model : reference.parents) {
        if (model == &parent || !HaveEqualSubtrees(*model, parent)) continue;
        const Merge above = FindMerge(*model, parent);
        if (above.depth + 1 > best.depth) best = {above.model ? above.model : model, above.depth + 1};
    }
    return best;
}

void ResetIndices(TRIE_NODE_LIST& nodes) {
    for (TRIE_NODE_IT node(&nodes); !node.at_end(); node.next()) (*node)->index = TRIE_NODE::kNoIndex;
}

std::vector<std::vector<TRIE_NODE*>> LeavesByCharacter(TRIE_NODE_LIST& nodes) {
    std::vector<std::vector<TRIE_NODE*>> leaves(kLastMergedCharacter + 1);
    for (TRIE_NODE_IT place(&nodes); !place.at_end(); place.next()) {
        TRIE_NODE* node = *place;
        const bool isLeaf = node->flag(TN_END_OF_WORD) && node->children.empty();
        if (isLeaf && node->character <= kLastMergedCharacter) leaves[node->character].push_back(node);
    }
    return leaves;
}

}  // namespace

void TRIE::dawgize() {
    ResetIndices(nodes_);
    SubtreeClasses().Assign(*head_);

    for (std::vector<TRIE_NODE*>& candidates : LeavesByCharacter(nodes_)) {
        std::erase_if(candidates, [](const TRIE_NODE* leaf) { return !IsCandidate(leaf); });
        if (candidates.empty()) continue;
        std::fprintf(stderr, "Number of tails ending in %c=%zu ...", candidates.front()->character, candidates.size());
        std::ranges::sort(candidates, TailSortsBefore);

        const TRIE_NODE* reference = nullptr;
        int remaining = 0;
        for (TRIE_NODE* candidate : candidates) {
            if (candidate->character == 0) continue;  // cut out by an earlier merge
            if (const Merge merge = reference ? FindMerge(*reference, *candidate) : Merge{}; merge.depth > 0) {
                merge_nodes(merge.model, candidate, merge.depth);
            } else {
                reference = candidate;
                ++remaining;
            }
        }
        std::fprintf(stderr, " reduced to %d\n", remaining);
    }
    retired_.clear();
    ResetIndices(nodes_);
}

void TRIE::merge_nodes(TRIE_NODE* model, TRIE_NODE* leaf, int depth) {
    TRIE_NODE* top = leaf;
    for (; depth > 0; --depth) top = top->parents.front();
    destroy_node_tree(&top->children);
    for (TRIE_NODE* child : model->children) {
        TRIE_NODE_IIT(&child->parents).insert_before(top);
        TRIE_NODE_IIT(&top->children).append_at_end(child);
    }
}

// Adding words to a trie and cutting nodes out of it.
#include <tav/charset.h>

#include <algorithm>
#include <string_view>
#include <tav/trie.hpp>

namespace {

bool FitsGraph(WCHAR character) { return character < DAWG_NODE::kCharacterLimit; }

// Merging shares whole lists of children, so the parents of the first child speak for all of them.
bool SharesChildren(const TRIE_NODE& node) {
    return !node.children.empty() && node.children.front()->parents.has_several();
}

/// Takes the node that owns `siblings` out of the node's parents.
void ForgetParent(TRIE_NODE& node, const TRIE_NODE_ILIST* siblings) {
    // The parent is recognised by the address of its list, since a node in a merged tail has
    // several parents.
    for (TRIE_NODE_IIT parent(&node.parents); !parent.at_end(); parent.next()) {
        if (&(*parent)->children != siblings) continue;
        parent.remove();
        return;
    }
}

}  // namespace

TRIE::TRIE() : head_(NewNode(0)) {}

// Nodes returned by add_word are void after this. A new head is needed at once, because adding
// starts from it.
void TRIE::clear() {
    retired_.clear();
    nodes_.clear();
    head_ = NewNode(0);
}

TRIE_NODE* TRIE::NewNode(WCHAR character) {
    auto* node = new TRIE_NODE;
    node->character = character;
    TRIE_NODE_IT(&nodes_).append_at_end(node);
    return node;
}

// Keeps the children in ascending order, which try_find_it relies on.
TRIE_NODE* TRIE::AddChild(TRIE_NODE* parent, WCHAR character) {
    TRIE_NODE* child = NewNode(character);
    TRIE_NODE_IIT(&child->parents).append_at_end(parent);
    TRIE_NODE_IIT place(&parent->children);
    while (!place.at_end() && (*place)->character < character) place.next();
    place.insert_before(child);
    return child;
}

// One character at or above the limit refuses the whole word, before the trie is touched.
TRIE_NODE* TRIE::add_word(const WCHAR* word) {
    return word && std::ranges::all_of(std::u16string_view(word), FitsGraph) ? add_word_nocheck(word) : nullptr;
}

TRIE_NODE* TRIE::add_word(const char* word) {
    if (!word) return nullptr;
    std::u16string converted;
    // Appends a zero for each byte and lets the conversion overwrite it in place.
    for (; *word; ++word) ChrConvBit8Unicode(*word, &(converted += u'\0').back());
    return add_word(converted.c_str());
}

TRIE_NODE* TRIE::add_word_nocheck(const WCHAR* word) {
    // Cuts trailing blanks and control characters: "ab \n" is added as "ab". A word of nothing
    // else becomes empty and yields null.
    std::u16string trimmed = word ? word : u"";
    while (!trimmed.empty() && trimmed.back() <= u' ') trimmed.pop_back();
    return add_word_to_trie(head_, trimmed.c_str());
}

TRIE_NODE* TRIE::add_word_to_trie(TRIE_NODE* node, const WCHAR* word) {
    if (*word == 0) return nullptr;
    bool inMergedTail = false;
    for (; *word; ++word) {
        // Once the path has entered a shared list, everything below counts as merged, even nodes
        // with a single parent.
        inMergedTail = inMergedTail || SharesChildren(*node);
        TRIE_NODE* child = node->try_find_it(*word);
        if (!child) break;
        node = child;
    }
    // A word that is already present changes nothing, so it is accepted even inside a merged tail.
    if (*word == 0 && node->flag(TN_END_OF_WORD)) return node;
    if (inMergedTail) return nullptr;  // The other words with that tail would gain an ending too.

    for (; *word; ++word) node = AddChild(node, *word);
    node->set_flag(TN_END_OF_WORD, true);
    return node;
}

void TRIE::destroy_node_tree(TRIE_NODE_ILIST* list) {
    for (TRIE_NODE_IIT cell(list); !list->empty();) {
        TRIE_NODE* node = cell.remove();
        // Must be read before ForgetParent shortens the list of parents. A shared node loses only
        // this parent and lives on under the others.
        const bool isShared = node->parents.has_several();
        ForgetParent(*node, list);
        if (isShared) continue;

        destroy_node_tree(&node->children);
        TRIE_NODE_IT place;
        place.set_at(&nodes_, node);
        // The node is retired, not deleted, because dawgize still holds pointers to leaves. The
        // zero character tells it to skip them.
        TRIE_NODE_IT(&retired_).append_at_end(place.remove());
        node->character = 0;
    }
}

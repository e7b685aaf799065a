/*
 * Looks words up by going along the siblings for each character; has_word uses its own node as the
 * base of the child indices, so it must be called on the root.
 */
#include <tav/dawg.hpp>

// Graphs are used where they lie in the section area, at any byte offset, so the alignment must be
// 1.
static_assert(sizeof(DAWG_NODE) == 4 && alignof(DAWG_NODE) == 1);

const DAWG_NODE* DAWG_NODE::lookup_node(WCHAR character, const DAWG_NODE* base) const {
    if (character == 0) return nullptr;
    const DAWG_NODE* child = child_node(base);
    while (child && child->node_char() != character) child = child->next_sibling();
    return child;
}

const DAWG_NODE* DAWG_NODE::lookup_node(const WCHAR* word, const DAWG_NODE* base) const {
    const DAWG_NODE* node = this;
    for (; node && *word; ++word) node = node->lookup_node(*word, base);
    return node;
}

bool DAWG_NODE::has_word(const WCHAR* word) const {
    const DAWG_NODE* last = lookup_node(word, this);
    return last && last->is_eow();
}

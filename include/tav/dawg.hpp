// Compacted word graphs: arrays of 32-bit nodes that are searched in place. Node 0 is the root, the children of a node
// lie side by side, and words with the same ending share its nodes. TRIE (<tav/trie.hpp>) makes them.
#pragma once

#include <tav/types.h>

#include <cstdint>
#include <cstring>

/// `base` is always the address of node 0. A node needs no alignment.
class TAV_API DAWG_NODE {
public:
    static constexpr int kCharacterLimit = 1 << 10;  ///< Characters lie below this.
    static constexpr uint32_t kNodeLimit = 1 << 20;  ///< The most nodes that a graph can have.

    DAWG_NODE() = default;
    /// Keeps the low ten bits of the character. A `childIndex` of 0 means no children.
    DAWG_NODE(WCHAR character, uint32_t childIndex, bool isTail, bool endsWord) {
        const uint32_t bits = character % kCharacterLimit | childIndex << kChildShift | (isTail ? kTail : 0) |
                              (endsWord ? kEndOfWord : 0);
        std::memcpy(bytes_, &bits, sizeof bits);
    }

    WCHAR node_char() const { return Bits() % kCharacterLimit; }
    /// Whether the path to this node spells a word.
    bool is_eow() const { return Bits() & kEndOfWord; }
    /// Whether it is the last of its siblings.
    bool is_tail() const { return Bits() & kTail; }
    uint32_t child_index() const { return (Bits() >> kChildShift) % kNodeLimit; }

    /// These two walk a list of children; both give null when there is none.
    const DAWG_NODE* child_node(const DAWG_NODE* base) const { return child_index() ? base + child_index() : nullptr; }
    const DAWG_NODE* next_sibling() const { return is_tail() ? nullptr : this + 1; }

    /// The child with this character, or null.
    const DAWG_NODE* lookup_node(WCHAR character, const DAWG_NODE* base) const;
    /// The node that the characters of the word lead to from here, or null.
    const DAWG_NODE* lookup_node(const WCHAR* word, const DAWG_NODE* base) const;
    /// For the root only.
    bool has_word(const WCHAR* word) const;

private:
    static constexpr int kChildShift = 10;
    static constexpr uint32_t kTail = 1u << 30;
    static constexpr uint32_t kEndOfWord = 1u << 31;

    uint32_t Bits() const {
        uint32_t bits;
        std::memcpy(&bits, bytes_, sizeof bits);
        return bits;
    }

    BYTE bytes_[4] = {};
};

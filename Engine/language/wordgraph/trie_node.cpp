// The nodes of a trie, and their lists.
#include <algorithm>
#include <string_view>
#include <tav/memory.hpp>
#include <tav/trie.hpp>

namespace {

// Size in bytes with the closing zero. Freeing must name the same size as allocating, so both use
// this.
constexpr int BufferSize(WORD length) { return (length + 1) * sizeof(WCHAR); }

}  // namespace

// This list owns its elements and deletes them, as TRIE_NODE_LIST does. TRIE_NODE_ILIST leaves the
// fate of its nodes to the function passed to deep_clear.
void SUBWORD_CH_LIST::clear() {
    for (SUBWORD_CH_IT subword(this); !empty();) delete subword.remove();
}

void TRIE_NODE_LIST::clear() {
    for (TRIE_NODE_IT node(this); !empty();) delete node.remove();
}

void TRIE_NODE_ILIST::deep_clear(void (*dispose)(TRIE_NODE*)) {
    for (TRIE_NODE_IIT node(this); !empty();) dispose(node.remove());
}

void* SUBWORD_CH::operator new(std::size_t size) { return _alloc_small(static_cast<int>(size)); }
void SUBWORD_CH::operator delete(void* cell, std::size_t size) { free_small(cell, static_cast<int>(size)); }

SUBWORD_CH::~SUBWORD_CH() {
    if (word_) free_small(word_, BufferSize(length_));
}

void SUBWORD_CH::SetSubWord(const WCHAR* word, WORD count) {
    // The copy is made before the old buffer is freed, so `word` may point into the present
    // subword. Exactly `count` characters are read.
    auto* copy = static_cast<WCHAR*>(_alloc_small(BufferSize(count)));
    *std::copy_n(word, count, copy) = 0;
    if (word_) free_small(word_, BufferSize(length_));
    word_ = copy;
    length_ = count;
}

void* TRIE_NODE::operator new(std::size_t size) { return _alloc_small(static_cast<int>(size)); }
void TRIE_NODE::operator delete(void* cell, std::size_t size) { free_small(cell, static_cast<int>(size)); }

TRIE_NODE* TRIE_NODE::try_find_it(WCHAR wanted) const {
    for (TRIE_NODE* child : children) {
        // The children are in ascending order, so the search for 'c' among a, b, d ends at 'd'.
        if (child->character >= wanted) return child->character == wanted ? child : nullptr;
    }
    return nullptr;
}

void TRIE_NODE::add_sublist(const WCHAR* word) {
    auto* subword = new SUBWORD_CH;
    SUBWORD_CH_IT(&subwords).append_at_end(subword);
    // The length is kept in a WORD, so a word of more than 65535 characters is cut there.
    subword->SetSubWord(word, static_cast<WORD>(std::min<size_t>(std::u16string_view(word).size(), UINT16_MAX)));
}

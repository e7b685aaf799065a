// TRIE: a word list as a tree with one node for each character position, and the builder of compacted word graphs:
//
//     TRIE trie;
//     for (const std::u16string& word : words) trie.add_word(word.c_str());
//     trie.dawgize();
//     DAWG_NODE* graph;
//     const int bytes = trie.get_compacted(&graph);
#pragma once

#include <tav/types.h>

#include <cstdio>
#include <string>
#include <tav/dawg.hpp>
#include <tav/lists.hpp>

class SUBWORD_CH;
class TRIE_NODE;

namespace tav {

/// An iterator of <tav/lists.hpp> that knows the type of its elements.
template <class Iterator, class Element>
class TypedIterator : public Iterator {
public:
    using Iterator::Iterator;
    using Iterator::operator=;

    Element* operator*() const { return static_cast<Element*>(Iterator::operator*()); }
    Element* operator[](int offset) const { return static_cast<Element*>(Iterator::operator[](offset)); }
    Element* remove() { return static_cast<Element*>(Iterator::remove()); }
};

/// A list of <tav/lists.hpp> that knows the type of its elements.
template <class List, class Element>
class TypedList : public List {
public:
    TypedList() = default;
    TypedList(const TypedList&) = delete;
    TypedList& operator=(const TypedList&) = delete;

    Element* front() const { return static_cast<Element*>(List::front()); }
    Element* back() const { return static_cast<Element*>(List::back()); }
};

}  // namespace tav

using SUBWORD_CH_IT = tav::TypedIterator<SLIST_ITERATOR, SUBWORD_CH>;
using TRIE_NODE_IT = tav::TypedIterator<DLIST_ITERATOR, TRIE_NODE>;
using TRIE_NODE_IIT = tav::TypedIterator<ISLIST_ITERATOR, TRIE_NODE>;

/// Owns its elements.
class TAV_API SUBWORD_CH_LIST : public tav::TypedList<SLIST, SUBWORD_CH> {
public:
    ~SUBWORD_CH_LIST() { clear(); }
    void clear();
};

/// Owns its elements.
class TAV_API TRIE_NODE_LIST : public tav::TypedList<DLIST, TRIE_NODE> {
public:
    ~TRIE_NODE_LIST() { clear(); }
    void clear();
};

/// Points to nodes that it does not own. It can be the range of a `for` statement.
class TAV_API TRIE_NODE_ILIST : public tav::TypedList<ISLIST, TRIE_NODE> {
public:
    struct Cursor {
        SLIST_PTR* cell;  ///< null at the end
        const SLIST_PTR* last;

        TRIE_NODE* operator*() const { return static_cast<TRIE_NODE*>(DataOf(cell)); }
        void operator++() { cell = cell == last ? nullptr : cell->get_next(); }
        bool operator==(const Cursor& other) const { return cell == other.cell; }
    };

    ~TRIE_NODE_ILIST() { shallow_clear(); }

    /// Empties the list and hands each node to `dispose`.
    void deep_clear(void (*dispose)(TRIE_NODE* node));
    bool has_several() const { return SLIST::front() != SLIST::back(); }

    Cursor begin() const { return {SLIST::front(), SLIST::back()}; }
    Cursor end() const { return {}; }
};

/// A text that a client has hung on a node.
class TAV_API SUBWORD_CH : public SLIST_PTR {
public:
    SUBWORD_CH() = default;
    SUBWORD_CH(const SUBWORD_CH&) = delete;
    SUBWORD_CH& operator=(const SUBWORD_CH&) = delete;
    ~SUBWORD_CH();

    static void* operator new(std::size_t size);
    static void operator delete(void* cell, std::size_t size);

    /// Keeps a terminated copy of `count` characters.
    void SetSubWord(const WCHAR* word, WORD count);
    const WCHAR* get_word() const { return word_; }
    WORD get_length() const { return length_; }

private:
    WCHAR* word_ = nullptr;
    WORD length_ = 0;
};

/// The numbers of a node's 16 flags.
enum TN_FLAGS : int {
    TN_END_OF_WORD = 0,  ///< The path from the head to the node spells a word.
};

class TAV_API TRIE_NODE : public DLIST_PTR {
public:
    static void* operator new(std::size_t size);
    static void operator delete(void* cell, std::size_t size);

    /// The child with this character, or null.
    TRIE_NODE* try_find_it(WCHAR wanted) const;
    /// Appends a copy of the word to `subwords`.
    void add_sublist(const WCHAR* word);

    bool flag(TN_FLAGS number) const { return flags >> number & 1; }
    void set_flag(TN_FLAGS number, bool on) { flags = on ? flags | 1 << number : flags & ~(1 << number); }

    static constexpr int32_t kNoIndex = -1;

    int32_t index = kNoIndex;  ///< The place in the compacted graph.
    TRIE_NODE_ILIST children;  ///< In ascending order of their characters.
    TRIE_NODE_ILIST parents;   ///< Several once tails are merged, the latest first.
    SUBWORD_CH_LIST subwords;
    WCHAR character = 0;  ///< 0 for the head, and for a node that has been cut out.
    WORD flags = 0;
};

class TAV_API TRIE {
public:
    TRIE();

    void clear();
    /// The number of nodes, with the head.
    LONG count() const { return nodes_.size(); }
    TRIE_NODE* get_head() const { return head_; }

    /// Adds a word without its trailing blanks and control characters, and returns its last node. Null when nothing is
    /// left of it, or it has a character that a DAWG_NODE cannot hold, or it would change a merged tail.
    TRIE_NODE* add_word(const WCHAR* word);
    /// The same for a word in the export page of the default character-set handle.
    TRIE_NODE* add_word(const char* word);
    /// The same, taking any character.
    TRIE_NODE* add_word_nocheck(const WCHAR* word);
    /// Adds a word that is not empty, as it stands, below `node`.
    TRIE_NODE* add_word_to_trie(TRIE_NODE* node, const WCHAR* word);

    /// Empties a list of children and cuts out all that can be reached only through it.
    void destroy_node_tree(TRIE_NODE_ILIST* list);

    /// Lets words with equal tails share their nodes. Reports its progress on standard error.
    void dawgize();

    /// Writes the compacted graph and returns its number of nodes. This and the next give 0, and a message on standard
    /// error, when the trie is too large for one.
    int dump_compacted(FILE* stream);
    /// Makes the compacted graph, to be released with `delete[]`, and returns its size in bytes.
    int get_compacted(DAWG_NODE** graph);

    /// Writes the words to standard output in UTF-8, one a line.
    void dump() const;

private:
    void merge_nodes(TRIE_NODE* model, TRIE_NODE* leaf, int depth);
    static int set_node_indices(const TRIE_NODE_ILIST& list, int next);
    static int init_dawg(const TRIE_NODE_ILIST& list, DAWG_NODE* graph, int next);
    static void dump_word_list(const TRIE_NODE_ILIST& list, std::u16string& prefix);
    static void dump_compacted_list(const DAWG_NODE* base, const DAWG_NODE* first, std::u16string& prefix);

    TRIE_NODE* NewNode(WCHAR character);
    TRIE_NODE* AddChild(TRIE_NODE* parent, WCHAR character);

    TRIE_NODE_LIST nodes_;
    TRIE_NODE_LIST retired_;  ///< Cut out, but kept for those who still point to them.
    TRIE_NODE* head_;
};

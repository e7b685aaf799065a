// The concrete character machines (see <tav/pfsm.hpp>): leaves that match characters or walk a word list, combinators
// that join other machines, and adaptors that admit other cases of letters. Make them with `new`. Texts and word lists
// are not copied and must outlive the machines. Each comment starts with what the machine prints.
#pragma once

#include <tav/pfsm.hpp>

class DAWG_NODE;
class TRIE_NODE;

// ---- Leaves. A `shared` machine is protected and lasts as long as the library. ----

/// `()`: only the empty text.
class TAV_API NULL_PFSM : public LEAF_PFSM {
public:
    NULL_PFSM() : LEAF_PFSM(FLAVOR_NULL) {}
    static PFSM* shared();

    bool at_end() const override { return true; }
    PFSM* advance(WCHAR) override { return nullptr; }
    bool would_accept(WCHAR) override { return false; }
    void print_self(PRINTER* printer) const override;
    bool is_null_pfsm() const override { return true; }

protected:
    explicit NULL_PFSM(FLAVOR flavor) : LEAF_PFSM(flavor) {}
};

/// `[^.]`: no text at all.
class TAV_API FAIL_PFSM : public NULL_PFSM {
public:
    FAIL_PFSM() : NULL_PFSM(FLAVOR_FAIL) {}
    static PFSM* shared();

    bool at_end() const override { return false; }
    void print_self(PRINTER* printer) const override;
};

/// `.*`: every text.
class TAV_API OK_PFSM : public LEAF_PFSM {
public:
    OK_PFSM() : LEAF_PFSM(FLAVOR_OK) {}
    static PFSM* shared();

    bool at_end() const override { return true; }
    PFSM* advance(WCHAR) override { return this; }
    bool would_accept(WCHAR) override { return true; }
    ADVANCE_HINT hint() const override { return ADVANCE_HINT(true); }
    void print_self(PRINTER* printer) const override;
    bool is_ok_pfsm() const override { return true; }
};

/// `c`: one character.
class TAV_API CHAR_PFSM : public LEAF_PFSM {
public:
    explicit CHAR_PFSM(WCHAR character) : LEAF_PFSM(FLAVOR_CHAR), character_(character) {}
    static PFSM* shared_line_feed();

    bool at_end() const override { return false; }
    PFSM* advance(WCHAR character) override;
    bool would_accept(WCHAR character) override { return character == character_; }
    ADVANCE_HINT hint() const override { return ADVANCE_HINT(character_); }
    void print_self(PRINTER* printer) const override;

private:
    const WCHAR character_;
};

/// `[abc]`: one of the characters.
class TAV_API CHARSET_PFSM : public LEAF_PFSM {
public:
    explicit CHARSET_PFSM(const WCHAR* set) : LEAF_PFSM(FLAVOR_CHARSET), set_(set) {}

    bool at_end() const override { return false; }
    PFSM* advance(WCHAR character) override;
    bool would_accept(WCHAR character) override;
    ADVANCE_HINT hint() const override { return ADVANCE_HINT(set_); }
    void print_self(PRINTER* printer) const override;

private:
    const WCHAR* const set_;
};

/// `abc`: the text.
class TAV_API CHARSEQ_PFSM : public LEAF_PFSM {
public:
    explicit CHARSEQ_PFSM(const WCHAR* text) : LEAF_PFSM(FLAVOR_CHARSEQ), text_(text) {}

    bool at_end() const override { return *text_ == 0; }
    PFSM* advance(WCHAR character) override;
    bool would_accept(WCHAR character) override { return character != 0 && character == *text_; }
    ADVANCE_HINT hint() const override { return ADVANCE_HINT(*text_); }
    void print_self(PRINTER* printer) const override;

private:
    const WCHAR* const text_;
    PFSM_HANDLE successor_;  ///< made at the first match
};

/// `<d>`: one digit.
class TAV_API DIGIT_PFSM : public LEAF_PFSM {
public:
    DIGIT_PFSM() : LEAF_PFSM(FLAVOR_DIGIT, PFSM_DIGITS) {}
    static PFSM* shared();

    bool at_end() const override { return false; }
    PFSM* advance(WCHAR character) override;
    bool would_accept(WCHAR character) override;
    void print_self(PRINTER* printer) const override;
};

/// `<d*>`: any number of digits.
class TAV_API REPEAT_DIGIT_PFSM : public LEAF_PFSM {
public:
    REPEAT_DIGIT_PFSM() : LEAF_PFSM(FLAVOR_REPEAT_DIGIT, PFSM_DIGITS) {}
    static PFSM* shared();

    bool at_end() const override { return true; }
    PFSM* advance(WCHAR character) override;
    bool would_accept(WCHAR character) override;
    void print_self(PRINTER* printer) const override;
};

// ---- Word lists. A hyphen and a line feed may divide a word anywhere. ----

/// `<trie>`: the endings below a node of a TRIE.
class TAV_API TRIE_PFSM : public LEAF_PFSM {
public:
    TRIE_PFSM(const TRIE_NODE* node, PFSM_BASE_TYPE type) : TRIE_PFSM(FLAVOR_TRIE, node, type) {}

    bool at_end() const override;
    PFSM* advance(WCHAR character) override;
    bool would_accept(WCHAR character) override;
    ADVANCE_HINT hint() const override;
    void print_self(PRINTER* printer) const override;

protected:
    TRIE_PFSM(FLAVOR flavor, const TRIE_NODE* node, PFSM_BASE_TYPE type) : LEAF_PFSM(flavor, type), node_(node) {}

private:
    const TRIE_NODE* const node_;
};

/// `<ne.trie>`: those that are not empty.
class TAV_API NE_TRIE_PFSM : public TRIE_PFSM {
public:
    NE_TRIE_PFSM(const TRIE_NODE* node, PFSM_BASE_TYPE type) : TRIE_PFSM(FLAVOR_NE_TRIE, node, type) {}

    bool at_end() const override { return false; }
    void print_self(PRINTER* printer) const override;
};

/// `<dawg>`: the endings below a node of a compacted word graph.
class TAV_API DAWG_PFSM : public LEAF_PFSM {
public:
    DAWG_PFSM(const DAWG_NODE* node, const DAWG_NODE* base, PFSM_BASE_TYPE type)
        : DAWG_PFSM(FLAVOR_DAWG, node, base, type) {}

    bool at_end() const override;
    PFSM* advance(WCHAR character) override;
    bool would_accept(WCHAR character) override;
    ADVANCE_HINT hint() const override;
    void print_self(PRINTER* printer) const override;

protected:
    DAWG_PFSM(FLAVOR flavor, const DAWG_NODE* node, const DAWG_NODE* base, PFSM_BASE_TYPE type)
        : LEAF_PFSM(flavor, type), node_(node), base_(base) {}

private:
    const DAWG_NODE* const node_;
    const DAWG_NODE* const base_;
};

/// `<ne.dawg>`: the words of a whole graph.
class TAV_API NE_DAWG_PFSM : public DAWG_PFSM {
public:
    NE_DAWG_PFSM(const DAWG_NODE* graph, PFSM_BASE_TYPE type) : DAWG_PFSM(FLAVOR_NE_DAWG, graph, graph, type) {}

    bool at_end() const override { return false; }
    void print_self(PRINTER* printer) const override;
};

// ---- Combinators ----

/// `(A||B)`: what both accept.
class TAV_API PAR_PFSM : public PAIR_PFSM {
public:
    PAR_PFSM(PFSM* left, PFSM* right) : PAIR_PFSM(FLAVOR_PAR, left, right) {}

    /// From the ordinary heap.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block);

    bool at_end() const override { return left_.at_end() && right_.at_end(); }
    PFSM* advance(WCHAR character) override;
    bool would_accept(WCHAR character) override;
    ADVANCE_HINT hint() const override;
    void print_self(PRINTER* printer) const override { PrintPair(printer, "||"); }
};

/// `(AB)`: one after the other.
class TAV_API SEQ_PFSM : public PAIR_PFSM {
public:
    SEQ_PFSM(PFSM* left, PFSM* right) : PAIR_PFSM(FLAVOR_SEQ, left, right) {}

    bool at_end() const override { return left_.at_end() && right_.at_end(); }
    PFSM* advance(WCHAR character) override;
    bool would_accept(WCHAR character) override;
    ADVANCE_HINT hint() const override;
    void print_self(PRINTER* printer) const override { PrintPair(printer, ""); }
    bool is_seq_pfsm() const override { return true; }
    PFSM* seq_pfsm_left() const override { return left_.get_machine(); }
    PFSM* seq_pfsm_right() const override { return right_.get_machine(); }
};

/// `(AB)?`: the same, or nothing.
class TAV_API OPT_SEQ_PFSM : public PAIR_PFSM {
public:
    OPT_SEQ_PFSM(PFSM* left, PFSM* right) : PAIR_PFSM(FLAVOR_OPT_SEQ, left, right) {}

    bool at_end() const override { return true; }
    PFSM* advance(WCHAR character) override;
    bool would_accept(WCHAR character) override;
    ADVANCE_HINT hint() const override;
    void print_self(PRINTER* printer) const override { PrintPair(printer, "", "?"); }
};

/// `(A|B)`: what either accepts.
class TAV_API ALT_PFSM : public PAIR_PFSM {
public:
    ALT_PFSM(PFSM* left, PFSM* right) : PAIR_PFSM(FLAVOR_ALT, left, right) {}

    bool at_end() const override { return left_.at_end() || right_.at_end(); }
    PFSM* advance(WCHAR character) override;
    bool would_accept(WCHAR character) override;
    ADVANCE_HINT hint() const override;
    void print_self(PRINTER* printer) const override { PrintPair(printer, "|"); }

protected:
    ALT_PFSM(FLAVOR flavor, PFSM* left, PFSM* right) : PAIR_PFSM(flavor, left, right) {}
};

/// `(A|B)?`: the same, or nothing.
class TAV_API OPT_ALT_PFSM : public ALT_PFSM {
public:
    OPT_ALT_PFSM(PFSM* left, PFSM* right) : ALT_PFSM(FLAVOR_OPT_ALT, left, right) {}

    bool at_end() const override { return true; }
    void print_self(PRINTER* printer) const override { PrintPair(printer, "|", "?"); }
};

/// `A?`: once or not at all.
class TAV_API OPT_PFSM : public ADAPTOR_PFSM {
public:
    explicit OPT_PFSM(PFSM* inner) : ADAPTOR_PFSM(FLAVOR_OPT, inner) {}

    bool at_end() const override { return true; }
    PFSM* advance(WCHAR character) override { return inner_.advance(character); }
    bool would_accept(WCHAR character) override { return inner_.would_accept(character); }
    ADVANCE_HINT hint() const override { return inner_.hint(); }
    void print_self(PRINTER* printer) const override;
};

/// `A{,n}`: up to n times.
class TAV_API UPTO_PFSM : public ADAPTOR_PFSM {
public:
    UPTO_PFSM(int count, PFSM* inner) : ADAPTOR_PFSM(FLAVOR_UPTO, inner), count_(count) {}

    bool at_end() const override { return true; }
    PFSM* advance(WCHAR character) override;
    bool would_accept(WCHAR character) override { return count_ > 0 && inner_.would_accept(character); }
    ADVANCE_HINT hint() const override { return count_ > 0 ? inner_.hint() : ADVANCE_HINT(); }
    void print_self(PRINTER* printer) const override;

private:
    PFSM_HANDLE successor_;  ///< the same with one time fewer, made when first needed
    const int32_t count_;
};

/// `A*`: any number of times.
class TAV_API REPEAT_PFSM : public ADAPTOR_PFSM {
public:
    explicit REPEAT_PFSM(PFSM* inner) : ADAPTOR_PFSM(FLAVOR_REPEAT, inner) {}

    bool at_end() const override { return true; }
    PFSM* advance(WCHAR character) override;
    bool would_accept(WCHAR character) override { return inner_.would_accept(character); }
    ADVANCE_HINT hint() const override { return inner_.hint(); }
    void print_self(PRINTER* printer) const override;
};

/// A sequence that nests to the right. An `is_null_pfsm` on the left is dropped. Null when either is null.
TAV_API PFSM* make_seq_pfsm(PFSM* left, PFSM* right);
/// An alternative, or the one of the two that is not null.
TAV_API PFSM* make_alt_pfsm(PFSM* left, PFSM* right);
/// The simplest machine for a text.
TAV_API PFSM* make_charseq_pfsm(const WCHAR* text);

// ---- Case adaptors ----

/// `A/state`: the words of A as written, with an initial capital, or in capitals.
class TAV_API DYN_CASE_ADAPTOR_PFSM : public ADAPTOR_PFSM {
public:
    enum State : int32_t {
        kUndecided,
        kRaisedInitial,   ///< The first letter was a capital where A has a small one.
        kWrittenCapital,  ///< So far, capitals where A has them.
        kAllCapitals,     ///< A later capital stood for a small letter: no small letter may follow.
    };

    explicit DYN_CASE_ADAPTOR_PFSM(PFSM* inner) : DYN_CASE_ADAPTOR_PFSM(kUndecided, inner) {}
    DYN_CASE_ADAPTOR_PFSM(int state, PFSM* inner)
        : ADAPTOR_PFSM(FLAVOR_DYN_CASE_ADAPTOR, inner), state_(static_cast<State>(state)) {}

    bool at_end() const override { return inner_.at_end(); }
    PFSM* advance(WCHAR character) override;
    ADVANCE_HINT hint() const override;
    void print_self(PRINTER* printer) const override;

private:
    PFSM* AdvanceByCapital(WCHAR capital);

    const State state_;
};

/// `A//`: the words of A with a small first letter, as inside a compound.
class TAV_API INITIAL_ADAPTOR_PFSM : public ADAPTOR_PFSM {
public:
    explicit INITIAL_ADAPTOR_PFSM(PFSM* inner) : ADAPTOR_PFSM(FLAVOR_INITIAL_ADAPTOR, inner) {}

    /// From the ordinary heap.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* block);

    bool at_end() const override { return inner_.at_end(); }
    PFSM* advance(WCHAR character) override;
    bool would_accept(WCHAR character) override;
    ADVANCE_HINT hint() const override;
    void print_self(PRINTER* printer) const override;
};

/// `A{i}`: the words of A with the first letter in either case.
class TAV_API NOCASE_ADAPTOR_PFSM : public ADAPTOR_PFSM {
public:
    explicit NOCASE_ADAPTOR_PFSM(PFSM* inner) : ADAPTOR_PFSM(FLAVOR_NOCASE_ADAPTOR, inner) {}

    bool at_end() const override { return inner_.at_end(); }
    PFSM* advance(WCHAR character) override;
    ADVANCE_HINT hint() const override;
    void print_self(PRINTER* printer) const override;
};

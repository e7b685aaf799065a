// The machines that match characters or walk a word list.
#include <tav/charcode.h>

#include <string_view>
#include <tav/machines.hpp>
#include <tav/printer.hpp>
#include <tav/trie.hpp>

namespace {

/// From the ordinary heap, and never destroyed: the library is never unloaded, and static machines of a client may
/// hold a shared one to the very end.
template <class Machine, auto... arguments>
PFSM* SharedMachine() {
    // There is one machine for each combination of type and arguments. The reference that protect
    // adds is never given back, so balanced holds and releases cannot bring the count to zero.
    static PFSM* const machine = PFSM::protect(::new Machine(arguments...));
    return machine;
}

// For machines that match a single character: afterwards nothing is left to match, which NULL_PFSM
// expresses.
PFSM* FinishedIf(bool accepted) { return accepted ? NULL_PFSM::shared() : nullptr; }

/// `next` is where the word list itself leads. A hyphen may instead end the line; the word then goes on from `state`.
PFSM* AllowingDivision(PFSM* state, WCHAR character, PFSM* next) {
    if (character != u'-') return next;
    // With "exam-", a line feed and "ple", the hyphen leads to a sequence of line feed and the
    // state after "exam"; the line feed then gives back that state, and p continues the word. If
    // the list has a hyphen here too, both ways stay open.
    return make_alt_pfsm(next, new SEQ_PFSM(CHAR_PFSM::shared_line_feed(), state));
}

}  // namespace

PFSM* NULL_PFSM::shared() { return SharedMachine<NULL_PFSM>(); }
PFSM* FAIL_PFSM::shared() { return SharedMachine<FAIL_PFSM>(); }
PFSM* OK_PFSM::shared() { return SharedMachine<OK_PFSM>(); }
PFSM* DIGIT_PFSM::shared() { return SharedMachine<DIGIT_PFSM>(); }
PFSM* REPEAT_DIGIT_PFSM::shared() { return SharedMachine<REPEAT_DIGIT_PFSM>(); }
PFSM* CHAR_PFSM::shared_line_feed() { return SharedMachine<CHAR_PFSM, u'\n'>(); }

// ---- Characters ----

PFSM* CHAR_PFSM::advance(WCHAR character) { return FinishedIf(would_accept(character)); }

PFSM* CHARSET_PFSM::advance(WCHAR character) { return FinishedIf(would_accept(character)); }

bool CHARSET_PFSM::would_accept(WCHAR character) {
    // The view ends before the terminating zero, so a zero character is never found in the set.
    return std::u16string_view(set_).find(character) != std::u16string_view::npos;
}

PFSM* CHARSEQ_PFSM::advance(WCHAR character) {
    if (!would_accept(character)) return nullptr;
    // The rest of the text is the same on every call, so its machine is made once and kept. "abc"
    // leads to "bc", then "c", then NULL_PFSM.
    if (successor_.is_null()) successor_ = text_[1] == 0 ? NULL_PFSM::shared() : new CHARSEQ_PFSM(text_ + 1);
    return successor_.get_machine();
}

PFSM* make_charseq_pfsm(const WCHAR* text) {
    if (text[0] == 0) return NULL_PFSM::shared();
    // A single character needs no successor of its own, so the simpler machine is enough.
    if (text[1] == 0) return new CHAR_PFSM(text[0]);
    return new CHARSEQ_PFSM(text);
}

PFSM* DIGIT_PFSM::advance(WCHAR character) { return FinishedIf(would_accept(character)); }
bool DIGIT_PFSM::would_accept(WCHAR character) { return ChrUIsDigit(character); }

// Being its own successor, it reads a number of any length without allocating, and a sequence that
// begins with it can be reused as well.
PFSM* REPEAT_DIGIT_PFSM::advance(WCHAR character) { return would_accept(character) ? this : nullptr; }
bool REPEAT_DIGIT_PFSM::would_accept(WCHAR character) { return ChrUIsDigit(character); }

// ---- Word lists ----

bool TRIE_PFSM::at_end() const { return node_->flag(TN_END_OF_WORD); }

PFSM* TRIE_PFSM::advance(WCHAR character) {
    const TRIE_NODE* next = node_->try_find_it(character);
    // The type travels with each step, so the state at the end of a word still tells which list it
    // came from.
    return AllowingDivision(this, character, next ? new TRIE_PFSM(next, get_type()) : nullptr);
}

// A hyphen is accepted in every state, since the line may end there; this agrees with
// AllowingDivision.
bool TRIE_PFSM::would_accept(WCHAR character) { return character == u'-' || node_->try_find_it(character); }

ADVANCE_HINT TRIE_PFSM::hint() const {
    ADVANCE_HINT letters;
    // add_choice ignores what is not a letter, so a hyphen or an apostrophe in the list does not
    // show up in the hint.
    for (const TRIE_NODE* next : node_->children) letters.add_choice(next->character);
    return letters;
}

bool DAWG_PFSM::at_end() const { return node_->is_eow(); }

PFSM* DAWG_PFSM::advance(WCHAR character) {
    // Nodes are looked up relative to base_, so every successor must receive the same base as this
    // state.
    const DAWG_NODE* next = node_->lookup_node(character, base_);
    return AllowingDivision(this, character, next ? new DAWG_PFSM(next, base_, get_type()) : nullptr);
}

bool DAWG_PFSM::would_accept(WCHAR character) { return character == u'-' || node_->lookup_node(character, base_); }

ADVANCE_HINT DAWG_PFSM::hint() const {
    ADVANCE_HINT letters;
    // The children form a chain of siblings that ends with null; a node without children gives an
    // empty hint.
    for (const DAWG_NODE* next = node_->child_node(base_); next; next = next->next_sibling()) {
        letters.add_choice(next->node_char());
    }
    return letters;
}

// ---- Printed forms ----

void NULL_PFSM::print_self(PRINTER* printer) const { printer->puts("()"); }
// The forms borrow from regular expressions where one fits: this one matches nothing, and OK_PFSM
// prints as ".*". Names in angle brackets stand for digits and word lists.
void FAIL_PFSM::print_self(PRINTER* printer) const { printer->puts("[^.]"); }
void OK_PFSM::print_self(PRINTER* printer) const { printer->puts(".*"); }
void CHAR_PFSM::print_self(PRINTER* printer) const { printer->putunicode(character_); }
void CHARSEQ_PFSM::print_self(PRINTER* printer) const { printer->putunicodes(text_); }
void DIGIT_PFSM::print_self(PRINTER* printer) const { printer->puts("<d>"); }
void REPEAT_DIGIT_PFSM::print_self(PRINTER* printer) const { printer->puts("<d*>"); }
void TRIE_PFSM::print_self(PRINTER* printer) const { printer->puts("<trie>"); }
void NE_TRIE_PFSM::print_self(PRINTER* printer) const { printer->puts("<ne.trie>"); }
void DAWG_PFSM::print_self(PRINTER* printer) const { printer->puts("<dawg>"); }
void NE_DAWG_PFSM::print_self(PRINTER* printer) const { printer->puts("<ne.dawg>"); }

void CHARSET_PFSM::print_self(PRINTER* printer) const {
    printer->putc('[');
    printer->putunicodes(set_);
    printer->putc(']');
}

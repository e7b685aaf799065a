// The machines that join others: sequences, alternatives, intersections and repetitions.
#include <tav/machines.hpp>
#include <tav/printer.hpp>

#include "language/machines/building.h"

using namespace tav;

namespace {

/// Either the left machine takes the character, or its text ends here and the right one does. `unchanged`, unless it is
/// null, stands for the sequence of the two as they are.
PFSM* AdvanceSequence(const PFSM_HANDLE& left, const PFSM_HANDLE& right, WCHAR character, PFSM* unchanged) {
    PFSM* inLeft = left.advance(character);
    // A left machine that is its own successor, as REPEAT_DIGIT_PFSM is, leaves the whole sequence
    // as it was, so the existing one is returned and nothing is allocated.
    if (inLeft)
        inLeft = unchanged && inLeft == left.get_machine() ? unchanged : make_seq_pfsm(inLeft, right.get_machine());
    // When the left text may end here, both readings stay open until later characters rule one
    // out.
    return left.at_end() ? make_alt_pfsm(inLeft, right.advance(character)) : inLeft;
}

bool SequenceWouldAccept(const PFSM_HANDLE& left, const PFSM_HANDLE& right, WCHAR character) {
    return left.would_accept(character) || (left.at_end() && right.would_accept(character));
}

ADVANCE_HINT SequenceHint(const PFSM_HANDLE& left, const PFSM_HANDLE& right) {
    ADVANCE_HINT letters = left.hint();
    // The right machine's letters can come next only if the left one may stop here.
    if (left.at_end()) letters.include(right.hint());
    return letters;
}

/// Drops `dropped` and returns `kept`.
PFSM* Instead(PFSM* dropped, PFSM* kept) {
    // Without this test, a machine passed as both arguments could be deleted and then returned.
    if (dropped != kept) PFSM::reserve_release(dropped);
    return kept;
}

}  // namespace

PFSM* make_seq_pfsm(PFSM* left, PFSM* right) {
    // A left part with nothing more to match adds nothing, so the right part stands alone.
    if (left && left->is_null_pfsm()) return Instead(left, right);
    if (left && left->is_seq_pfsm()) {
        // Sequences are kept nested to the right: (a b) c becomes a (b c). The new sequence is
        // built first, while the old one still holds the parts, and the old one is dropped
        // afterwards.
        return Instead(left, make_seq_pfsm(left->seq_pfsm_left(), make_seq_pfsm(left->seq_pfsm_right(), right)));
    }
    return Join<SEQ_PFSM>(left, right);
}

PFSM* make_alt_pfsm(PFSM* left, PFSM* right) {
    // A null part is a dead branch here, not a failure, so the other one survives. In a sequence
    // or an intersection a null part makes the whole null.
    if (!left || !right) return left ? left : right;
    return Join<ALT_PFSM>(left, right);
}

// ---- Pairs ----

PFSM* PAR_PFSM::advance(WCHAR character) {
    PFSM* left = left_.advance(character);
    PFSM* right = right_.advance(character);
    // An OK machine accepts whatever follows, so the other side alone decides from here on. If
    // that side is null, so is the result.
    if (left && left->is_ok_pfsm()) return Instead(left, right);
    if (right && right->is_ok_pfsm()) return Instead(right, left);
    return Join<PAR_PFSM>(left, right);
}

bool PAR_PFSM::would_accept(WCHAR character) { return left_.would_accept(character) && right_.would_accept(character); }

ADVANCE_HINT PAR_PFSM::hint() const {
    ADVANCE_HINT letters = left_.hint();
    // Both sides must take the letter, hence the common letters here and the union in ALT_PFSM.
    letters.intersect(right_.hint());
    return letters;
}

PFSM* SEQ_PFSM::advance(WCHAR character) { return AdvanceSequence(left_, right_, character, this); }
bool SEQ_PFSM::would_accept(WCHAR character) { return SequenceWouldAccept(left_, right_, character); }
ADVANCE_HINT SEQ_PFSM::hint() const { return SequenceHint(left_, right_); }

// After a character the sequence is no longer optional, so this machine is never its own successor.
PFSM* OPT_SEQ_PFSM::advance(WCHAR character) { return AdvanceSequence(left_, right_, character, nullptr); }
bool OPT_SEQ_PFSM::would_accept(WCHAR character) { return SequenceWouldAccept(left_, right_, character); }
ADVANCE_HINT OPT_SEQ_PFSM::hint() const { return SequenceHint(left_, right_); }

PFSM* ALT_PFSM::advance(WCHAR character) { return make_alt_pfsm(left_.advance(character), right_.advance(character)); }

bool ALT_PFSM::would_accept(WCHAR character) { return left_.would_accept(character) || right_.would_accept(character); }

ADVANCE_HINT ALT_PFSM::hint() const {
    ADVANCE_HINT letters = left_.hint();
    letters.include(right_.hint());
    return letters;
}

// ---- Repetitions ----

void OPT_PFSM::print_self(PRINTER* printer) const {
    inner_->print(printer);
    printer->putc('?');
}

PFSM* UPTO_PFSM::advance(WCHAR character) {
    PFSM* next = count_ > 0 ? inner_.advance(character) : nullptr;
    // The last permitted part has no successor. With a count of 3, the first character leads to
    // the rest of that part followed by a machine with a count of 2.
    if (!next || count_ == 1) return next;
    // The successor does not depend on the character, so it is made once and shared by later
    // calls.
    if (successor_.is_null()) successor_ = new UPTO_PFSM(count_ - 1, inner_.get_machine());
    return make_seq_pfsm(next, successor_.get_machine());
}

void UPTO_PFSM::print_self(PRINTER* printer) const {
    inner_->print(printer);
    printer->puts("{,");
    printer->putn(count_);
    printer->putc('}');
}

PFSM* REPEAT_PFSM::advance(WCHAR character) {
    PFSM* next = inner_.advance(character);
    // The new sequence holds this machine, but this machine does not hold the sequence, so the
    // reference counts form no cycle. When the inner machine is finished after one character,
    // make_seq_pfsm simply returns this machine.
    return next ? make_seq_pfsm(next, this) : nullptr;
}

void REPEAT_PFSM::print_self(PRINTER* printer) const {
    inner_->print(printer);
    printer->putc('*');
}

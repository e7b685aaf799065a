// The machines that let another one accept its words in other cases.
#include <tav/charcode.h>

#include <tav/machines.hpp>
#include <tav/printer.hpp>

#include "language/characters/letter_case.h"
#include "language/machines/building.h"

using namespace tav;

namespace {

ADVANCE_HINT InBothCases(const ADVANCE_HINT& letters) {
    ADVANCE_HINT both = letters;
    // The loop reads the unchanged original: an extra added to `both` would shift the indices of
    // the letters after it.
    for (int i = 0; i < letters.get_count(); ++i) {
        both.add_choice(UnicodeToLower(letters.get_choice(i)));
        both.add_choice(UnicodeToUpper(letters.get_choice(i)));
    }
    return both;
}

PFSM* AdvanceInEitherCase(const PFSM_HANDLE& machine, WCHAR character) {
    const WCHAR lower = UnicodeToLower(character);
    const WCHAR upper = UnicodeToUpper(character);
    // A character without case is tried once, which avoids an alternative of two equal branches.
    // Otherwise either result may be null, and make_alt_pfsm then returns the other.
    return lower == upper ? machine.advance(character) : make_alt_pfsm(machine.advance(lower), machine.advance(upper));
}

PFSM* InState(DYN_CASE_ADAPTOR_PFSM::State state, PFSM* inner) { return Adapt<DYN_CASE_ADAPTOR_PFSM>(inner, state); }

}  // namespace

// ---- As written, with an initial capital, or in capitals ----

PFSM* DYN_CASE_ADAPTOR_PFSM::advance(WCHAR character) {
    // In a state outside this range the adaptor drops out: the inner machine's successor is
    // returned without a wrapper.
    if (state_ < kUndecided || state_ > kAllCapitals) return inner_.advance(character);
    if (ChrUIsUpper(character)) return AdvanceByCapital(character);
    // Characters without case, such as an apostrophe, decide nothing, so the state is carried
    // over.
    if (!ChrUIsAlpha(character)) return InState(state_, inner_.advance(character));
    // From a small letter on, the word must be as written.
    return state_ == kAllCapitals ? nullptr : inner_.advance(character);
}

PFSM* DYN_CASE_ADAPTOR_PFSM::AdvanceByCapital(WCHAR capital) {
    // A capital has two readings: the list has it as a capital, or it stands for a small letter.
    // For "PARIS" against a listed "paris", P leads to kRaisedInitial and A to kAllCapitals, where
    // a later small letter is refused.
    PFSM* asWritten = inner_.advance(capital);
    PFSM* raised = inner_.advance(UnicodeToLower(capital));
    switch (state_) {
        case kUndecided:
            return make_alt_pfsm(InState(kRaisedInitial, raised), InState(kWrittenCapital, asWritten));
        case kRaisedInitial:
            // After a raised initial, a capital found as written ends the adapting, so "IPhone"
            // matches a listed "iPhone" and the rest must be as listed.
            return make_alt_pfsm(asWritten, InState(kAllCapitals, raised));
        default:
            return make_alt_pfsm(InState(state_, asWritten), InState(kAllCapitals, raised));
    }
}

// The state is not consulted, so the hint can be wider than what advance accepts.
ADVANCE_HINT DYN_CASE_ADAPTOR_PFSM::hint() const { return InBothCases(inner_.hint()); }

void DYN_CASE_ADAPTOR_PFSM::print_self(PRINTER* printer) const {
    inner_->print(printer);
    printer->putc('/');
    printer->putn(state_);
}

// ---- With a small first letter ----

PFSM* INITIAL_ADAPTOR_PFSM::advance(WCHAR character) {
    // Only the next letter is adapted, as the result is not wrapped again. A small h finds a
    // listed "Haus", while a capital H is refused outright.
    return ChrUIsUpper(character) ? nullptr : AdvanceInEitherCase(inner_, character);
}

bool INITIAL_ADAPTOR_PFSM::would_accept(WCHAR character) {
    // Gives the same answer as advance without building the successor machines.
    return !ChrUIsUpper(character) &&
           (inner_.would_accept(character) || inner_.would_accept(UnicodeToUpper(character)));
}

ADVANCE_HINT INITIAL_ADAPTOR_PFSM::hint() const {
    const ADVANCE_HINT letters = inner_.hint();
    ADVANCE_HINT small;
    for (int i = 0; i < letters.get_count(); ++i) {
        if (!ChrUIsUpper(letters.get_choice(i))) small.add_choice(letters.get_choice(i));
    }
    return small;
}

void INITIAL_ADAPTOR_PFSM::print_self(PRINTER* printer) const {
    inner_->print(printer);
    printer->puts("//");
}

// ---- With the first letter in either case ----

PFSM* NOCASE_ADAPTOR_PFSM::advance(WCHAR character) { return AdvanceInEitherCase(inner_, character); }

ADVANCE_HINT NOCASE_ADAPTOR_PFSM::hint() const { return InBothCases(inner_.hint()); }

void NOCASE_ADAPTOR_PFSM::print_self(PRINTER* printer) const {
    inner_->print(printer);
    printer->puts("{i}");
}

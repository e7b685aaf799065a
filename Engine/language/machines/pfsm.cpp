// What all character machines share: their memory, reference counts, names and logging.
#include <iterator>
#include <new>
#include <tav/machines.hpp>
#include <tav/memory.hpp>
#include <tav/printer.hpp>
#include <utility>

#include "UTILS/log/report.h"

using namespace tav;

namespace {

/// The numbers that identify entries in the log.
enum LogEntry { kLogUnknownFlavor = 520, kLogMachine = 757 };

// clang-format off
constexpr const char* kFlavorNames[] = {
    "BAD", "CANNOT_GET", "HANDLE", "PROTECT", "NULL", "FAIL", "OK", "TRIE", "NE_TRIE", "DAWG", "NE_DAWG", "PAR", "SEQ",
    "OPT_SEQ", "ALT", "OPT_ALT", "UPTO", "OPT", "REPEAT", "INITIAL_ADAPTOR", "DYN_CASE_ADAPTOR", nullptr,
    "SEARCH_STATE", "CHARSEQ", "REPEAT_CHARSET", "DIGIT", "REPEAT_DIGIT", "CHARSET", "CHAR", "SIZE_OF_FLAVOR",
};
// clang-format on
static_assert(std::size(kFlavorNames) == SIZE_OF_FLAVOR + 1);

}  // namespace

// ---- Memory ----

void* PFSM::operator new(std::size_t size) noexcept try {
    // The allocator reports failure by throwing a string. Turned into null, it makes the new
    // expression skip the constructor and yield null, which Adapt and Join test for.
    return _alloc_small(static_cast<int>(size));
} catch (const char*) {
    return nullptr;
}

// The cell goes back by size, so the size must be that of the object actually created, also when
// it is deleted through a PFSM pointer.
void PFSM::operator delete(void* cell, std::size_t size) { free_small(cell, static_cast<int>(size)); }

// This class and INITIAL_ADAPTOR_PFSM use the ordinary heap. The two operators must be replaced
// together, since a block has to return to the allocator it came from.
void* PAR_PFSM::operator new(std::size_t size) noexcept { return ::operator new(size, std::nothrow); }
void PAR_PFSM::operator delete(void* block) { ::operator delete(block); }

void* INITIAL_ADAPTOR_PFSM::operator new(std::size_t size) noexcept { return ::operator new(size, std::nothrow); }
void INITIAL_ADAPTOR_PFSM::operator delete(void* block) { ::operator delete(block); }

// ---- Reference counts ----

PFSM* PFSM::protect(PFSM* machine) {
    if (machine) machine->protected_ = true;
    return reserve(machine, FLAVOR_PROTECT);
}

PFSM* PFSM::unprotect(PFSM* machine) {
    if (!machine) return nullptr;
    machine->protected_ = false;
    // Lowers the count without deleting, even at zero, so that the caller can pass the machine on.
    // AddWords depends on this.
    --machine->references_;
    return machine;
}

PFSM* PFSM::reserve(PFSM* machine, FLAVOR /*holder*/) {
    if (machine) ++machine->references_;
    return machine;
}

void PFSM::release(PFSM* machine, FLAVOR /*holder*/) {
    // Gives up a reference that the caller holds.
    if (machine && --machine->references_ <= 0) delete machine;
}

void PFSM::reserve_release(PFSM* machine, FLAVOR /*holder*/) {
    // For a caller without a reference: a machine that somebody holds is left alone, and one that
    // nobody holds is deleted.
    if (machine && machine->references_ <= 0) delete machine;
}

void PFSM::must_release(PFSM* machine, FLAVOR /*holder*/) {
    if (!machine) return;
    if (machine->protected_) LogFatal(kLogMisuse, "Trying to release a protected PFSM");
    // The caller must be the only holder, so the count has to be exactly one before it is lowered.
    if (machine->references_-- != 1) LogFatal(kLogMisuse, "Reference counting broken");
    delete machine;
}

PFSM_HANDLE& PFSM_HANDLE::operator=(const PFSM_HANDLE& other) {
    if (machine_ != other.machine_) {
        // The new machine is reserved before the old one is released, because the old one may be
        // all that keeps it alive, as when a handle moves from a sequence to its right part.
        PFSM::release(std::exchange(machine_, PFSM::reserve(other.machine_, FLAVOR_HANDLE)), FLAVOR_HANDLE);
    }
    return *this;
}

// ---- The rest ----

bool PFSM::would_accept(WCHAR character) {
    ++references_;  // The next state may be this one, or hold it, and nobody else need hold it yet.
    PFSM* next = advance(character);
    const bool accepted = next != nullptr;
    reserve_release(next);
    // A plain decrement, not a release: the count may return to zero here while the caller is
    // still using the machine.
    --references_;
    return accepted;
}

const char* PFSM::flavor_name(FLAVOR flavor) {
    // The table has one entry more than SIZE_OF_FLAVOR, so that value is a valid index too. One
    // entry is null and is reported like an unknown flavor.
    if (flavor <= SIZE_OF_FLAVOR && kFlavorNames[flavor]) return kFlavorNames[flavor];
    LogAndContinue({kLogMisuse, kLogUnknownFlavor});
    return "<unknown.flavor>";
}

void PFSM::log(int maxDepth, const char* title, int depth) {
    // A negative maxDepth means no limit. With 0, only a machine at depth 0 is logged, and its
    // children return here at depth 1.
    if (maxDepth >= 0 && depth > maxDepth) return;
    LogAndContinue({kLogMisuse, kLogMachine});
    log_extra(title, depth);
    for (int index = 0; index < child_count(); ++index) child(index)->log(maxDepth, title, depth + 1);
}

// Each pair supplies its own signs: with "|" between and "?" after, the parts a and b print as
// "(a|b)?". The brackets keep nested pairs unambiguous.
void PAIR_PFSM::PrintPair(PRINTER* printer, const char* between, const char* after) const {
    printer->putc('(');
    left_->print(printer);
    printer->puts(between);
    right_->print(printer);
    printer->putc(')');
    printer->puts(after);
}

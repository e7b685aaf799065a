// Character machines: finite-state machines that tell a recognition engine whether a text conforms to a language.
//
// A PFSM is one unchanging state. `advance` gives the state after one more character, or null when that is refused:
//
//     PFSM_HANDLE state(factory.get_dict_machine());
//     for (const WCHAR* c = word; *c && state.is_set(); ++c) state = state.advance(*c);
//     const bool conforms = state.is_set() && state.at_end();
//
// States share structure and count their references. What `advance` returns is either new, with a count of 0, or kept
// alive by others; take it with `reserve`, as a handle does, or drop it with `reserve_release`. Counts are not locked:
// use the machines from one thread at a time. The concrete machines are in <tav/machines.hpp>.
#pragma once

#include <tav/types.h>

#include <cstddef>
#include <cstdint>
#include <tav/advance_hint.hpp>

class PRINTER;

/// The kind of a machine, or of the holder of a reference.
enum FLAVOR : uint8_t {
    FLAVOR_BAD,
    FLAVOR_CANNOT_GET,
    FLAVOR_HANDLE,
    FLAVOR_PROTECT,
    FLAVOR_NULL,
    FLAVOR_FAIL,
    FLAVOR_OK,
    FLAVOR_TRIE,
    FLAVOR_NE_TRIE,
    FLAVOR_DAWG,
    FLAVOR_NE_DAWG,
    FLAVOR_PAR,
    FLAVOR_SEQ,
    FLAVOR_OPT_SEQ,
    FLAVOR_ALT,
    FLAVOR_OPT_ALT,
    FLAVOR_UPTO,
    FLAVOR_OPT,
    FLAVOR_REPEAT,
    FLAVOR_INITIAL_ADAPTOR,
    FLAVOR_DYN_CASE_ADAPTOR,
    FLAVOR_NOCASE_ADAPTOR,
    FLAVOR_SEARCH_STATE,
    FLAVOR_CHARSEQ,
    FLAVOR_REPEAT_CHARSET,
    FLAVOR_DIGIT,
    FLAVOR_REPEAT_DIGIT,
    FLAVOR_CHARSET,
    FLAVOR_CHAR,
    SIZE_OF_FLAVOR,
};

/// The word list that a machine stands for. The values from 0 to 118 are the languages.
enum PFSM_BASE_TYPE : int16_t {
    PFSM_WITHOUT_LANGUAGE = -2,  ///< A container without a language code.
    PFSM_UNKNOWN_LANGUAGE = -1,  ///< A container with a code that no language has.
    PFSM_DIGITS = 119,
    PFSM_ADDITIONAL_ENGLISH = 120,
    PFSM_FIRST_CLIENT_TRIE = 121,
    PFSM_SECOND_CLIENT_TRIE = 122,
    PFSM_PUNCTUATION = 123,  ///< Plus a PUNC_DICT_TYPE.
    PFSM_NO_WORD_LIST = 133,
};

/// Modules rely on the order of the virtual functions.
class TAV_API PFSM {
public:
    virtual void log_extra(const char* /*title*/, int /*depth*/) {}
    virtual int child_count() const = 0;
    virtual PFSM* child(int index) const = 0;
    /// Whether the text may end here.
    virtual bool at_end() const = 0;
    /// The word list that accepts it then.
    virtual PFSM_BASE_TYPE whos_at_end() const { return type_; }
    virtual PFSM* advance(WCHAR character) = 0;
    virtual bool would_accept(WCHAR character);
    virtual ADVANCE_HINT hint() const { return {}; }
    virtual void print_self(PRINTER* printer) const = 0;
    virtual bool is_null_pfsm() const { return false; }
    virtual bool is_ok_pfsm() const { return false; }
    virtual bool is_seq_pfsm() const { return false; }
    virtual PFSM* seq_pfsm_left() const { return nullptr; }
    virtual PFSM* seq_pfsm_right() const { return nullptr; }
    virtual ~PFSM() = default;

    /// From the small-block allocator. `new` gives null when memory is exhausted.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* cell, std::size_t size);

    FLAVOR my_flavor() const { return flavor_; }
    PFSM_BASE_TYPE get_type() const { return type_; }
    void print(PRINTER* printer) const { print_self(printer); }

    /// Records an entry without text in `global_log` for each machine of the tree. A negative `maxDepth` is no limit.
    void log(const char* title) { log(kDefaultLogDepth, title, 0); }
    void log(int maxDepth, const char* title, int depth);

    static const char* flavor_name(FLAVOR flavor);

    // These do nothing for null. The holder only says who asks.

    /// Takes a reference that marks the machine as shared; `unprotect` gives it back, but never destroys.
    static PFSM* protect(PFSM* machine);
    static PFSM* unprotect(PFSM* machine);
    static PFSM* reserve(PFSM* machine, FLAVOR holder = FLAVOR_BAD);
    /// Destroys the machine with its last reference.
    static void release(PFSM* machine, FLAVOR holder = FLAVOR_BAD);
    /// Destroys a machine that nobody has taken.
    static void reserve_release(PFSM* machine, FLAVOR holder = FLAVOR_BAD);
    /// Releases what must be the last reference; otherwise throws through `global_log`.
    static void must_release(PFSM* machine, FLAVOR holder = FLAVOR_BAD);
    static bool isnt_expired(const PFSM* machine) { return machine && machine->references_ > 0; }

protected:
    explicit PFSM(FLAVOR flavor = FLAVOR_BAD, PFSM_BASE_TYPE type = PFSM_NO_WORD_LIST) : flavor_(flavor), type_(type) {}
    PFSM(const PFSM&) = default;
    PFSM& operator=(const PFSM&) = default;

private:
    static constexpr int kDefaultLogDepth = 5;

    int32_t references_ = 0;
    bool protected_ = false;
    FLAVOR flavor_;
    PFSM_BASE_TYPE type_;
};

/// One counted reference to a machine, or none.
class TAV_API PFSM_HANDLE {
public:
    PFSM_HANDLE() = default;
    PFSM_HANDLE(PFSM* machine) : machine_(PFSM::reserve(machine, FLAVOR_HANDLE)) {}
    PFSM_HANDLE(const PFSM_HANDLE& other) : PFSM_HANDLE(other.machine_) {}
    PFSM_HANDLE& operator=(const PFSM_HANDLE& other);
    ~PFSM_HANDLE() { PFSM::release(machine_, FLAVOR_HANDLE); }

    bool is_set() const { return machine_ != nullptr; }
    bool is_null() const { return machine_ == nullptr; }
    PFSM* get_machine() const { return machine_; }

    // These need a machine, and leave the handle as it is.
    PFSM* operator->() const { return machine_; }
    PFSM* advance(WCHAR character) const { return machine_->advance(character); }
    bool would_accept(WCHAR character) const { return machine_->would_accept(character); }
    bool at_end() const { return machine_->at_end(); }
    ADVANCE_HINT hint() const { return machine_->hint(); }

private:
    PFSM* machine_ = nullptr;
};

/// A machine without children.
class TAV_API LEAF_PFSM : public PFSM {
public:
    int child_count() const override { return 0; }
    PFSM* child(int /*index*/) const override { return nullptr; }

protected:
    using PFSM::PFSM;
};

/// A machine over one other.
class TAV_API ADAPTOR_PFSM : public PFSM {
public:
    int child_count() const override { return 1; }
    PFSM* child(int /*index*/) const override { return inner_.get_machine(); }
    PFSM_BASE_TYPE whos_at_end() const override { return inner_->whos_at_end(); }

protected:
    ADAPTOR_PFSM(FLAVOR flavor, PFSM* inner) : PFSM(flavor, inner->get_type()), inner_(inner) {}

    const PFSM_HANDLE inner_;
};

/// A machine over two others.
class TAV_API PAIR_PFSM : public PFSM {
public:
    int child_count() const override { return 2; }
    PFSM* child(int index) const override { return (index == 0 ? left_ : right_).get_machine(); }
    PFSM_BASE_TYPE whos_at_end() const override { return (left_.at_end() ? left_ : right_)->whos_at_end(); }

protected:
    PAIR_PFSM(FLAVOR flavor, PFSM* left, PFSM* right)
        : PFSM(flavor, (left->get_type() != PFSM_NO_WORD_LIST ? left : right)->get_type()),
          left_(left),
          right_(right) {}

    /// Prints both children in parentheses, with `between` and `after`.
    void PrintPair(PRINTER* printer, const char* between, const char* after = "") const;

    const PFSM_HANDLE left_;
    const PFSM_HANDLE right_;
};

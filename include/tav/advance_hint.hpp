// The letters that a character machine (<tav/pfsm.hpp>) proposes as the next one of a word.
#pragma once

#include <tav/types.h>

#include <cstdint>

/// A set of the 26 letters of one case, by their distance from 'a' or 'A'.
class TAV_API BOOLS26 {
public:
    bool get(int position) const { return bits_ >> position & 1; }
    void set(int position, bool on) { bits_ = on ? Members() | 1u << position : Members() & ~(1u << position); }
    void set_all() { bits_ = kMembers; }

    int length() const { return kLength; }
    int count() const;
    /// The position of the member with that many members below it, or -1.
    int find(int rank) const;

    void include(const BOOLS26& other) { bits_ = Members() | other.Members(); }
    void exclude(const BOOLS26& other) { bits_ = Members() & ~other.Members(); }
    void intersect(const BOOLS26& other) { bits_ = Members() & other.Members(); }

private:
    static constexpr int kLength = 26;
    static constexpr uint32_t kMembers = (1u << kLength) - 1;
    static constexpr uint32_t kCountIsValid = 1u << kLength;
    static constexpr int kCountShift = kLength + 1;

    uint32_t Members() const { return bits_ & kMembers; }

    mutable uint32_t bits_ = 0;  ///< The members, and above them their number once it has been counted.
};

/// Any of the ASCII letters, and up to three other letters. All else that is added is dropped.
class TAV_API ADVANCE_HINT {
public:
    ADVANCE_HINT() = default;
    explicit ADVANCE_HINT(const WCHAR* choices);
    explicit ADVANCE_HINT(WCHAR choice) { add_choice(choice); }
    explicit ADVANCE_HINT(bool allAsciiLetters);

    void add_choice(WCHAR choice);
    bool has_choice(WCHAR choice) const;
    /// Whether another letter outside ASCII fits.
    bool has_room() const { return extraCount_ < kMostExtras; }

    int get_count() const { return extraCount_ + lower_.count() + upper_.count(); }
    /// The other letters come first, then 'a' to 'z', then 'A' to 'Z'; '@' past the end.
    WCHAR get_choice(int index) const;

    void include(const ADVANCE_HINT& other);
    void exclude(const ADVANCE_HINT& other);
    void intersect(const ADVANCE_HINT& other);

    /// Records an entry without text in `global_log` for the hint and for each of its letters.
    void log(const char* title) const;

private:
    static constexpr int kMostExtras = 3;

    void AddExtra(WCHAR letter);
    /// Keeps the other letters that `other` has, or those that it lacks.
    void KeepExtras(ADVANCE_HINT other, bool thoseItHas);

    BOOLS26 lower_;
    BOOLS26 upper_;
    WORD extraCount_ = 0;
    WCHAR extras_[kMostExtras] = {};
};

/*
 * Keeps a set of letters, the ASCII ones as bits in two sets of 26 and the rest in a small array
 * of extras. Letters go in through add_choice and come out by index through get_choice. The set
 * operations treat the three parts separately, and a change may shift the indices, so an index
 * holds only while the hint stays as it is.
 */
#include <tav/charcode.h>

#include <algorithm>
#include <bit>
#include <tav/advance_hint.hpp>

#include "UTILS/log/report.h"

using namespace tav;

namespace {

/// The numbers that identify the entries of a hint in the log.
enum LogEntry { kLogHint = 433, kLogExtra = 436, kLogLower = 440, kLogUpper = 443 };

constexpr bool IsAsciiLower(WCHAR character) { return character >= u'a' && character <= u'z'; }
constexpr bool IsAsciiUpper(WCHAR character) { return character >= u'A' && character <= u'Z'; }

void LogEntries(LogEntry entry, int count) {
    for (; count > 0; --count) LogAndContinue({kLogMisuse, entry});
}

}  // namespace

int BOOLS26::count() const {
    // The count is worked out on first need and cached above the flag. popcount takes in the whole
    // word, so the count field has to be zero whenever the flag is clear.
    if (!(bits_ & kCountIsValid)) bits_ |= kCountIsValid | static_cast<uint32_t>(std::popcount(bits_)) << kCountShift;
    return static_cast<int>(bits_ >> kCountShift);
}

int BOOLS26::find(int rank) const {
    // The rank starts at 0 and drops only at members: with b and d in the set, find(1) passes b
    // and returns 3.
    for (int position = 0; position < kLength; ++position) {
        if (get(position) && rank-- == 0) return position;
    }
    return -1;
}

ADVANCE_HINT::ADVANCE_HINT(const WCHAR* choices) {
    for (; *choices; ++choices) add_choice(*choices);
}

ADVANCE_HINT::ADVANCE_HINT(bool allAsciiLetters) {
    if (!allAsciiLetters) return;
    lower_.set_all();
    upper_.set_all();
}

void ADVANCE_HINT::add_choice(WCHAR choice) {
    if (!ChrUIsAlpha(choice)) return;
    if (IsAsciiLower(choice)) {
        lower_.set(choice - u'a', true);
    } else if (IsAsciiUpper(choice)) {
        upper_.set(choice - u'A', true);
    } else {
        AddExtra(choice);
    }
}

void ADVANCE_HINT::AddExtra(WCHAR letter) {
    // A letter listed twice would get two indices. Once the array is full, further extras are
    // ignored.
    if (has_room() && !has_choice(letter)) extras_[extraCount_++] = letter;
}

bool ADVANCE_HINT::has_choice(WCHAR choice) const {
    if (IsAsciiLower(choice)) return lower_.get(choice - u'a');
    if (IsAsciiUpper(choice)) return upper_.get(choice - u'A');
    return std::count(extras_, extras_ + extraCount_, choice) != 0;
}

WCHAR ADVANCE_HINT::get_choice(int index) const {
    if (index < 0 || index >= get_count()) return u'@';
    if (index < extraCount_) return extras_[index];
    const int rank = index - extraCount_;
    // Extras come first, then small letters, then capitals. With é, b, d and A, index 3 has rank
    // 2, which is past the two small letters, so upper_.find(0) gives A.
    return rank < lower_.count() ? u'a' + lower_.find(rank) : u'A' + upper_.find(rank - lower_.count());
}

void ADVANCE_HINT::include(const ADVANCE_HINT& other) {
    lower_.include(other.lower_);
    upper_.include(other.upper_);
    for (int i = 0; i < other.extraCount_; ++i) AddExtra(other.extras_[i]);
}

void ADVANCE_HINT::exclude(const ADVANCE_HINT& other) {
    lower_.exclude(other.lower_);
    upper_.exclude(other.upper_);
    KeepExtras(other, false);
}

void ADVANCE_HINT::intersect(const ADVANCE_HINT& other) {
    lower_.intersect(other.lower_);
    upper_.intersect(other.upper_);
    KeepExtras(other, true);
}

void ADVANCE_HINT::KeepExtras(ADVANCE_HINT other, bool thoseItHas) {
    for (int i = 0; i < extraCount_;) {
        if (other.has_choice(extras_[i]) == thoseItHas) {
            ++i;
        } else {
            // The last extra fills the gap, and i stays put so that the moved letter is tested
            // too.
            extras_[i] = extras_[--extraCount_];
        }
    }
}

void ADVANCE_HINT::log(const char* /*title*/) const {
    LogEntries(kLogHint, 1);
    LogEntries(kLogExtra, extraCount_);
    LogEntries(kLogLower, lower_.count());
    LogEntries(kLogUpper, upper_.count());
}

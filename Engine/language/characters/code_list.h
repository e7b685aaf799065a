// A caller's buffer that receives a zero-terminated list.
#pragma once

#include <tav/types.h>

namespace tav {

/// Keeps the list terminated after every step and never writes beyond `size` bytes.
template <class Unit>
class TerminatedList {
public:
    TerminatedList(Unit* output, int size) : next_(output), room_(size / static_cast<int>(sizeof(Unit)) - 1) {
        if (IsTerminated()) *next_ = 0;
    }

    /// False when the buffer cannot even hold the terminator.
    bool IsTerminated() const { return room_ >= 0; }
    bool IsFull() const { return room_ <= 0; }

    /// False when the value does not fit.
    bool Append(Unit value) {
        if (IsFull()) return false;
        *next_++ = value;
        *next_ = 0;
        --room_;
        return true;
    }

private:
    Unit* next_;
    int room_;
};

using CodeList = TerminatedList<WCHAR>;

}  // namespace tav

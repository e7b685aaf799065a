// One operation for the debug display, built operand by operand.
#pragma once

#include <tav/display_protocol.hpp>

#include <algorithm>
#include <string_view>

#include "platform/byte_order.h"

namespace tav::display {

class Record {
public:
    /// An operation of fixed size.
    template <class... Operands>
    explicit Record(Operation operation, Operands... operands) {
        Add(uint32_t{0}, operation, operands...);  // The target is filled in when the record is queued.
    }

    /// An operation that carries its length.
    template <class... Operands>
    static Record Sized(Operation operation, Operands... operands) {
        Record record(operation, uint32_t{0}, operands...);
        record.carriesLength_ = true;
        return record;
    }

    /// Two opposite corners, as minima and maxima.
    static Record Box(Operation operation, float x1, float y1, float x2, float y2) {
        return Record(operation, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    }

    template <class... Operands>
    Record& Add(Operands... operands) {
        (bytes_.Write<Operands>(operands), ...);
        return *this;
    }

    Record& AddBytes(const void* data, size_t count) {
        bytes_.Append(data, count);
        return *this;
    }

    Record& AddZeros(size_t count) {
        bytes_.Pad(count);
        return *this;
    }

    template <class Character>
    Record& AddText(std::basic_string_view<Character> text) {
        return AddBytes(text.data(), text.size() * sizeof(Character)).AddZeros(sizeof(Character));
    }

    /// Rounded up to whole words.
    size_t Size() const { return (bytes_.Size() + 3) / 4 * 4; }

    void StoreAt(uint8_t* place, uint32_t targetWindow) const {
        std::fill(std::ranges::copy(bytes_.Bytes(), place).out, place + Size(), 0);
        StoreLittle<uint32_t>(place, targetWindow);
        if (carriesLength_) StoreLittle<uint32_t>(place + kLengthOffset, Size());
    }

private:
    static constexpr size_t kLengthOffset = 8;

    ByteWriter bytes_;
    bool carriesLength_ = false;
};

}  // namespace tav::display

// The fields of stored formats, read and written one by one at any alignment.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

namespace tav {

static_assert(std::endian::native == std::endian::little);

template <class T>
concept StoredField = std::is_arithmetic_v<T> || std::is_enum_v<T>;

template <StoredField T>
T LoadLittle(const void* bytes) {
    T value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

/// The width is always spelled out: StoreLittle<uint16_t>(header + 2, count).
template <StoredField T>
void StoreLittle(void* bytes, std::type_identity_t<T> value) {
    std::memcpy(bytes, &value, sizeof value);
}

template <StoredField T>
T SwapBytes(T value) {
    if constexpr (sizeof(T) == 2) {
        return std::bit_cast<T>(__builtin_bswap16(std::bit_cast<uint16_t>(value)));
    } else if constexpr (sizeof(T) == 4) {
        return std::bit_cast<T>(__builtin_bswap32(std::bit_cast<uint32_t>(value)));
    } else if constexpr (sizeof(T) == 8) {
        return std::bit_cast<T>(__builtin_bswap64(std::bit_cast<uint64_t>(value)));
    } else {
        return value;
    }
}

template <StoredField T>
T LoadBig(const void* bytes) {
    return SwapBytes(LoadLittle<T>(bytes));
}

template <StoredField T>
void StoreBig(void* bytes, std::type_identity_t<T> value) {
    StoreLittle<T>(bytes, SwapBytes(value));
}

/// Takes fields from a block in turn. Past its end it gives zeros and stays failed, so one test of Ok() after a whole
/// record is enough.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes, std::endian order = std::endian::little)
        : bytes_(bytes), order_(order) {}

    template <StoredField T>
    T Read() {
        const std::span<const uint8_t> field = Take(sizeof(T));
        if (field.empty()) return T{};
        return order_ == std::endian::little ? LoadLittle<T>(field.data()) : LoadBig<T>(field.data());
    }

    /// The next `count` bytes; none when fewer are left.
    std::span<const uint8_t> Take(size_t count) {
        ok_ = ok_ && count <= Remaining();
        if (!ok_) return {};
        position_ += count;
        return bytes_.subspan(position_ - count, count);
    }

    void Skip(size_t count) { Take(count); }

    void SeekTo(size_t position) {
        ok_ = ok_ && position <= bytes_.size();
        if (ok_) position_ = position;
    }

    bool Ok() const { return ok_; }
    size_t Position() const { return position_; }
    size_t Remaining() const { return bytes_.size() - position_; }

private:
    std::span<const uint8_t> bytes_;
    std::endian order_;
    size_t position_ = 0;
    bool ok_ = true;
};

/// Builds a block field by field.
class ByteWriter {
public:
    explicit ByteWriter(std::endian order = std::endian::little) : order_(order) {}

    /// The width is always spelled out: writer.Write<uint16_t>(count).
    template <StoredField T>
    void Write(std::type_identity_t<T> value) {
        Pad(sizeof(T));
        Patch<T>(bytes_.size() - sizeof(T), value);
    }

    /// Replaces a field that was written before its value was known.
    template <StoredField T>
    void Patch(size_t position, std::type_identity_t<T> value) {
        StoreLittle<T>(bytes_.data() + position, order_ == std::endian::little ? value : SwapBytes(value));
    }

    void Append(const void* data, size_t count) {
        Pad(count);
        std::copy_n(static_cast<const uint8_t*>(data), count, bytes_.data() + bytes_.size() - count);
    }
    void Append(std::span<const uint8_t> data) { Append(data.data(), data.size()); }

    /// Appends zeros.
    void Pad(size_t count) { bytes_.resize(bytes_.size() + count); }

    size_t Size() const { return bytes_.size(); }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    std::endian order_;
};

}  // namespace tav

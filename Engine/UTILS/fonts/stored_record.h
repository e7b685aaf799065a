// The records of the font cache have their fields at fixed offsets. A layout is a function that names each field once,
// to a FieldWriter or a FieldReader.
#pragma once

#include <array>
#include <span>
#include <string>
#include <tav/truetype.hpp>

#include "platform/byte_order.h"
#include "platform/text.h"

namespace tav::truetype {

/// Fills a cleared record.
class FieldWriter {
public:
    explicit FieldWriter(std::span<uint8_t> record) : record_(record) {}

    template <StoredField Value>
    void operator()(size_t offset, Value value) const {
        StoreLittle<Value>(&record_[offset], value);
    }

    void operator()(size_t offset, std::string_view text) const {
        CopyTerminated(reinterpret_cast<char*>(&record_[offset]), TT_Font::kTextSize, text);
    }

    /// Paths are stored in capitals.
    void Path(size_t offset, std::string path) const {
        std::ranges::transform(path, path.begin(), ToAsciiUpper);
        (*this)(offset, path);
    }

private:
    std::span<uint8_t> record_;
};

/// Takes any bytes: flags are normalised and texts terminated.
class FieldReader {
public:
    explicit FieldReader(std::span<const uint8_t> record) : record_(record) {}

    template <StoredField Value>
    void operator()(size_t offset, Value& value) const {
        value = LoadLittle<Value>(&record_[offset]);
    }

    void operator()(size_t offset, bool& flag) const { flag = record_[offset] != 0; }
    void operator()(size_t offset, std::string& text) const { text = TextAt(offset); }
    void operator()(size_t offset, char (&text)[TT_Font::kTextSize]) const { CopyTerminated(text, TextAt(offset)); }

private:
    std::string_view TextAt(size_t offset) const {
        const auto* const text = reinterpret_cast<const char*>(&record_[offset]);
        return {text, strnlen(text, TT_Font::kTextSize - 1)};
    }

    std::span<const uint8_t> record_;
};

}  // namespace tav::truetype

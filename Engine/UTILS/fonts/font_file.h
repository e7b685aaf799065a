// An open TrueType file, as a directory of tables.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_order.h"
#include "platform/descriptor.h"

namespace tav::truetype {

using Table = std::vector<uint8_t>;

/// Reads the big-endian fields of a table from an offset on.
inline ByteReader FieldsAt(std::span<const uint8_t> table, size_t offset) {
    ByteReader reader(table, std::endian::big);
    reader.SeekTo(offset);
    return reader;
}

/// Nothing when the field does not lie inside the table.
template <class Field>
std::optional<Field> FieldAt(std::span<const uint8_t> table, size_t offset) {
    if (offset > table.size() || table.size() - offset < sizeof(Field)) return std::nullopt;
    return LoadBig<Field>(&table[offset]);
}

class FontFile {
public:
    explicit FontFile(const std::string& path);

    bool IsOpen() const { return file_.IsOpen(); }
    bool ReadDirectory();
    uint16_t TableCount() const { return static_cast<uint16_t>(directory_.size()); }

    /// Empty when the font lacks the table, or the file ends inside it.
    Table Load(std::string_view tag) const;

private:
    struct DirectoryEntry {
        uint32_t tag, offset, length;
    };

    Table Read(uint32_t offset, uint32_t length) const;

    Descriptor file_;
    int64_t size_ = 0;
    std::vector<DirectoryEntry> directory_;
};

}  // namespace tav::truetype

// The image file directory of a TIFF page, as it is read and as it is written.
#pragma once

#include <array>
#include <bit>
#include <span>
#include <vector>

#include "imagefile/base/file_handle.h"
#include "imagefile/tiff/tiff_tags.h"

namespace tav::tiff {

/// A tag with all its numbers.
struct Field {
    uint16_t tag = 0;
    uint16_t type = 0;
    std::vector<uint32_t> numbers;
};

class Directory {
public:
    struct Entry {
        uint16_t tag;
        uint16_t type;
        uint32_t count;
        std::array<uint8_t, 4> value;  ///< The numbers when they fit, else their offset; in the file's byte order.
    };

    tagTAVERR Read(FileHandle& file, std::endian order, int64_t offset);

    /// Null when the page does not have the tag.
    const Entry* Find(Tag tag) const;
    uint32_t Count(Tag tag) const;
    /// The value of a tag that has one number.
    uint32_t Value(Tag tag, uint32_t absent) const;
    /// No numbers when the page does not have the tag. TAV_ERR_IMF_FORMAT for a type that is not used.
    tagTAVERR ReadField(Tag tag, Field& field) const;

private:
    FileHandle* file_ = nullptr;
    std::endian order_ = std::endian::little;
    std::vector<Entry> entries_;
};

class DirectoryBuilder {
public:
    /// Adds or replaces a tag. Numbers that do not fit their entries follow the directory in the order of adding.
    void Set(Field field);
    void Set(Tag tag, FieldType type, uint32_t value) { Set({tag, type, {value}}); }

    /// The bytes of the directory and of the numbers that follow it.
    size_t Size() const;
    /// The directory as the last of a file, at `offset`.
    std::vector<uint8_t> Bytes(std::endian order, int64_t offset) const;

private:
    std::vector<Field> fields_;
};

}  // namespace tav::tiff

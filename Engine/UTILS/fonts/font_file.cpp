#include "UTILS/fonts/font_file.h"

#include <fcntl.h>

#include <algorithm>
#include <tav/file_manager_module.hpp>

namespace tav::truetype {
namespace {

constexpr uint32_t kHeaderSize = 12;
constexpr uint32_t kTableCountOffset = 4;
constexpr uint32_t kEntrySize = 16;

}  // namespace

FontFile::FontFile(const std::string& path) : file_(OpenWithoutWaiting(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (IsOpen()) size_ = lseek(file_.Number(), 0, SEEK_END);
}

Table FontFile::Read(uint32_t offset, uint32_t length) const {
    if (int64_t{offset} + length > size_) return {};
    Table bytes(length);
    return pread(file_.Number(), bytes.data(), length, offset) == length ? bytes : Table();
}

bool FontFile::ReadDirectory() {
    const std::optional<uint16_t> count = FieldAt<uint16_t>(Read(0, kHeaderSize), kTableCountOffset);
    if (!count) return false;
    const Table entries = Read(kHeaderSize, *count * kEntrySize);
    ByteReader fields = FieldsAt(entries, 0);
    directory_.resize(*count);
    for (DirectoryEntry& entry : directory_) {
        entry.tag = fields.Read<uint32_t>();
        fields.Skip(sizeof(uint32_t));  // the checksum
        entry.offset = fields.Read<uint32_t>();
        entry.length = fields.Read<uint32_t>();
    }
    return fields.Ok();
}

Table FontFile::Load(std::string_view tag) const {
    const auto entry = std::ranges::find(directory_, LoadBig<uint32_t>(tag.data()), &DirectoryEntry::tag);
    return entry == directory_.end() ? Table() : Read(entry->offset, entry->length);
}

}  // namespace tav::truetype

/*
 * Turns the directory of a page from bytes into entries and back. Reading takes the whole table
 * into memory and the lookups search that copy, but numbers that do not fit their entry are
 * fetched from the file later, so the handle given to Read must outlive the lookups. Writing
 * collects fields first and lays them out at the end, because the offsets depend on the number of
 * fields and on where the directory will stand.
 */
#include "imagefile/tiff/tiff_directory.h"

#include <algorithm>
#include <map>

#include "platform/byte_order.h"

namespace tav::tiff {
namespace {

constexpr size_t kInlineBytes = 4;

// A size other than 1 or 2 reads four bytes, so callers turn away the size 0 of an unused type
// first.
uint32_t ReadNumber(ByteReader& bytes, int size) {
    if (size == 1) return bytes.Read<uint8_t>();
    return size == 2 ? bytes.Read<uint16_t>() : bytes.Read<uint32_t>();
}

void WriteNumbers(ByteWriter& out, const Field& field) {
    const int size = NumberSize(field.type);
    for (const uint32_t number : field.numbers) {
        if (size == 1) out.Write<uint8_t>(number);
        if (size == 2) out.Write<uint16_t>(number);
        if (size == 4) out.Write<uint32_t>(number);
    }
}

size_t DataSize(const Field& field) { return field.numbers.size() * NumberSize(field.type); }
bool FitsEntry(const Field& field) { return DataSize(field) <= kInlineBytes; }
size_t TableSize(size_t entries) { return sizeof(uint16_t) + entries * kEntrySize + sizeof(uint32_t); }

}  // namespace

tagTAVERR Directory::Read(FileHandle& file, std::endian order, int64_t offset) {
    file_ = &file;
    order_ = order;
    entries_.clear();
    uint8_t count[2];
    if (!file.ReadAt(offset, count, sizeof count)) return TAV_ERR_IMF_READ;
    // The count has 16 bits, which bounds the table at 65535 entries of 12 bytes. The next read
    // goes on where this one ended, so no other read may come between.
    std::vector<uint8_t> table(ByteReader(count, order).Read<uint16_t>() * kEntrySize);
    if (!file.ReadExactly(table.data(), table.size())) return TAV_ERR_IMF_READ;

    for (ByteReader bytes(table, order); bytes.Remaining() > 0;) {
        // Braces evaluate their parts from left to right, which keeps the reads in file order.
        Entry entry{bytes.Read<uint16_t>(), bytes.Read<uint16_t>(), bytes.Read<uint32_t>(), {}};
        std::ranges::copy(bytes.Take(kInlineBytes), entry.value.begin());
        entries_.push_back(entry);
    }
    return TAV_OK;
}

const Directory::Entry* Directory::Find(Tag tag) const {
    // Of a tag that is repeated, the last entry counts.
    const auto found = std::find_if(entries_.rbegin(), entries_.rend(), [&](const Entry& e) { return e.tag == tag; });
    return found == entries_.rend() ? nullptr : &*found;
}

uint32_t Directory::Count(Tag tag) const {
    const Entry* entry = Find(tag);
    return entry ? entry->count : 0;
}

// Reads the entry's own four bytes without going to the file. A short stands in the first two in
// either byte order, so big-endian 00 03 00 00 gives 3.
uint32_t Directory::Value(Tag tag, uint32_t absent) const {
    const Entry* entry = Find(tag);
    if (!entry || NumberSize(entry->type) == 0) return absent;
    ByteReader bytes(entry->value, order_);
    return ReadNumber(bytes, NumberSize(entry->type));
}

tagTAVERR Directory::ReadField(Tag tag, Field& field) const {
    const Entry* entry = Find(tag);
    field = {tag, entry ? entry->type : uint16_t{0}, {}};
    if (!entry) return TAV_OK;
    const int numberSize = NumberSize(entry->type);
    if (numberSize == 0) return TAV_ERR_IMF_FORMAT;

    const int64_t count = int64_t{entry->count} * NumbersPerValue(entry->type);
    const int64_t size = count * numberSize;
    std::vector<uint8_t> data(entry->value.begin(), entry->value.end());
    if (size > static_cast<int64_t>(kInlineBytes)) {
        const auto offset = ByteReader(entry->value, order_).Read<uint32_t>();
        // The size is held against the file before memory is taken, since a damaged count can
        // claim gigabytes.
        if (file_->ReadsEndAtSize() && offset + size > file_->Size()) return TAV_ERR_IMF_READ;
        data.resize(size);
        if (!file_->ReadAt(offset, data.data(), data.size())) return TAV_ERR_IMF_READ;
    }
    ByteReader bytes(data, order_);
    field.numbers.resize(count);
    for (uint32_t& number : field.numbers) number = ReadNumber(bytes, numberSize);
    return TAV_OK;
}

void DirectoryBuilder::Set(Field field) {
    const auto present = std::ranges::find(fields_, field.tag, &Field::tag);
    if (present != fields_.end()) {
        *present = std::move(field);
    } else {
        fields_.push_back(std::move(field));
    }
}

size_t DirectoryBuilder::Size() const {
    size_t size = TableSize(fields_.size());
    for (const Field& field : fields_) size += FitsEntry(field) ? 0 : DataSize(field);
    return size;
}

std::vector<uint8_t> DirectoryBuilder::Bytes(std::endian order, int64_t offset) const {
    // The map sorts the entries by tag, as TIFF demands, while the numbers outside them keep the
    // order of adding.
    std::map<uint16_t, std::vector<uint8_t>> entriesByTag;
    ByteWriter data(order);
    for (const Field& field : fields_) {
        ByteWriter entry(order);
        entry.Write<uint16_t>(field.tag);
        entry.Write<uint16_t>(field.type);
        entry.Write<uint32_t>(field.numbers.size() / NumbersPerValue(field.type));
        // Points past the table and the numbers laid down so far. With two fields at offset 8 the
        // table takes 2 + 24 + 4 bytes, so the first outside numbers start at 38 and, if they take
        // 8 bytes, the next at 46.
        if (!FitsEntry(field)) entry.Write<uint32_t>(offset + TableSize(fields_.size()) + data.Size());
        WriteNumbers(FitsEntry(field) ? entry : data, field);
        entry.Pad(kEntrySize - entry.Size());
        entriesByTag[field.tag] = entry.Bytes();
    }

    ByteWriter out(order);
    out.Write<uint16_t>(fields_.size());
    for (const auto& [tag, entry] : entriesByTag) out.Append(entry);
    out.Write<uint32_t>(0);
    out.Append(data.Bytes());
    return out.Bytes();
}

}  // namespace tav::tiff

/*
 * Builds the tree of nodes of a compound file from its header, allocation table and directory.
 * ReadTree checks the signature and takes the file's size; TreeReader then loads the table,
 * follows its chains to the directory and the mini stream, and walks the entries down from the
 * root. Each step needs the results of the one before it. Sectors, mini sectors and directory
 * entries are claimed as they are reached, so a loop or a shared piece ends in Corrupt instead of
 * endless work. For a stream, only the offsets and lengths of its pieces are recorded.
 */
#include "platform/compound/reader.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/byte_order.h"
#include "platform/compound/failure.h"

namespace tav::compound {
namespace {

using Sectors = std::vector<uint32_t>;

void RequireSound(bool condition) { Require(condition, Status::Corrupt); }

/// Hands out each of the numbers below a limit once.
class Claims {
public:
    // With the default of 0 every number is refused, so a table or directory has to be given its
    // real count before use.
    explicit Claims(size_t count = 0) : taken_(count) {}

    uint32_t Take(uint32_t number) {
        RequireSound(number < taken_.size() && !taken_[number]);
        taken_[number] = true;
        return number;
    }

private:
    std::vector<bool> taken_;
};

struct AllocationTable {
    /// The first `limit` sectors of a chain, or all of a shorter one.
    Sectors TakeChain(uint32_t sector, size_t limit = SIZE_MAX) {
        Sectors chain;
        // If `next` holds 1, 2 and the end mark, the chain from 0 is 0, 1, 2, or 0, 1 with a limit
        // of 2. A link back to 0 fails, because 0 is already claimed.
        for (; chain.size() < limit && sector != kEndOfChain; sector = next[sector]) {
            // Guards the step next[sector]. The claims have a limit of their own, taken from the
            // file's size, which may differ from the length of the table.
            RequireSound(sector < next.size());
            chain.push_back(claims.Take(sector));
        }
        return chain;
    }

    Sectors TakeStream(uint32_t first, uint32_t size, uint32_t sectorSize) {
        const size_t count = UnitsFor(size, sectorSize);
        // When the count is 0 the chain is not entered, so `first` may hold anything. Sectors of a
        // chain beyond the count are left unclaimed.
        Sectors chain = TakeChain(first, count);
        RequireSound(chain.size() == count);
        return chain;
    }

    Sectors next;
    Claims claims;
};

struct Header {
    uint32_t sectorSize = 0;
    uint32_t tableSectorCount = 0;
    uint32_t firstDirectorySector = 0;
    uint32_t firstMiniTableSector = 0;
    uint32_t miniTableSectorCount = 0;
    uint32_t firstTableListSector = 0;
    Sectors tableSectors;
};

struct Entry {
    std::u16string name;
    EntryType type = EntryType::Unused;
    uint32_t left = kNoEntry;
    uint32_t right = kNoEntry;
    uint32_t child = kNoEntry;
    // A view into the reader's directory_, valid only while that vector stays as it is.
    // ReadElement copies the bytes into the node.
    std::span<const uint8_t> attributes;
    uint32_t firstSector = 0;
    uint32_t size = 0;
};

Sectors ToNumbers(std::span<const uint8_t> bytes) {
    Sectors numbers(bytes.size() / sizeof(uint32_t));
    ByteReader reader(bytes);
    for (uint32_t& number : numbers) number = reader.Read<uint32_t>();
    return numbers;
}

Header ReadHeader(const Descriptor& file) {
    constexpr size_t kReservedSize = 6;
    std::array<uint8_t, kHeaderSize> bytes;
    ReadExactly(file, 0, bytes);
    ByteReader fields(bytes);
    // The version is passed over; the sector shift alone decides between versions 3 and 4 below.
    fields.Skip(kSignature.size() + kClassIdSize + 2 * sizeof(uint16_t));  // Up to the end of the version.
    RequireSound(fields.Read<uint16_t>() == kByteOrderMark);
    const uint16_t sectorShift = fields.Read<uint16_t>();
    RequireSound(sectorShift == kVersion3SectorShift || sectorShift == kVersion4SectorShift);
    RequireSound(fields.Read<uint16_t>() == kMiniSectorShift);
    fields.Skip(kReservedSize + sizeof(uint32_t));  // With the length of the directory.

    Header header;
    header.sectorSize = 1 << sectorShift;
    header.tableSectorCount = fields.Read<uint32_t>();
    header.firstDirectorySector = fields.Read<uint32_t>();
    fields.Skip(sizeof(uint32_t));  // The transaction count.
    RequireSound(fields.Read<uint32_t>() == kMiniStreamCutoff);
    header.firstMiniTableSector = fields.Read<uint32_t>();
    header.miniTableSectorCount = fields.Read<uint32_t>();
    header.firstTableListSector = fields.Read<uint32_t>();
    fields.Skip(sizeof(uint32_t));  // The length of that list.
    header.tableSectors = ToNumbers(fields.Take(kTableSectorsInHeader * sizeof(uint32_t)));
    return header;
}

class TreeReader {
public:
    TreeReader(const Descriptor& file, uint64_t fileSize)
        : file_(file), fileSize_(fileSize), header_(ReadHeader(file)) {}

    NodePtr Read() {
        ReadAllocationTable();
        // The directory's length is not taken from the header: its chain is followed to the end.
        directory_ = ReadSectors(table_.TakeChain(header_.firstDirectorySector));
        entries_ = Claims(directory_.size() / kEntrySize);
        // Claims entry 0, so a later link back to the root is Corrupt.
        const Entry root = TakeEntry(0);
        RequireSound(root.type == EntryType::Root);
        LocateMiniStream(root);
        return ReadElement(root, 0);
    }

private:
    /// The header takes the room of one sector.
    uint64_t OffsetOf(uint32_t sector) const { return (uint64_t{sector} + 1) * header_.sectorSize; }

    std::vector<uint8_t> ReadSectors(const Sectors& sectors) const {
        const size_t size = header_.sectorSize;
        std::vector<uint8_t> bytes(sectors.size() * size);
        // Offsets are computed in 64 bits by OffsetOf. Callers pass only claimed sectors, which
        // keeps the size of the buffer within that of the file.
        for (size_t i = 0; i < sectors.size(); ++i) ReadExactly(file_, OffsetOf(sectors[i]), {&bytes[i * size], size});
        return bytes;
    }

    void ReadAllocationTable() {
        // One unit is taken off for the header: a file of 2048 bytes with sectors of 512 has 4
        // units, thus the sectors 0 to 2.
        table_.claims = Claims(UnitsFor(fileSize_, header_.sectorSize) - 1);
        Sectors sectors = header_.tableSectors;
        // The header has room for the first numbers only; the rest stand in a chain of list
        // sectors. Each of these ends with the number of the next: one of 512 bytes holds 127
        // table sectors and a link. A chain that loops fails at its claim.
        for (uint32_t list = header_.firstTableListSector; sectors.size() < header_.tableSectorCount;) {
            const Sectors listed = ToNumbers(ReadSectors({table_.claims.Take(list)}));
            sectors.insert(sectors.end(), listed.begin(), listed.end() - 1);
            list = listed.back();
        }
        // Only ever shortens, since the loop ran until there were enough. It drops the unused
        // places of the header or of the last list sector.
        sectors.resize(header_.tableSectorCount);
        // Done before the sectors are read, so that numbers beyond the file or listed twice are
        // refused first.
        for (const uint32_t sector : sectors) table_.claims.Take(sector);
        table_.next = ToNumbers(ReadSectors(sectors));
    }

    void LocateMiniStream(const Entry& root) {
        // The root's own chain and size describe the mini stream, which lies in ordinary sectors
        // and is cut into mini sectors.
        miniStream_ = table_.TakeStream(root.firstSector, root.size, header_.sectorSize);
        // This limit also keeps OffsetOfMini within miniStream_, since no mini sector past the
        // root's size can be claimed.
        miniTable_.claims = Claims(UnitsFor(root.size, kMiniSectorSize));
        const Sectors sectors = table_.TakeChain(header_.firstMiniTableSector, header_.miniTableSectorCount);
        miniTable_.next = ToNumbers(ReadSectors(sectors));
    }

    uint64_t OffsetOfMini(uint32_t miniSector) const {
        const uint64_t position = uint64_t{miniSector} * kMiniSectorSize;
        // With sectors of 512 bytes and mini sectors of 64, mini sector 10 is at position 640: 128
        // bytes into the second sector of the mini stream.
        return OffsetOf(miniStream_[position / header_.sectorSize]) + position % header_.sectorSize;
    }

    Entry TakeEntry(uint32_t number) {
        ByteReader fields(directory_);
        fields.SeekTo(size_t{entries_.Take(number)} * kEntrySize);
        ByteReader name(fields.Take(kNameFieldSize));
        const uint16_t nameSize = fields.Read<uint16_t>();  // In bytes, with the terminator.
        // Keeps the loop below within the name field. It reads a character only if another would
        // still fit after it, which leaves out the terminator: a size of 6 gives two characters,
        // and a size of 0 or 2 gives an empty name.
        RequireSound(nameSize <= kNameFieldSize);

        Entry entry;
        while (name.Position() + 2 * sizeof(char16_t) <= nameSize) entry.name += name.Read<char16_t>();
        entry.type = fields.Read<EntryType>();
        fields.Skip(sizeof(Colour));
        entry.left = fields.Read<uint32_t>();
        entry.right = fields.Read<uint32_t>();
        entry.child = fields.Read<uint32_t>();
        entry.attributes = fields.Take(kAttributesSize);
        entry.firstSector = fields.Read<uint32_t>();
        entry.size = fields.Read<uint32_t>();
        // Old writers of version 3 leave rubbish in the upper half of the size.
        const bool isHuge = fields.Read<uint32_t>() != 0 && header_.sectorSize != 1 << kVersion3SectorShift;
        // Only streams are held to this limit. The size of a storage is not used, and that of the
        // root has to match its chain in TakeStream.
        RequireSound(entry.type != EntryType::Stream || (!isHuge && entry.size <= kMaxStreamSize));
        return entry;
    }

    Content LocateContent(const Entry& stream) {
        const bool isMini = stream.size < kMiniStreamCutoff;
        const uint32_t unit = isMini ? kMiniSectorSize : header_.sectorSize;
        Content content;
        for (const uint32_t sector : (isMini ? miniTable_ : table_).TakeStream(stream.firstSector, stream.size, unit)) {
            const uint64_t offset = isMini ? OffsetOfMini(sector) : OffsetOf(sector);
            // The last piece takes what is left: 100 bytes in mini sectors of 64 become pieces of
            // 64 and 36.
            const uint32_t length = std::min(unit, stream.size - content.Size());
            // Checks the bytes in use, not the whole sector, so the file may end within the last
            // sector of a stream.
            RequireSound(offset + length <= fileSize_);
            content.AppendStored(offset, length);
        }
        return content;
    }

    NodePtr ReadElement(const Entry& entry, int depth) {
        // ReadElement and ReadElements call each other once per level of nesting, so this limit
        // bounds the call stack as well as the tree.
        RequireSound(depth <= kMaxDepth);
        auto node = std::make_shared<Node>(entry.type != EntryType::Stream);
        std::ranges::copy(entry.attributes, node->attributes.begin());
        if (node->isStorage) {
            ReadElements(*node, entry.child, depth + 1);
        } else {
            node->content = LocateContent(entry);
        }
        return node;
    }

    /// Some writers chain all siblings on one side, so they are not visited by recursion.
    void ReadElements(Node& storage, uint32_t top, int depth) {
        for (std::vector<uint32_t> pending = {top}; !pending.empty();) {
            const uint32_t number = pending.back();
            pending.pop_back();
            if (number == kNoEntry) continue;
            const Entry entry = TakeEntry(number);
            RequireSound(entry.type == EntryType::Storage || entry.type == EntryType::Stream);
            // A second element of the same name in one storage makes the file Corrupt instead of
            // replacing the first.
            RequireSound(!storage.Find(entry.name));
            storage.Put(entry.name, ReadElement(entry, depth));
            // The links serve only to reach every sibling. Their order is not checked, as Put
            // files each element by name.
            pending.insert(pending.end(), {entry.left, entry.right});
        }
    }

    const Descriptor& file_;
    const uint64_t fileSize_;
    const Header header_;
    AllocationTable table_;
    AllocationTable miniTable_;
    Sectors miniStream_;
    std::vector<uint8_t> directory_;
    Claims entries_;
};

}  // namespace

bool HasSignature(const Descriptor& file) {
    std::array<uint8_t, kSignature.size()> start{};
    // The array starts as zeros, so bytes that a short file does not fill are compared as zeros.
    // An empty file or a failed read gives false and no exception. The read leaves the
    // descriptor's position alone.
    return TEMP_FAILURE_RETRY(pread(file.Number(), start.data(), start.size(), 0)) > 0 && start == kSignature;
}

NodePtr ReadTree(const Descriptor& file) {
    // A file without the signature is reported as AlreadyExists, which sets it apart from a
    // damaged compound file.
    Require(HasSignature(file), Status::AlreadyExists);
    struct stat status;
    if (fstat(file.Number(), &status) != 0) ThrowSystemFailure(Status::ReadFault);
    return TreeReader(file, status.st_size).Read();
}

}  // namespace tav::compound

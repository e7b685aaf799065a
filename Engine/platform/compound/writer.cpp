/*
 * Lays out a tree of nodes as a compound file and writes it front to back in one pass. TreeWriter
 * lists the entries, then assigns sectors, and only then writes, because the header comes first
 * and must already name the places of what follows. Nothing is patched afterwards, so the order of
 * allocation and the order of writing must agree. Output buffers the bytes, and its position tells
 * where a stream has landed, which the caller gets back.
 */
#include "platform/compound/writer.h"

#include <algorithm>
#include <bit>

#include "platform/byte_order.h"
#include "platform/compound/failure.h"

namespace tav::compound {
namespace {

constexpr uint32_t kSectorSize = 1 << kVersion3SectorShift;
constexpr uint32_t kNumbersPerSector = kSectorSize / sizeof(uint32_t);
/// The last number of a list sector leads to the next one.
constexpr uint32_t kListedPerSector = kNumbersPerSector - 1;
constexpr size_t kBlockSize = 256 * 1024;
constexpr std::u16string_view kRootName = u"Root Entry";

/// Buffered output from the start of a file.
class Output {
public:
    explicit Output(const Descriptor& file) : file_(file) {}

    // Counts buffered bytes too, so it is the file offset of the next byte only if the descriptor
    // stood at offset 0 at the start.
    uint64_t Position() const { return written_ + buffer_.size(); }

    /// Adds zeros, which the caller may fill in.
    std::span<uint8_t> Extend(size_t count) {
        // Flushing comes before growing, so the returned span stays valid until the next Extend or
        // Flush.
        if (buffer_.size() >= kBlockSize) Flush();
        buffer_.resize(buffer_.size() + count);
        return std::span(buffer_).last(count);
    }

    void Write(const ByteWriter& record) { std::ranges::copy(record.Bytes(), Extend(record.Size()).begin()); }
    void WriteNumber(uint32_t number) { StoreLittle<uint32_t>(Extend(sizeof number).data(), number); }
    // The outer remainder makes an aligned position add nothing: for a unit of 64, position 100
    // gets 28 zeros and position 128 none.
    void PadTo(uint32_t unit) { Extend((unit - Position() % unit) % unit); }

    // There is no flush on destruction, so whoever uses an Output must call this last. A write may
    // take only part of the bytes, hence the loop.
    void Flush() {
        for (std::span<const uint8_t> rest = buffer_; !rest.empty();) {
            const ssize_t count = TEMP_FAILURE_RETRY(write(file_.Number(), rest.data(), rest.size()));
            if (count < 0) ThrowSystemFailure(Status::WriteFault);
            Require(count > 0, Status::WriteFault);
            rest = rest.subspan(count);
        }
        written_ += buffer_.size();
        buffer_.clear();
    }

private:
    const Descriptor& file_;
    std::vector<uint8_t> buffer_;
    uint64_t written_ = 0;
};

/// Sectors that follow each other.
struct Run {
    // An empty run keeps this value, which is also what the file stores as the start of an empty
    // chain.
    uint32_t first = kEndOfChain;
    uint32_t count = 0;
};

using AllocationTable = std::vector<uint32_t>;

// A sector's number is its index in the table, so appending entries is what allocates sectors.
Run Reserve(AllocationTable& table, uint32_t count, uint32_t mark) {
    if (count == 0) return {};
    const Run run = {static_cast<uint32_t>(table.size()), count};
    table.insert(table.end(), count, mark);
    return run;
}

// All entries start as the end of the chain, and all but the last are then pointed to their
// successor. Three sectors added to a table of 5 give 5 -> 6, 6 -> 7, 7 -> end.
Run AllocateChain(AllocationTable& table, uint64_t size, uint32_t sectorSize) {
    const Run run = Reserve(table, UnitsFor(size, sectorSize), kEndOfChain);
    for (uint32_t i = 1; i < run.count; ++i) table[run.first + i - 1] = run.first + i;
    return run;
}

struct Entry {
    // An empty stream counts as a mini stream. It gets no sector, and its chain starts with
    // kEndOfChain.
    bool IsMiniStream() const { return type == EntryType::Stream && size < kMiniStreamCutoff; }
    bool IsLargeStream() const { return type == EntryType::Stream && size >= kMiniStreamCutoff; }

    Node* node = nullptr;
    // A view of the key in the parent's elements, so the tree must not change while the writer
    // works.
    std::u16string_view name = {};
    EntryType type = EntryType::Unused;
    Colour colour = Colour::Red;
    uint32_t left = kNoEntry;
    uint32_t right = kNoEntry;
    uint32_t child = kNoEntry;
    uint32_t firstSector = 0;
    uint32_t size = 0;
};

/// The order in the file: large streams, mini stream, its table, directory, allocation table, list of that table.
class TreeWriter {
public:
    TreeWriter(const Descriptor& source, const Descriptor& target) : source_(source), output_(target) {}

    std::vector<StoredStream> Write(Node& root) {
        ListEntries(root);
        AllocateSectors();
        WriteHeader();
        WriteStreams(&Entry::IsLargeStream, kSectorSize);
        WriteStreams(&Entry::IsMiniStream, kMiniSectorSize);
        WriteTable(miniTable_);
        for (const Entry& entry : entries_) WriteEntry(entry);
        while (output_.Position() % kSectorSize != 0) WriteEntry({});
        WriteTable(table_);
        WriteTableList();
        output_.Flush();
        return std::move(stored_);
    }

private:
    // The vector is its own queue: children are appended while the loop runs, so storages are
    // visited breadth first and siblings lie side by side. Entries are reached by index because
    // push_back may move them.
    void ListEntries(Node& root) {
        entries_.push_back({.node = &root, .name = kRootName, .type = EntryType::Root, .colour = Colour::Black});
        for (size_t storage = 0; storage < entries_.size(); ++storage) {
            const uint32_t first = entries_.size();
            for (const auto& [name, element] : entries_[storage].node->elements) {
                const EntryType type = element->isStorage ? EntryType::Storage : EntryType::Stream;
                entries_.push_back(
                    {.node = element.get(), .name = name, .type = type, .size = element->content.Size()});
            }
            const uint32_t count = entries_.size() - first;
            // The number of levels that are completely filled: 2 for 3 to 6 children, 3 for 7.
            entries_[storage].child = LinkSiblings(first, count, std::bit_width(count + 1) - 1);
        }
    }

    /// Makes a balanced tree of sorted entries and returns its top. Only a last level that is not full is red.
    uint32_t LinkSiblings(uint32_t first, uint32_t count, int fullLevels) {
        if (count == 0) return kNoEntry;
        // With 4 entries and 2 full levels the third is the top, the second and fourth are black
        // below it, and the first, on level three, is red. Each path down thus passes equally many
        // black entries.
        const uint32_t top = first + count / 2;
        entries_[top].colour = fullLevels > 0 ? Colour::Black : Colour::Red;
        entries_[top].left = LinkSiblings(first, count / 2, fullLevels - 1);
        entries_[top].right = LinkSiblings(top + 1, count - count / 2 - 1, fullLevels - 1);
        return top;
    }

    // Sector numbers follow from the order of these calls, which must be the order in which Write
    // puts out the parts. Streams are taken in the order of entries_, as WriteStreams does.
    void AllocateSectors() {
        for (Entry& entry : entries_) {
            if (entry.IsLargeStream()) entry.firstSector = AllocateChain(table_, entry.size, kSectorSize).first;
            if (entry.IsMiniStream()) entry.firstSector = AllocateChain(miniTable_, entry.size, kMiniSectorSize).first;
        }
        // Mini sectors all lie in one stream, that of the root entry, so together they must keep
        // to the limit of a stream.
        Require(miniTable_.size() <= kMaxStreamSize / kMiniSectorSize, Status::MediumFull);
        Entry& root = entries_.front();
        root.size = miniTable_.size() * kMiniSectorSize;
        root.firstSector = AllocateChain(table_, root.size, kSectorSize).first;
        miniTableRun_ = AllocateChain(table_, miniTable_.size() * sizeof(uint32_t), kSectorSize);
        directoryRun_ = AllocateChain(table_, entries_.size() * kEntrySize, kSectorSize);
        AllocateTable();
    }

    /// The table must cover its own sectors, and those that list them.
    void AllocateTable() {
        uint32_t tableCount = 0;
        uint32_t listCount = 0;
        // Each added sector also needs an entry, so the count is raised until it suffices. With
        // 127 sectors in use, one table sector covers them and itself; with 128, two are needed.
        while (uint64_t{tableCount} * kNumbersPerSector < table_.size() + tableCount + listCount) {
            ++tableCount;
            listCount = UnitsFor(tableCount - std::min(tableCount, kTableSectorsInHeader), kListedPerSector);
        }
        tableRun_ = Reserve(table_, tableCount, kTableSector);
        listRun_ = Reserve(table_, listCount, kTableListSector);
    }

    // Past the end of the table it gives kFreeSector, which fills the unused places in the header
    // and in the last list sector.
    uint32_t TableSector(uint32_t index) const {
        return index < tableRun_.count ? tableRun_.first + index : kFreeSector;
    }

    // Fills exactly one sector's length, 512 bytes, so sector 0 begins right behind it. The order
    // of the fields is that of the format.
    void WriteHeader() {
        constexpr size_t kReservedSize = 6;
        constexpr uint32_t kUnusedInVersion3 = 0;
        ByteWriter header;
        header.Append(kSignature);
        header.Pad(kClassIdSize);
        for (const uint16_t field :
             {kMinorVersion, kVersion3, kByteOrderMark, kVersion3SectorShift, kMiniSectorShift}) {
            header.Write<uint16_t>(field);
        }
        header.Pad(kReservedSize);
        for (const uint32_t field :
             {kUnusedInVersion3, tableRun_.count, directoryRun_.first, kUnusedInVersion3, kMiniStreamCutoff,
              miniTableRun_.first, miniTableRun_.count, listRun_.first, listRun_.count}) {
            header.Write<uint32_t>(field);
        }
        for (uint32_t i = 0; i < kTableSectorsInHeader; ++i) header.Write<uint32_t>(TableSector(i));
        output_.Write(header);
    }

    void WriteStreams(bool (Entry::*isWanted)() const, uint32_t sectorSize) {
        for (const Entry& entry : entries_) {
            if (!(entry.*isWanted)()) continue;
            stored_.push_back({entry.node, {}});
            // The position is taken before the content is added, and is aligned because the stream
            // before it was padded.
            stored_.back().content.AppendStored(output_.Position(), entry.size);
            for (uint32_t done = 0; done < entry.size;) {
                // Content is read straight into the output buffer, a block at a time, so a large
                // stream is never held whole in memory.
                const std::span<uint8_t> block = output_.Extend(std::min<size_t>(kBlockSize, entry.size - done));
                done += entry.node->content.Read(source_, done, block);
            }
            output_.PadTo(sectorSize);
        }
        // Mini streams end on a mini sector; what follows them needs a whole one.
        output_.PadTo(kSectorSize);
    }

    // Entries beyond the last sector are marked free. An empty table writes nothing, since the
    // position is already aligned.
    void WriteTable(const AllocationTable& table) {
        for (const uint32_t next : table) output_.WriteNumber(next);
        while (output_.Position() % kSectorSize != 0) output_.WriteNumber(kFreeSector);
    }

    void WriteEntry(const Entry& entry) {
        ByteWriter record;
        for (const char16_t unit : entry.name) record.Write<char16_t>(unit);
        record.Pad(kNameFieldSize - record.Size());
        // The length is in bytes and includes the closing zero: 22 for the 10 units of the root's
        // name. An entry without a node, which fills up the directory's last sector, has 0.
        record.Write<uint16_t>(entry.node ? (entry.name.size() + 1) * sizeof(char16_t) : 0);
        record.Write<EntryType>(entry.type);
        record.Write<Colour>(entry.colour);
        for (const uint32_t link : {entry.left, entry.right, entry.child}) record.Write<uint32_t>(link);
        record.Append(entry.node ? entry.node->attributes : decltype(Node::attributes){});
        record.Write<uint32_t>(entry.firstSector);
        record.Write<uint64_t>(entry.size);
        output_.Write(record);
    }

    // Continues where the header's list stops. If the list has two sectors from 300 on, the first
    // ends with 301 and the second with kEndOfChain.
    void WriteTableList() {
        uint32_t index = kTableSectorsInHeader;
        for (uint32_t done = 1; done <= listRun_.count; ++done) {
            for (uint32_t i = 0; i < kListedPerSector; ++i) output_.WriteNumber(TableSector(index++));
            output_.WriteNumber(done < listRun_.count ? listRun_.first + done : kEndOfChain);
        }
    }

    const Descriptor& source_;
    Output output_;
    std::vector<Entry> entries_;
    AllocationTable table_;
    AllocationTable miniTable_;
    Run miniTableRun_;
    Run directoryRun_;
    Run tableRun_;
    Run listRun_;
    // Moved out at the end of Write, so a TreeWriter serves for one tree only.
    std::vector<StoredStream> stored_;
};

}  // namespace

// Source and target must be different files, as the source is still being read while the target
// grows.
std::vector<StoredStream> WriteTree(Node& root, const Descriptor& source, const Descriptor& target) {
    return TreeWriter(source, target).Write(root);
}

}  // namespace tav::compound

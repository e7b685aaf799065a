// Dictionary containers: loading, building, searching and saving.
#include <tav/diagnostics.h>
#include <tav/dmd.h>

#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "language/wordgraph/graph_layout.h"
#include "platform/file.h"
#include "platform/file_draft.h"
#include "platform/text.h"

using namespace tav;

namespace {

// Both headers consist of bytes and aligned little-endian words, so their records are the stored form.
constexpr size_t kSectionHeaderSize = 64;
static_assert(sizeof(_tagDMD_Header) == 96 && offsetof(_tagDMD_Header, language) == 8);
// Only the first 64 bytes of an entry are stored. `data` begins right behind them, so the pointer
// exists in memory alone.
static_assert(offsetof(_tagMDMD_SectEntry, name) == 32 && offsetof(_tagMDMD_SectEntry, data) == kSectionHeaderSize);

constexpr std::string_view kSignature = "DMD";
constexpr BYTE kVersion = 1;
constexpr BYTE kSectionMarks[] = {10, 20};

struct StreamCloser {
    void operator()(FILE* stream) const { std::fclose(stream); }
};
using Stream = std::unique_ptr<FILE, StreamCloser>;

Stream OpenToRead(const char* path) { return Stream(OpenStreamWithoutWaiting(path, O_RDONLY, "rb")); }

template <size_t Size>
std::string_view FieldText(const char (&field)[Size]) {
    // A field that is filled completely has no closing zero, so the length is bounded by the size
    // of the field.
    return {field, strnlen(field, Size)};
}

// The span points into the entry table and is void once DMD_ReconstructIndex replaces that table.
std::span<_tagMDMD_SectEntry> Entries(const _tagMDMD_Index& index) {
    return {index.entries, static_cast<size_t>(index.entryCount)};
}

// Recognises a stored graph that is the root alone. The length is compared first, so memcmp reads
// no more than the section has.
bool IsEmptyGraph(const _tagMDMD_SectEntry& entry, const BYTE* data) {
    const DAWG_NODE root = RootNode();
    return DMD_IsDawg(entry.type) && entry.length == sizeof root && std::memcmp(data, &root, sizeof root) == 0;
}

/// The data of a section; for an empty graph, a copy that has its guard.
const void* GuardedData(const _tagMDMD_SectEntry& entry, const BYTE* data) {
    static const DAWG_NODE kEmptyGraph[] = {RootNode(), GuardNode()};
    return IsEmptyGraph(entry, data) ? static_cast<const void*>(kEmptyGraph) : data;
}

/// Whether no walk can leave the graph: every list of children starts inside it, and its last node ends a list.
bool IsSoundGraph(const _tagMDMD_SectEntry& entry) {
    // Needs an entry whose `data` is already set by DMD_ReconstructIndex.
    if (entry.length % sizeof(DAWG_NODE) != 0) return false;
    const std::span nodes(static_cast<const DAWG_NODE*>(entry.data), entry.length / sizeof(DAWG_NODE));
    // An empty graph would fail the test below, as its root names node 1 and its length covers
    // node 0 only. It passes because its `data` points to the copy with a guard.
    if (nodes.empty() || IsEmptyGraph(entry, static_cast<const BYTE*>(entry.data))) return true;
    return nodes.back().is_tail() &&
           std::ranges::all_of(nodes, [&](const DAWG_NODE& node) { return node.child_index() < nodes.size(); });
}

/// The number of sections in the data, or -1 when they do not fill it exactly.
int CountSections(const _tagMDMD_Index& index) {
    int count = 0;
    // Positions are 64 bits wide, so a huge stored length cannot wrap round. With 164 bytes of
    // data, a section of length 36 ends at 100 and one of length 0 at 164, which makes two. With
    // 130 bytes, the 30 left over cannot hold a header, and the result is -1.
    for (int64_t position = 0; position < index.dataLength; ++count) {
        _tagMDMD_SectEntry entry;
        if (position + int64_t{kSectionHeaderSize} > index.dataLength) return -1;
        std::memcpy(&entry, index.data + position, kSectionHeaderSize);
        position += int64_t{kSectionHeaderSize} + entry.length;
        if (position > index.dataLength) return -1;
    }
    return count;
}

tagTAVERR ReadHeader(FILE* stream, _tagDMD_Header& header) {
    // A language code that fills its field is read as it stands, and names no language.
    const bool isHeader =
        std::fread(&header, sizeof header, 1, stream) == 1 && FieldText(header.signature) == kSignature;
    return isHeader ? TAV_OK : DMD_ERR_MALFORMED;
}

tagTAVERR ReadSectionData(FILE* stream, _tagMDMD_Index& index) {
    constexpr long kStart = sizeof(_tagDMD_Header);
    if (std::fseek(stream, 0, SEEK_END) != 0) return DMD_ERR_MALFORMED;
    const long length = std::ftell(stream) - kStart;
    // dataLength has 32 bits, so a longer file is refused before anything is allocated.
    if (length < 0 || length > INT32_MAX || std::fseek(stream, kStart, SEEK_SET) != 0) return DMD_ERR_MALFORMED;
    // A file with a header and nothing else is a valid container without sections; `data` stays
    // null.
    if (length == 0) return TAV_OK;
    index.data = static_cast<BYTE*>(TavDiagAlloc(TAV_MEM_DEFAULT, length));
    if (!index.data) return TAV_ERR_MEMORY;
    // From here the index owns the block even if reading fails; DMD_LoadMDMD releases it then.
    index.dataLength = static_cast<int32_t>(length);
    return std::fread(index.data, length, 1, stream) == 1 ? TAV_OK : DMD_ERR_MALFORMED;
}

// The steps depend on each other: the index is built from the section data, and the graphs are
// checked through the entries of that index.
tagTAVERR ReadContainer(FILE* stream, _tagMDMD_Index& index) {
    if (const tagTAVERR error = ReadHeader(stream, index.header)) return error;
    if (const tagTAVERR error = ReadSectionData(stream, index)) return error;
    if (const tagTAVERR error = DMD_ReconstructIndex(&index)) return error;
    const auto isSound = [](const _tagMDMD_SectEntry& entry) { return !DMD_IsDawg(entry.type) || IsSoundGraph(entry); };
    return std::ranges::all_of(Entries(index), isSound) ? TAV_OK : DMD_ERR_MALFORMED;
}

void ReleaseEntries(_tagMDMD_Index& index) {
    TavDiagFree(index.entries);
    index.entries = nullptr;
    index.entryCount = 0;
}

}  // namespace

// Overwrites the pointers without freeing them, so an index that holds a container must go through
// DMD_ReleaseMDMD first. The same goes for DMD_LoadMDMD, which starts with this call.
void DMD_InitMDMD(_tagMDMD_Index* index) {
    if (!index) return;
    std::memset(index, 0, sizeof *index);
    kSignature.copy(index->header.signature, kSignature.size());
    index->header.version = kVersion;
}

// Frees the entries and the section data but keeps the header.
void DMD_ReleaseMDMD(_tagMDMD_Index* index) {
    if (!index) return;
    ReleaseEntries(*index);
    TavDiagFree(index->data);
    index->data = nullptr;
    index->dataLength = 0;
}

// With DMD_ERR_MALFORMED, the header may still have been overwritten by what was read.
tagTAVERR DMD_LoadHeader(const char* path, _tagDMD_Header* header) {
    if (!header) return TAV_ERR_POINTER;
    const Stream stream = OpenToRead(path);
    return stream ? ReadHeader(stream.get(), *header) : TAV_ERR_FILE_OPEN;
}

tagTAVERR DMD_LoadMDMD(const char* path, _tagMDMD_Index* index) {
    if (!index) return TAV_ERR_POINTER;
    DMD_InitMDMD(index);
    const Stream stream = OpenToRead(path);
    const tagTAVERR result = stream ? ReadContainer(stream.get(), *index) : TAV_ERR_FILE_OPEN;
    // After a failure the index holds no memory, though its header may keep what was read.
    if (result != TAV_OK) DMD_ReleaseMDMD(index);
    return result;
}

tagTAVERR DMD_SaveMDMD(const _tagMDMD_Index* index, const char* path) {
    if (!index) return TAV_ERR_POINTER;
    if (!path) return TAV_ERR_FILE_OPEN;
    DraftFile file(path);
    if (const tagTAVERR result = file.Open()) return result == TAV_ERR_DISK_FULL ? result : TAV_ERR_FILE_OPEN;
    file.Write(&index->header, sizeof index->header);
    // The stored form is the header and the raw section area. Entries and guards are left out,
    // since loading derives them again.
    file.Write(index->data, index->dataLength);
    const tagTAVERR result = file.Finish();
    return result == TAV_OK || result == TAV_ERR_DISK_FULL ? result : TAV_ERR_FILE_WRITE;
}

tagTAVERR DMD_ReconstructIndex(_tagMDMD_Index* index) {
    if (!index) return TAV_ERR_POINTER;
    // The old entries go first, so pointers obtained from DMD_FindSectionInMDMD end here, and
    // after an error the index has no entries.
    ReleaseEntries(*index);
    const int count = CountSections(*index);
    if (count <= 0) return count == 0 ? TAV_OK : DMD_ERR_MALFORMED;
    index->entries = static_cast<_tagMDMD_SectEntry*>(TavDiagAlloc(TAV_MEM_DEFAULT, count * sizeof *index->entries));
    if (!index->entries) return TAV_ERR_MEMORY;
    index->entryCount = count;

    const BYTE* section = index->data;
    for (_tagMDMD_SectEntry& entry : Entries(*index)) {
        std::memcpy(&entry, section, kSectionHeaderSize);
        // `data` points into the section area, or for an empty graph to a shared constant. In
        // neither case is it freed through the entry.
        entry.data = GuardedData(entry, section + kSectionHeaderSize);
        section += kSectionHeaderSize + entry.length;
    }
    return TAV_OK;
}

// Appends a section and rebuilds the index. If only the rebuilding fails, the section has already
// been added, but the index has no entries until DMD_ReconstructIndex succeeds.
tagTAVERR DMD_AddSectionToMDMD(_tagMDMD_Index* index, DMDSECT_TYPE type, DWORD length, DWORD value, const char* name,
                               const void* data) {
    if (!index || (!data && length != 0)) return TAV_ERR_POINTER;
    const size_t newLength = index->dataLength + kSectionHeaderSize + length;
    // A new block, not a grown one: `data` may be a section of this very index.
    auto* area = static_cast<BYTE*>(newLength <= INT32_MAX ? TavDiagAlloc(TAV_MEM_DEFAULT, newLength) : nullptr);
    // A container that would exceed INT32_MAX bytes is reported like exhausted memory, with the
    // index unchanged.
    if (!area) return TAV_ERR_MEMORY;

    _tagMDMD_SectEntry entry{type, length, value, {kSectionMarks[0], kSectionMarks[1]}, {}, {}, nullptr};
    // A longer name is cut to the field. A shorter one is followed by the zeros of the
    // initialiser, and one that fills the field has no closing zero.
    TextOrEmpty(name).copy(entry.name, sizeof entry.name);
    BYTE* end = std::copy_n(index->data, index->dataLength, area);
    end = std::copy_n(reinterpret_cast<const BYTE*>(&entry), kSectionHeaderSize, end);
    std::copy_n(static_cast<const BYTE*>(data), length, end);

    // Freed only after both copies, as `data` may lie in the old block. Section pointers into that
    // block are void from here on.
    TavDiagFree(index->data);
    index->data = area;
    index->dataLength = static_cast<int32_t>(newLength);
    return DMD_ReconstructIndex(index);
}

// TAV_OK does not mean that a section was found; `*entry` is null if there is none. Of several
// matches, the first in stored order is taken.
tagTAVERR DMD_FindSectionInMDMD(const _tagMDMD_Index* index, DMDSECT_TYPE type, const char* name,
                                const _tagMDMD_SectEntry** entry) {
    if (!entry) return TAV_ERR_ARGUMENT;
    *entry = nullptr;
    if (!index || type == DMDSECT_NONE) return TAV_ERR_ARGUMENT;
    // The name is cut as DMD_AddSectionToMDMD cuts it, so a section can be found by the long name
    // it was added with. A null name matches any section of the type, an empty one only sections
    // without a name.
    const std::string_view storedName = TextOrEmpty(name).substr(0, sizeof(_tagMDMD_SectEntry::name));
    for (const _tagMDMD_SectEntry& candidate : Entries(*index)) {
        if (candidate.type != type || (name && FieldText(candidate.name) != storedName)) continue;
        *entry = &candidate;
        break;
    }
    return TAV_OK;
}

tagTAVERR DMD_GetLanguageFromHeader(const _tagDMD_Header* header, tagLANGUAGES* language) {
    if (!header || !language) return TAV_ERR_POINTER;
    const std::string code(FieldText(header->language));
    if (code.empty()) {
        *language = LANG_ANY;
        return TAV_OK;
    }
    int32_t flags[LANG_COUNT];
    const tagTAVERR error =
        ChrSelectLanguages(nullptr, nullptr, 0, LANG_REGION_ALL, 0, nullptr, 0, code.c_str(), flags);
    if (error != TAV_OK) return error;
    // The position of a flag is the language: if flags[5] is the first that equals 1, the result
    // is the language with value 5.
    const int32_t* first = std::ranges::find(flags, 1);
    if (first == std::end(flags)) return TAV_ERR_GENERAL;
    *language = static_cast<tagLANGUAGES>(first - flags);
    return TAV_OK;
}

// These types get the guard for an empty graph and the check on loading. Sections of other types
// are handed out as plain bytes.
BOOL DMD_IsDawg(DMDSECT_TYPE type) {
    return (type >= DMDSECT_MAIN_WORDS && type <= DMDSECT_ADDITIONAL_WORDS) ||
           (type >= DMDSECT_FIRST_OWN_GRAPH && type <= DMDSECT_LAST_OWN_GRAPH);
}

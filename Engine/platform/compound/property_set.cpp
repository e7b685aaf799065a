/*
 * Takes the stream of a property set apart, builds it again, and derives the name under which a
 * storage keeps it. Parse reads the header, cuts the first section into one byte string per id and
 * checks those strings before it hands them out; Serialise lays the same map out afresh. The
 * Stored functions build single values, and TypeOf, IntegerOf and TextOf take them apart. A value
 * does not say whether its text is UTF-16, so the caller passes that along from the section's code
 * page. Input that is not sound throws Corrupt.
 */
#include "platform/compound/property_set.h"

#include <algorithm>
#include <ranges>
#include <set>

#include "platform/byte_order.h"
#include "platform/compound/failure.h"
#include "platform/compound/format.h"
#include "platform/compound/node.h"

namespace tav::compound {
namespace {

// Parse takes versions 0 and 1, and Serialise writes back whichever the section holds.
constexpr uint16_t kHighestVersion = 1;
/// A set, and the one section that may follow it: the document summary keeps a client's own properties there.
constexpr uint32_t kMostSections = 2;
/// Byte order, version, system id, class id and the number of sections.
constexpr uint32_t kStreamHeaderSize = 2 + 2 + 4 + 16 + 4;
/// The id of the first section and its offset.
constexpr uint32_t kSectionListEntrySize = 16 + 4;
/// The size of a section and the number of its values.
constexpr uint32_t kSectionHeadSize = 4 + 4;
/// The id of a value and its offset in the section.
constexpr uint32_t kValueListEntrySize = 4 + 4;
constexpr uint32_t kTypeSize = 4;
constexpr uint32_t kAlignment = 4;

/// The first 32 letters and digits, one for each five bits of the id.
constexpr std::string_view kNameCharacters = "abcdefghijklmnopqrstuvwxyz012345";
constexpr uint32_t kBitsPerCharacter = 5;

constexpr Guid kSummaryInformation = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                                      0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};
constexpr Guid kDocumentSummaryInformation = {0x02, 0xD5, 0xCD, 0xD5, 0x9C, 0x2E, 0x1B, 0x10,
                                              0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE};

void RequireSound(bool condition) { Require(condition, Status::Corrupt); }

Guid ReadGuid(ByteReader& in) {
    Guid id{};
    const std::span<const uint8_t> bytes = in.Take(id.size());
    RequireSound(in.Ok());
    std::ranges::copy(bytes, id.begin());
    return id;
}

// The outer remainder turns the 4 that an aligned size would give into 0: a size of 14 gets 2
// bytes, a size of 16 gets none.
void PadToAlignment(ByteWriter& out) { out.Pad((kAlignment - out.Size() % kAlignment) % kAlignment); }

ByteWriter TypedValue(StoredType type) {
    ByteWriter out;
    out.Write<uint16_t>(type);
    out.Write<uint16_t>(0);
    return out;
}

StoredValue Finished(ByteWriter& out) {
    PadToAlignment(out);
    return out.Bytes();
}

/// A value of a type that this reader takes apart holds all the data that its type and its size field ask for.
bool HoldsItsData(const StoredValue& value) {
    ByteReader in(value);
    in.Skip(kTypeSize);
    switch (TypeOf(value)) {
        case kStoredShort:
            in.Skip(sizeof(int16_t));
            break;
        case kStoredInteger:
            in.Skip(sizeof(int32_t));
            break;
        case kStoredText:
            // The inner read consumes the size field first, so the skip starts at the first byte
            // of the text.
            in.Skip(in.Read<uint32_t>());
            break;
        // Other types pass with whatever bytes they have, and Serialise writes them back
        // unchanged.
        default:
            break;
    }
    return in.Ok();
}

/// The size of a text is counted in bytes, which in UTF-16 come in pairs.
bool HoldsWholeUnits(const StoredValue& value) {
    // Loads the size field at byte 4 without a bounds check, so a text must have passed
    // HoldsItsData first. Parse keeps to this by calling ReadValues before it.
    return TypeOf(value) != kStoredText || LoadLittle<uint32_t>(value.data() + kTypeSize) % 2 == 0;
}

/// Each value runs from its offset to the next value's, or to the end of the section.
std::map<uint32_t, StoredValue> ReadValues(std::span<const uint8_t> section, uint32_t count) {
    ByteReader in(section);
    in.Skip(kSectionHeadSize);
    std::map<uint32_t, uint32_t> offsets;
    // The end of the section counts as a start too, so the search for the next start below finds
    // one even for the last value.
    std::set<uint32_t> starts = {static_cast<uint32_t>(section.size())};
    // Computed in 64 bits because the count comes from the stream: 0x20000000 entries of 8 bytes
    // would wrap to 0 in 32 bits and slip past the check.
    const uint64_t listEnd = kSectionHeadSize + uint64_t{count} * kValueListEntrySize;
    RequireSound(listEnd <= section.size());
    for (uint32_t index = 0; index < count; ++index) {
        const uint32_t id = in.Read<uint32_t>();
        const uint32_t offset = in.Read<uint32_t>();
        // Offsets count from the start of the section and may not point into the list itself. An
        // id listed twice fails at emplace, but two ids may share one offset.
        RequireSound(offset >= listEnd && offset < section.size() && offsets.emplace(id, offset).second);
        starts.insert(offset);
    }
    std::map<uint32_t, StoredValue> values;
    for (const auto& [id, offset] : offsets) {
        // The list need not be in order of offset. With offsets 32 and 24 in a section of 40
        // bytes, the value at 24 ends at 32 and the one at 32 ends at 40. Ids that share an offset
        // get the same bytes, as upper_bound passes over equal starts.
        const uint32_t end = *starts.upper_bound(offset);
        StoredValue value(section.begin() + offset, section.begin() + end);
        // The dictionary starts with a count instead of a type, so it is exempt here and is
        // checked by DictionaryOf.
        RequireSound(id == kDictionaryId || (value.size() >= kTypeSize && HoldsItsData(value)));
        values.emplace(id, std::move(value));
    }
    return values;
}

}  // namespace

PropertySection PropertySection::Empty(const Guid& formatId) {
    PropertySection section;
    section.formatId = formatId;
    section.values[kCodePageId] = StoredShort(kWesternCodePage);
    return section;
}

PropertySection PropertySection::Parse(std::span<const uint8_t> stream) {
    ByteReader in(stream);
    PropertySection section;
    RequireSound(in.Read<uint16_t>() == kByteOrderMark);
    section.version = in.Read<uint16_t>();
    section.systemId = in.Read<uint32_t>();
    section.classId = ReadGuid(in);
    const uint32_t sections = in.Read<uint32_t>();
    section.formatId = ReadGuid(in);
    const uint32_t offset = in.Read<uint32_t>();
    // The reads above are unchecked until here, so nothing may be computed from their results
    // before this line.
    RequireSound(in.Ok() && section.version <= kHighestVersion && sections >= 1 && sections <= kMostSections);
    section.hasFurtherSections = sections > 1;

    const uint32_t listEnd = kStreamHeaderSize + sections * kSectionListEntrySize;
    // The order matters: once the offset is known to lie within the stream, the subtraction cannot
    // wrap. With two sections the list ends at 28 + 2 * 20 = 68, and the first section may not
    // start before that.
    RequireSound(offset >= listEnd && offset <= stream.size() && stream.size() - offset >= kSectionHeadSize);
    ByteReader head(stream.subspan(offset));
    const uint32_t size = head.Read<uint32_t>();
    const uint32_t count = head.Read<uint32_t>();
    RequireSound(size >= kSectionHeadSize && size <= stream.size() - offset);
    section.values = ReadValues(stream.subspan(offset, size), count);
    const bool isUtf16 = section.CodePage() == kUtf16CodePage;
    if (isUtf16) {
        RequireSound(std::ranges::all_of(section.values, [](const auto& entry) {
            return entry.first == kDictionaryId || HoldsWholeUnits(entry.second);
        }));
    }
    if (const auto names = section.values.find(kDictionaryId); names != section.values.end()) {
        // Called only for its checks, and the names are dropped. A dictionary that is not sound
        // thus fails here and not at a later use.
        DictionaryOf(names->second, isUtf16);
    }
    return section;
}

uint16_t PropertySection::CodePage() const {
    const auto codePage = values.find(kCodePageId);
    // The cast undoes the sign of the stored short: 65001 is stored as -535 and comes back as
    // 65001.
    return codePage == values.end() ? kWesternCodePage : static_cast<uint16_t>(IntegerOf(codePage->second));
}

std::vector<uint8_t> PropertySection::Serialise() const {
    ByteWriter out;
    out.Write<uint16_t>(kByteOrderMark);
    out.Write<uint16_t>(version);
    out.Write<uint32_t>(systemId);
    out.Append(classId);
    out.Write<uint32_t>(1);
    out.Append(formatId);
    out.Write<uint32_t>(kStreamHeaderSize + kSectionListEntrySize);

    ByteWriter section;
    // Holds the place of the section's size, which is patched in once all values are appended.
    section.Write<uint32_t>(0);
    section.Write<uint32_t>(values.size());
    // Two shorts of 8 bytes each get the offsets 8 + 2 * 8 = 24 and 32, and the section ends at
    // 40.
    uint32_t offset = kSectionHeadSize + values.size() * kValueListEntrySize;
    for (const auto& [id, value] : values) {
        section.Write<uint32_t>(id);
        section.Write<uint32_t>(offset);
        // Has to advance by as much as the value and its padding take below, or the later offsets
        // would point beside their values. A value taken over by Parse may have a size that is not
        // a multiple of four.
        offset += UnitsFor(value.size(), kAlignment) * kAlignment;
    }
    for (const StoredValue& value : values | std::views::values) {
        section.Append(value);
        PadToAlignment(section);
    }
    section.Patch<uint32_t>(0, section.Size());
    out.Append(section.Bytes());
    return out.Bytes();
}

// A dictionary is the number of its names, then for each the property's id, the number of its characters with the
// terminator, and the characters. In UTF-16 each name is padded to four bytes.
Dictionary DictionaryOf(const StoredValue& value, bool isUtf16) {
    const size_t unit = isUtf16 ? 2 : 1;
    ByteReader in(value);
    const uint32_t count = in.Read<uint32_t>();
    Dictionary names;
    // The count is not trusted: the first name that the bytes do not cover ends the loop, however
    // large the count is.
    for (uint32_t index = 0; index < count && in.Ok(); ++index) {
        const uint32_t id = in.Read<uint32_t>();
        const std::span<const uint8_t> characters = in.Take(size_t{in.Read<uint32_t>()} * unit);
        // The padding is counted from the start of the dictionary. If the first name is "ab", its
        // 6 bytes with the terminator run from 12 to 18, and 2 more are skipped.
        if (isUtf16) in.Skip((kAlignment - in.Position() % kAlignment) % kAlignment);
        RequireSound(in.Ok() && !characters.empty());
        // The last unit is dropped as the terminator without a look at its value. The check above
        // makes sure that there is one to drop.
        const std::span<const uint8_t> name = characters.first(characters.size() - unit);
        RequireSound(names.emplace(id, std::string(name.begin(), name.end())).second);
    }
    RequireSound(in.Ok());
    return names;
}

StoredValue StoredDictionary(const Dictionary& names, bool isUtf16) {
    const size_t terminator = isUtf16 ? 2 : 1;
    ByteWriter out;
    out.Write<uint32_t>(names.size());
    for (const auto& [id, name] : names) {
        out.Write<uint32_t>(id);
        // The length counts characters with the terminator, while the name's size is in bytes:
        // "ab" in UTF-16 gives (4 + 2) / 2 = 3.
        out.Write<uint32_t>((name.size() + terminator) / terminator);
        out.Append(name.data(), name.size());
        out.Pad(terminator);
        if (isUtf16) PadToAlignment(out);
    }
    return Finished(out);
}

StoredValue StoredShort(int16_t value) {
    ByteWriter out = TypedValue(kStoredShort);
    out.Write<int16_t>(value);
    return Finished(out);
}

StoredValue StoredInteger(int32_t value) {
    ByteWriter out = TypedValue(kStoredInteger);
    out.Write<int32_t>(value);
    return Finished(out);
}

StoredValue StoredText(std::string_view text, bool isUtf16) {
    const size_t terminator = isUtf16 ? 2 : 1;
    ByteWriter out = TypedValue(kStoredText);
    // Unlike the length in a dictionary, this size is in bytes for UTF-16 too: "ab" gives 4 + 2 =
    // 6. The padding added by Finished is not counted.
    out.Write<uint32_t>(text.size() + terminator);
    out.Append(text.data(), text.size());
    out.Pad(terminator);
    return Finished(out);
}

uint16_t TypeOf(const StoredValue& value) { return value.size() < kTypeSize ? 0 : LoadLittle<uint16_t>(value.data()); }

int32_t IntegerOf(const StoredValue& value) {
    ByteReader in(value);
    in.Skip(kTypeSize);
    // Any type but a short is read as 32 bits, so the caller has to know that the value is a
    // number.
    return TypeOf(value) == kStoredShort ? in.Read<int16_t>() : in.Read<int32_t>();
}

std::string TextOf(const StoredValue& value, bool isUtf16) {
    ByteReader in(value);
    in.Skip(kTypeSize);
    const uint32_t size = in.Read<uint32_t>();
    // A size beyond the end of the value is cut to the bytes that are there instead of failing.
    const std::span<const uint8_t> bytes = in.Take(std::min<size_t>(size, in.Remaining()));
    std::string text(bytes.begin(), bytes.end());
    const size_t unit = isUtf16 ? 2 : 1;
    for (size_t at = 0; at + unit <= text.size(); at += unit) {
        // Zeros are looked for in whole units only. In the UTF-16 bytes 41 00 00 01 the two zeros
        // belong to different characters and do not end the text.
        if (std::all_of(text.begin() + at, text.begin() + at + unit, [](char byte) { return byte == 0; })) {
            return text.substr(0, at);
        }
    }
    // Without a terminator the text runs to its end, less an odd last byte in UTF-16.
    return text.substr(0, text.size() / unit * unit);
}

std::u16string PropertySetStreamName(const Guid& formatId) {
    std::u16string name = u"\5";
    if (formatId == kSummaryInformation) return name + u"SummaryInformation";
    if (formatId == kDocumentSummaryInformation) return name + u"DocumentSummaryInformation";
    // The bits of the id from the lowest of its first byte on, five to a character; the last has three.
    const uint32_t bits = formatId.size() * 8;
    // The 128 bits give 26 characters.
    for (uint32_t first = 0; first < bits; first += kBitsPerCharacter) {
        uint32_t value = 0;
        for (uint32_t bit = first; bit < std::min(first + kBitsPerCharacter, bits); ++bit) {
            // Bit `first` becomes the lowest bit of the character. If the id starts with the bytes
            // 0x41 0x00, the first five bits give 1, a "b", and the next five, which reach into
            // the second byte, give 2, a "c".
            value |= ((formatId[bit / 8] >> (bit % 8)) & 1u) << (bit - first);
        }
        name += static_cast<char16_t>(kNameCharacters[value]);
    }
    return name;
}

bool IsPropertySetStreamName(const std::u16string& name, const Guid& formatId) {
    const std::u16string expected = PropertySetStreamName(formatId);
    const NameOrder before;
    // Names count as equal when neither sorts before the other in NameOrder, which is not the same
    // test as ==.
    return !before(name, expected) && !before(expected, name);
}

}  // namespace tav::compound

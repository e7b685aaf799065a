// The stream of a property set: a header that lists the stream's sections, then the sections, each a table of numbered
// values that carry their type. A set is the first section; further ones are kept by a writer that understands them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tav::compound {

using Guid = std::array<uint8_t, 16>;

/// The stored form of one value: its 16-bit type, two bytes of padding and the data, padded to four bytes. That of
/// the dictionary of names has no type.
using StoredValue = std::vector<uint8_t>;

enum StoredType : uint16_t { kStoredShort = 2, kStoredInteger = 3, kStoredText = 30 };
enum ReservedId : uint32_t { kDictionaryId = 0, kCodePageId = 1, kFirstFormatId = 0x80000000 };
/// Code pages are stored as 16-bit integers, but run beyond 32767: that of UTF-8 is 65001.
constexpr uint16_t kWesternCodePage = 1252;
constexpr uint16_t kUtf16CodePage = 1200;

struct PropertySection {
    /// A section with no value but the code page of its texts.
    static PropertySection Empty(const Guid& formatId);
    /// Reads the header and the first section, and throws Failure{Corrupt} if they are not sound.
    static PropertySection Parse(std::span<const uint8_t> stream);
    /// A stream that holds this section alone.
    std::vector<uint8_t> Serialise() const;
    /// The code page of the section's texts; a section that names none is taken to be in the western one.
    uint16_t CodePage() const;

    uint16_t version = 0;
    uint32_t systemId = 0;
    Guid classId{};
    Guid formatId{};
    std::map<uint32_t, StoredValue> values;
    /// The stream has a second section, which would be lost if it were written again.
    bool hasFurtherSections = false;
};

/// The names of properties, in the section's code page as `StoredText` takes its texts, without terminators.
using Dictionary = std::map<uint32_t, std::string>;

/// Throws Failure{Corrupt} if the stored dictionary is not sound.
Dictionary DictionaryOf(const StoredValue& value, bool isUtf16);
StoredValue StoredDictionary(const Dictionary& names, bool isUtf16);

StoredValue StoredShort(int16_t value);
StoredValue StoredInteger(int32_t value);
/// `text` is in the section's code page: bytes, or UTF-16 units in Intel order in code page 1200. The terminator is
/// added.
StoredValue StoredText(std::string_view text, bool isUtf16);

uint16_t TypeOf(const StoredValue& value);
/// The number of a short or an integer.
int32_t IntegerOf(const StoredValue& value);
/// The bytes of a text, up to its terminator.
std::string TextOf(const StoredValue& value, bool isUtf16);

/// "\5" and a name of the id, in letters and digits: two well-known sets have names of their own.
std::u16string PropertySetStreamName(const Guid& formatId);
/// Whether the storage would find the stream `name` under the name of the set `formatId`.
bool IsPropertySetStreamName(const std::u16string& name, const Guid& formatId);

}  // namespace tav::compound

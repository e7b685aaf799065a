/*
 * Tests property sets, which a compound storage keeps in streams of its own, from two sides: sets
 * written through the interfaces are read back, and streams put together byte by byte, as
 * ForeignSummary does, are opened, patched or damaged. A storage hands out an IPropertySetStorage,
 * which creates, opens, lists and deletes sets, and an IPropertyStorage reads and changes one of
 * them. Holders are declared after the storage and after what they came from, so that they are
 * released in the reverse order.
 */
#include <tav/property_sets.hpp>

#include <cstring>
#include <thread>
#include <vector>

#include "file_manager_test.h"
#include "platform/byte_order.h"
#include "whole_elements.h"

/// Found by the test framework beside the type that it prints.
void PrintTo(const PropertyValue& value, std::ostream* out) {
    *out << "type " << value.type << ' ' << value.integer << " \"" << value.text << '"';
}

namespace tav::test {
namespace {

constexpr FMTID kSummary = {0xF29F85E0, 0x4FF9, 0x1068, {0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9}};
constexpr FMTID kOwn = {0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
// kOwn as it stands in a stream: the first three fields with their low byte first, so 0x12345678
// becomes 78 56 34 12, then the last eight bytes in order.
constexpr uint8_t kOwnBytes[16] = {0x78, 0x56, 0x34, 0x12, 0xBC, 0x9A, 0xF0, 0xDE, 1, 2, 3, 4, 5, 6, 7, 8};
const std::string kSummaryStream = "\5SummaryInformation";
constexpr PROPID kTitle = 2;
constexpr PROPID kAuthor = 4;
constexpr PROPID kPages = 14;
constexpr PROPID kSaved = 13;

PropertyValue Text(std::string text) { return {.type = PROPERTY_TEXT, .integer = 0, .text = std::move(text)}; }
PropertyValue Integer(int32_t number) { return {.type = PROPERTY_INTEGER, .integer = number, .text = {}}; }

/// Gives back its reference at the end of the scope.
template <class Interface>
struct Held {
    ~Held() {
        if (object) object->Release();
    }
    Interface* operator->() const { return object; }
    Interface* object = nullptr;
};

// An id without a property comes back as a default PropertyValue, which the tests compare against.
// The result code is dropped here; ResultOfReading is there for it.
std::vector<PropertyValue> Read(IPropertyStorage& set, const std::vector<PROPID>& ids) {
    std::vector<PropertyValue> values(ids.size());
    set.ReadMultiple(ids.size(), ids.data(), values.data());
    return values;
}

PropertySetResult ResultOfReading(IPropertyStorage& set, PROPID id) {
    PropertyValue value;
    return set.ReadMultiple(1, &id, &value);
}

// The count is taken from ids, so values must hold at least as many entries.
PropertySetResult Write(IPropertyStorage& set, const std::vector<PROPID>& ids,
                        const std::vector<PropertyValue>& values) {
    return set.WriteMultiple(ids.size(), ids.data(), values.data());
}

/// A summary set as another writer lays it out: the code page, a title, and the time of the last save, a type
/// that the interface does not read.
std::string ForeignSummary() {
    const uint8_t fmtid[16] = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                               0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};
    ByteWriter out;
    out.Write<uint16_t>(0xFFFE);
    out.Write<uint16_t>(0);
    out.Write<uint32_t>(0x00020006);
    out.Pad(16);
    out.Write<uint32_t>(1);
    out.Append(fmtid, sizeof fmtid);
    out.Write<uint32_t>(48);
    // Offsets count from the start of the section, which is byte 48 of the stream. Its size and
    // count take 8 bytes and the 3 entries 8 each, which puts the first value at 32. The values
    // take 8, 16 and 12 bytes, so the section is 68 bytes long and the stream 116. Later tests
    // patch fixed places in this layout, such as the code page at 84, and must change along with
    // it.
    const uint32_t values = 8 + 3 * 8;
    out.Write<uint32_t>(values + 8 + 16 + 12);
    out.Write<uint32_t>(3);
    for (const auto& [id, offset] : {std::pair{1u, 0u}, {kTitle, 8u}, {kSaved, 24u}}) {
        out.Write<uint32_t>(id);
        out.Write<uint32_t>(values + offset);
    }
    out.Write<uint32_t>(2);  // a 16-bit integer
    out.Write<uint16_t>(1252);
    out.Pad(2);
    out.Write<uint32_t>(30);  // a text, with its terminator and padding
    out.Write<uint32_t>(7);
    // The eighth byte is the literal's own terminator; it serves as padding after the stored
    // length of 7.
    out.Append("Report\0", 8);
    out.Write<uint32_t>(64);  // a file time
    out.Append("\1\2\3\4\5\6\7\x08", 8);
    return {out.Bytes().begin(), out.Bytes().end()};
}

/// The code page of texts in UTF-16, and of those in UTF-8.
constexpr uint32_t kUtf16 = 1200;
constexpr uint32_t kUtf8 = 65001;

class PropertySets : public FileManagerTest {
protected:
    const std::string root_ = folder_.Path("a.cf") + "|";
};

TEST_F(PropertySets, WhatIsWrittenIsReadBackAfterTheFileIsOpenedAgain) {
    const std::string longTitle(300, 't');
    {
        CFMStorageExcp root(root_.c_str(), FM_CREATE | FM_READWRITE);
        Held<IPropertySetStorage> sets{root.GetIPropertySetStorage()};
        ASSERT_NE(sets.object, nullptr);
        Held<IPropertyStorage> summary, own;
        ASSERT_EQ(sets->Create(kSummary, &summary.object), PROPSET_OK);
        ASSERT_EQ(sets->Create(kOwn, &own.object), PROPSET_OK);
        EXPECT_EQ(Write(*summary.object, {kTitle, kAuthor, kPages}, {Text(longTitle), Text("Ann"), Integer(-7)}),
                  PROPSET_OK);
        // Writing an empty value removes the property, so kPages later reads as a default one,
        // while the new author replaces the old.
        EXPECT_EQ(Write(*summary.object, {kAuthor, kPages}, {Text("\xC9va"), {}}), PROPSET_OK);
        EXPECT_EQ(Write(*own.object, {kTitle}, {Integer(5)}), PROPSET_OK);
    }
    EXPECT_TRUE(ReadTree(root_).contains(kSummaryStream));

    CFMStorageExcp root(root_.c_str(), FM_READ);
    Held<IPropertySetStorage> sets{root.GetIPropertySetStorage()};
    ASSERT_NE(sets.object, nullptr);
    Held<IPropertyStorage> summary, own;
    ASSERT_EQ(sets->Open(kSummary, FM_READ, &summary.object), PROPSET_OK);
    ASSERT_EQ(sets->Open(kOwn, FM_READ, &own.object), PROPSET_OK);
    EXPECT_EQ(Read(*summary.object, {kTitle, kAuthor, kPages}),
              (std::vector{Text(longTitle), Text("\xC9va"), PropertyValue{}}));
    EXPECT_EQ(Read(*own.object, {kTitle, kAuthor}), (std::vector{Integer(5), PropertyValue{}}));
    // PROPSET_NONE_FOUND is the answer when none of the ids asked for has a property.
    EXPECT_EQ(ResultOfReading(*own.object, kAuthor), PROPSET_NONE_FOUND);
}

TEST_F(PropertySets, ASetOfAnotherWriterIsReadAndKeepsWhatIsNotUnderstood) {
    PutStream(root_ + kSummaryStream, ForeignSummary(), FM_CREATEPATH);
    {
        CFMStorageExcp root(root_.c_str(), FM_READWRITE);
        Held<IPropertySetStorage> sets{root.GetIPropertySetStorage()};
        Held<IPropertyStorage> summary;
        ASSERT_EQ(sets->Open(kSummary, FM_READWRITE, &summary.object), PROPSET_OK);
        // A type that the interface does not read is handed over with its number but without its
        // contents, so a client can tell it from a missing property.
        EXPECT_EQ(Read(*summary.object, {kTitle, kSaved}),
                  (std::vector{Text("Report"), PropertyValue{.type = 64, .integer = 0, .text = {}}}));
        EXPECT_EQ(Write(*summary.object, {kAuthor}, {Text("Ann")}), PROPSET_OK);
    }
    const std::string stored = GetStream(root_ + kSummaryStream);
    EXPECT_EQ(LoadLittle<uint32_t>(stored.data() + 4), 0x00020006u);
    // The property that could not be read is carried through the rewrite unchanged: type 64 and
    // its 8 bytes. The version field at offset 4 keeps the other writer's value too.
    EXPECT_NE(stored.find(std::string("\x40\0\0\0\1\2\3\4\5\6\7\x08", 12)), std::string::npos);
    // Type 30 is a text, and its length of 4 counts the terminator.
    EXPECT_NE(stored.find(std::string("\x1E\0\0\0\4\0\0\0Ann\0", 12)), std::string::npos);

    CFMStorageExcp root(root_.c_str(), FM_READ);
    Held<IPropertySetStorage> sets{root.GetIPropertySetStorage()};
    Held<IPropertyStorage> summary;
    ASSERT_EQ(sets->Open(kSummary, FM_READ, &summary.object), PROPSET_OK);
    EXPECT_EQ(Read(*summary.object, {kTitle, kAuthor}), (std::vector{Text("Report"), Text("Ann")}));
}

TEST_F(PropertySets, ASetWithASecondSectionIsOnlyRead) {
    // The summary as above, and a second section that holds its code page alone.
    std::string twoSections = ForeignSummary();
    // The second section needs another entry of 16 bytes of id and 4 of offset, inserted at 48,
    // which moves the first section from 48 to 68. The second starts behind it, at the old size of
    // 116 plus 20, so at 136. That sum has to be taken before the insert, while size() still gives
    // 116.
    StoreLittle<uint32_t>(twoSections.data() + 24, 2);
    StoreLittle<uint32_t>(twoSections.data() + 44, 48 + 20);
    ByteWriter second;
    second.Append(kOwnBytes, sizeof kOwnBytes);
    second.Write<uint32_t>(twoSections.size() + 20);
    twoSections.insert(48, std::string(second.Bytes().begin(), second.Bytes().end()));
    ByteWriter section;
    // The fields are the size of 24, one property, its id 1 at offset 16, which is 8 bytes of size
    // and count plus one entry of 8, then type 2 and the value 1252.
    for (const uint32_t field : {24u, 1u, 1u, 16u, 2u, 1252u}) section.Write<uint32_t>(field);
    twoSections += std::string(section.Bytes().begin(), section.Bytes().end());
    PutStream(root_ + kSummaryStream, twoSections, FM_CREATEPATH);
    CFMStorageExcp root(root_.c_str(), FM_READWRITE);
    Held<IPropertySetStorage> sets{root.GetIPropertySetStorage()};
    Held<IPropertyStorage> summary;
    ASSERT_EQ(sets->Open(kSummary, FM_READWRITE, &summary.object), PROPSET_OK);
    EXPECT_EQ(Read(*summary.object, {kTitle}), std::vector{Text("Report")});
    // The set was opened for writing, yet the change is refused and the stream stays the same to
    // the byte.
    EXPECT_EQ(Write(*summary.object, {kAuthor}, {Text("Ann")}), PROPSET_ACCESS_DENIED);
    EXPECT_EQ(GetStream(root_ + kSummaryStream), twoSections);
}

TEST_F(PropertySets, TextsOfAnotherCodePageAreReadAsStoredAndNotWritten) {
    std::string utf8 = ForeignSummary();
    StoreLittle<uint16_t>(utf8.data() + 84, kUtf8);
    PutStream(root_ + kSummaryStream, utf8, FM_CREATEPATH);
    CFMStorageExcp root(root_.c_str(), FM_READWRITE);
    Held<IPropertySetStorage> sets{root.GetIPropertySetStorage()};
    Held<IPropertyStorage> summary;
    ASSERT_EQ(sets->Open(kSummary, FM_READWRITE, &summary.object), PROPSET_OK);
    // The code page is stored in 16 bits, and 65001 must come back positive: read as a signed
    // number it would be -535.
    EXPECT_EQ(Read(*summary.object, {1, kTitle}), (std::vector{Integer(kUtf8), Text("Report")}));
    // This text is refused under the foreign code page and the stream stays as it was, while a
    // number does not depend on the code page and is accepted.
    EXPECT_EQ(Write(*summary.object, {kAuthor}, {Text("\xC9va")}), PROPSET_INVALID_PARAMETER);
    EXPECT_EQ(GetStream(root_ + kSummaryStream), utf8);
    EXPECT_EQ(Write(*summary.object, {kPages}, {Integer(3)}), PROPSET_OK);
}

TEST_F(PropertySets, NamesAreKeptInTheDictionary) {
    CFMStorageExcp root(root_.c_str(), FM_CREATE | FM_READWRITE);
    Held<IPropertySetStorage> sets{root.GetIPropertySetStorage()};
    Held<IPropertyStorage> summary;
    ASSERT_EQ(sets->Create(kSummary, &summary.object), PROPSET_OK);
    const PROPID ids[] = {kTitle, kPages, kAuthor};
    std::string names[3];
    EXPECT_EQ(summary->ReadPropertyNames(3, ids, names), PROPSET_NONE_FOUND);
    // Two names for the first two ids, so kAuthor stays without one. At this point the properties
    // have no values yet; a name does not need one.
    const std::string written[] = {"Heading", "Sheets"};
    ASSERT_EQ(summary->WritePropertyNames(2, ids, written), PROPSET_OK);
    ASSERT_EQ(Write(*summary.object, {kTitle}, {Text("t")}), PROPSET_OK);
    // A name that another property has, in any case, and an empty one are refused.
    for (const std::string& refused : {std::string("sheets"), std::string()}) {
        EXPECT_EQ(summary->WritePropertyNames(1, &kAuthor, &refused), PROPSET_INVALID_PARAMETER);
    }
    const std::string stored = GetStream(root_ + kSummaryStream);
    // The dictionary begins with its count of 2, followed by id 2, a length of 8 that includes the
    // terminator, and the name.
    EXPECT_NE(stored.find(std::string("\2\0\0\0\x2\0\0\0\x8\0\0\0Heading\0", 20)), std::string::npos);
    // One nameless id among three is no failure; its string is left empty.
    EXPECT_EQ(summary->ReadPropertyNames(3, ids, names), PROPSET_OK);
    EXPECT_EQ(std::vector(names, names + 3), (std::vector<std::string>{"Heading", "Sheets", ""}));

    ASSERT_EQ(summary->DeletePropertyNames(2, ids), PROPSET_OK);
    EXPECT_EQ(summary->ReadPropertyNames(3, ids, names), PROPSET_NONE_FOUND);
    EXPECT_EQ(Read(*summary.object, {kTitle}), std::vector{Text("t")});
}

TEST_F(PropertySets, ChangesFromTwoThreadsAreBothKept) {
    constexpr int kRounds = 300;
    CFMStorageExcp root(root_.c_str(), FM_CREATE | FM_READWRITE);
    Held<IPropertySetStorage> sets{root.GetIPropertySetStorage()};
    // Two objects work on one stream, so neither may rely on what it read before the other's last
    // change.
    Held<IPropertyStorage> first, second;
    ASSERT_EQ(sets->Create(kSummary, &first.object), PROPSET_OK);
    ASSERT_EQ(sets->Open(kSummary, FM_READWRITE, &second.object), PROPSET_OK);
    // Each thread counts its own property up; a change made between another's reading and writing would be lost.
    const auto countUp = [](IPropertyStorage* set, PROPID id) {
        for (int round = 1; round <= kRounds; ++round) Write(*set, {id}, {Integer(round)});
    };
    std::thread other(countUp, second.object, kPages);
    countUp(first.object, kTitle);
    other.join();
    EXPECT_EQ(Read(*first.object, {kTitle, kPages}), (std::vector{Integer(kRounds), Integer(kRounds)}));
}

TEST_F(PropertySets, RefusalsChangeNothing) {
    CFMStorageExcp root(root_.c_str(), FM_CREATE | FM_READWRITE);
    Held<IPropertySetStorage> sets{root.GetIPropertySetStorage()};
    Held<IPropertyStorage> summary;
    ASSERT_EQ(sets->Create(kSummary, &summary.object), PROPSET_OK);
    ASSERT_EQ(Write(*summary.object, {kTitle}, {Text("kept")}), PROPSET_OK);
    // Refused are the dictionary's id 0, a change of the code page, the id 0x80000000, a text with
    // a zero byte inside, and a type that can be kept but not written. The text needs its explicit
    // length of 3, because the literal would otherwise end at the zero byte.
    const std::pair<PROPID, PropertyValue> refused[] = {{0, Text("a dictionary")},
                                                        {1, Integer(65001)},
                                                        {0x80000000, Integer(1)},
                                                        {kAuthor, Text(std::string("a\0b", 3))},
                                                        {kAuthor, {.type = 64, .integer = 0, .text = {}}}};
    for (const auto& [id, value] : refused) {
        SCOPED_TRACE(id);
        // The acceptable change to kTitle comes first in the same call. It must not be applied
        // when the second is refused: a call takes effect as a whole or not at all.
        EXPECT_EQ(Write(*summary.object, {kTitle, id}, {Text("changed"), value}), PROPSET_INVALID_PARAMETER);
    }
    const PROPID deleted[] = {kTitle, 1};
    // The code page cannot be deleted, and its refusal keeps kTitle as well.
    EXPECT_EQ(summary->DeleteMultiple(2, deleted), PROPSET_INVALID_PARAMETER);
    EXPECT_EQ(Read(*summary.object, {kTitle, kAuthor, 1}), (std::vector{Text("kept"), PropertyValue{}, Integer(1252)}));

    Held<IPropertyStorage> reader, missing, broken;
    ASSERT_EQ(sets->Open(kSummary, FM_READ, &reader.object), PROPSET_OK);
    EXPECT_EQ(Write(*reader.object, {kAuthor}, {Text("Ann")}), PROPSET_ACCESS_DENIED);
    EXPECT_EQ(sets->Open(kOwn, FM_READ, &missing.object), PROPSET_NOT_FOUND);
    EXPECT_EQ(missing.object, nullptr);
    // Cut at 60 bytes, the stream ends inside the list of values, which runs from 56 to 80. It
    // takes the place of the good one while sets are still open on it.
    PutStream(root_ + kSummaryStream, ForeignSummary().substr(0, 60));
    EXPECT_EQ(sets->Open(kSummary, FM_READ, &broken.object), PROPSET_CORRUPT);
    // The stream that the open set had is gone.
    EXPECT_EQ(ResultOfReading(*summary.object, kTitle), PROPSET_REVERTED);
    // A damaged set cannot be opened but can still be deleted.
    EXPECT_EQ(sets->Delete(kSummary), PROPSET_OK);
    EXPECT_EQ(sets->Open(kSummary, FM_READ, &missing.object), PROPSET_NOT_FOUND);
}

TEST_F(PropertySets, ADamagedSetIsNotOpened) {
    // Overwrites four bytes of a sound stream, or of one already patched. The offsets follow
    // ForeignSummary: the header lies below 48, the section's size is at 48, its count at 52, and
    // the id and offset of each value follow from 56 on.
    const auto patched = [](size_t offset, uint32_t value, std::string stream = ForeignSummary()) {
        StoreLittle<uint32_t>(stream.data() + offset, value);
        return stream;
    };
    const auto inUtf16 = [&](std::string stream) { return patched(84, kUtf16, std::move(stream)); };
    // Offset 66 leaves 2 bytes of the section's 68, too few for a 4-byte type. The section moved
    // to 4 finds the patched 20 as its size, which fits the stream, so the size alone does not
    // give it away. A text length of 9 reaches one byte into the next value. Id 0 turns the code
    // page's value into a dictionary: its type 2 reads as a count of two entries, for which the 8
    // bytes have no room.
    const std::pair<const char*, std::string> damaged[] = {
        {"cut in the header", ForeignSummary().substr(0, 40)},
        {"big-endian", patched(0, 0xFEFF)},
        {"the section beyond the end", patched(44, 0x10000)},
        {"a section larger than the stream", patched(48, 0x10000)},
        {"more values than the section holds", patched(52, 0x10000000)},
        {"a value inside the list of values", patched(60, 8)},
        {"a value beyond the section", patched(60, 200)},
        {"an id given twice", patched(64, 1)},
        {"a value without its type", patched(76, 66)},
        {"three sections", patched(24, 3)},
        {"a section inside the header", patched(44, 4, patched(4, 20))},
        {"a text longer than its value", patched(92, 9)},
        {"a UTF-16 text of an odd length", inUtf16(ForeignSummary())},
        {"the stream of another set", patched(28, 0)},
        {"a dictionary cut short", patched(56, 0)}};
    CFMStorageExcp root(root_.c_str(), FM_CREATE | FM_READWRITE);
    Held<IPropertySetStorage> sets{root.GetIPropertySetStorage()};
    for (const auto& [damage, stream] : damaged) {
        SCOPED_TRACE(damage);
        PutStream(root_ + kSummaryStream, stream);
        Held<IPropertyStorage> set;
        EXPECT_EQ(sets->Open(kSummary, FM_READ, &set.object), PROPSET_CORRUPT);
    }
}

// Compares the memory of both, which relies on FMTID having no padding between its fields.
bool operator==(const FMTID& one, const FMTID& other) { return std::memcmp(&one, &other, sizeof one) == 0; }

TEST_F(PropertySets, EnumerationListsSoundSetsAndTheClientsProperties) {
    PutStream(root_ + kSummaryStream, ForeignSummary(), FM_CREATEPATH);
    // A stream with a set's name that holds no set, and one that holds another set than its name says.
    PutStream(root_ + "\5" + std::string(26, 'a'), "no set");
    PutStream(root_ + "\5" + std::string(26, 'b'), ForeignSummary());
    PutStream(root_ + "plain", ForeignSummary());
    CFMStorageExcp root(root_.c_str(), FM_READWRITE);
    Held<IPropertySetStorage> sets{root.GetIPropertySetStorage()};
    Held<IPropertyStorage> own, summary;
    ASSERT_EQ(sets->Create(kOwn, &own.object), PROPSET_OK);
    ASSERT_EQ(sets->Open(kSummary, FM_READ, &summary.object), PROPSET_OK);

    std::vector<FMTID> ids;
    ASSERT_EQ(sets->Enum(ids), PROPSET_OK);
    // Streams that hold no set, hold another set than their name says, or lack the leading byte 5
    // are passed over without an error. The order of the list is left open, so both are accepted
    // below.
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_TRUE((ids[0] == kSummary && ids[1] == kOwn) || (ids[0] == kOwn && ids[1] == kSummary));

    // The 99 shows that Enum replaces the list instead of adding to it. The code page, id 1, is
    // not listed, so a new set counts as empty.
    std::vector<PROPID> properties = {99};
    EXPECT_EQ(own->Enum(properties), PROPSET_OK);
    EXPECT_TRUE(properties.empty());
    ASSERT_EQ(Write(*own.object, {kPages, kTitle}, {Integer(1), Text("t")}), PROPSET_OK);
    EXPECT_EQ(own->Enum(properties), PROPSET_OK);
    // The ids were written as 14 and 2 and are listed in ascending order.
    EXPECT_EQ(properties, (std::vector{kTitle, kPages}));
    EXPECT_EQ(summary->Enum(properties), PROPSET_OK);
    // A property whose type cannot be read is listed all the same.
    EXPECT_EQ(properties, (std::vector{kTitle, kSaved}));
}

TEST_F(PropertySets, OnlyCompoundStoragesHaveThem) {
    PutStream(root_ + "s|stream", "x", FM_CREATEPATH);
    CFMStorageExcp folder(folder_.Path("").c_str(), FM_READ), unopened;
    EXPECT_EQ(folder.GetIPropertySetStorage(), nullptr);
    EXPECT_EQ(unopened.GetIPropertySetStorage(), nullptr);

    // Those of a storage that reads, or that has no copy of its own for them, can only be read.
    for (const uint32_t mode : {uint32_t{FM_READ}, FM_READWRITE | FM_COPYONWRITE}) {
        CFMStorageExcp storage((root_ + "s|").c_str(), mode);
        Held<IPropertySetStorage> sets{storage.GetIPropertySetStorage()};
        ASSERT_NE(sets.object, nullptr);
        Held<IPropertyStorage> set;
        EXPECT_EQ(sets->Create(kSummary, &set.object), PROPSET_ACCESS_DENIED);
        EXPECT_EQ(sets->Delete(kSummary), PROPSET_ACCESS_DENIED);
    }
    IPropertySetStorage* shared = nullptr;
    // The temporary storage is gone after this statement, yet the interface can still be released:
    // the caller holds a reference of its own and must give it back.
    EXPECT_EQ(CFMStorage(root_.c_str(), FM_READ).GetIPropertySetStorage(shared), FM_OK);
    ASSERT_NE(shared, nullptr);
    shared->Release();
}

TEST_F(PropertySets, ThoseOfATransactedStorageReachTheFileWithItsCommit) {
    PutStream(root_ + "s|stream", "x", FM_CREATEPATH);
    CFMStorageExcp storage((root_ + "s|").c_str(), FM_READWRITE | FM_TRANSACTED);
    {
        Held<IPropertySetStorage> sets{storage.GetIPropertySetStorage()};
        Held<IPropertyStorage> set;
        ASSERT_EQ(sets->Create(kOwn, &set.object), PROPSET_OK);
        ASSERT_EQ(Write(*set.object, {kTitle}, {Text("draft")}), PROPSET_OK);
    }
    // The set and its storage are already released, and still the file holds just the stream put
    // there first. Commit is what adds the set's stream as the second.
    EXPECT_EQ(ReadTree(root_).size(), 1u);
    storage.Commit();
    EXPECT_EQ(ReadTree(root_).size(), 2u);
}

}  // namespace
}  // namespace tav::test

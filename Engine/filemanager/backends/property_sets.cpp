/*
 * Reads and writes property sets, each kept as one stream of a compound storage.
 * PropertySetStorage finds, creates, deletes and lists the streams; PropertySet loads the whole
 * stream for each reading, and for a change loads it, alters the parsed copy and writes it all
 * back. One lock for the process spans these steps. Inside, failures are thrown as
 * compound::Failure, and Try turns them into result codes at the interface. Objects are handed out
 * with one reference, which the receiver must release.
 */
#include "filemanager/backends/property_sets.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <ranges>

#include "filemanager/core/open_mode.h"
#include "platform/ansi.h"
#include "platform/byte_order.h"
#include "platform/compound/node.h"
#include "platform/compound/property_set.h"

namespace tav {
namespace {

using compound::PropertySection;
using compound::Status;
using compound::StoredValue;

// The cast needs PropertySetResult and Status to give the same number to the same outcome.
PropertySetResult ResultOf(Status status) { return static_cast<PropertySetResult>(status); }

/// The result of a call, or the code of its failure.
template <class Call>
PropertySetResult Try(const Call& call) {
    const std::optional<Status> failure = compound::FailureOf(call);
    return failure ? ResultOf(*failure) : PROPSET_OK;
}

// The first three fields are stored low byte first and Data4 as it stands, whatever the machine's
// byte order: a Data1 of 0x01020304 becomes the bytes 04 03 02 01. FmtIdOf is the exact reverse.
compound::Guid GuidOf(const FMTID& id) {
    compound::Guid bytes{};
    StoreLittle<uint32_t>(bytes.data(), id.Data1);
    StoreLittle<uint16_t>(bytes.data() + 4, id.Data2);
    StoreLittle<uint16_t>(bytes.data() + 6, id.Data3);
    std::copy(std::begin(id.Data4), std::end(id.Data4), bytes.begin() + 8);
    return bytes;
}

FMTID FmtIdOf(const compound::Guid& bytes) {
    FMTID id{.Data1 = LoadLittle<uint32_t>(bytes.data()),
             .Data2 = LoadLittle<uint16_t>(bytes.data() + 4),
             .Data3 = LoadLittle<uint16_t>(bytes.data() + 6),
             .Data4 = {}};
    std::copy(bytes.begin() + 8, bytes.end(), std::begin(id.Data4));
    return id;
}

/// A set is read and written whole. Each reading and each change, from reading to writing, runs alone in the process,
/// so that no change is lost between another's reading and writing, and no reading meets a set half written.
std::recursive_mutex& SetAccess() {
    // Recursive because Change holds it while Load and Save take it again; a plain mutex would
    // lock the thread against itself.
    static std::recursive_mutex access;
    return access;
}

std::vector<uint8_t> WholeStream(compound::Stream& stream) {
    std::vector<uint8_t> bytes(stream.Size());
    stream.Seek(0, compound::Stream::Origin::Start);
    bytes.resize(stream.Read(bytes));
    return bytes;
}

/// Frees the object with its last reference.
template <class Interface, class Self>
class Counted : public Interface {
public:
    uint32_t AddRef() override { return ++references_; }
    // The cast to Self makes the derived destructor run whether or not Interface has a virtual
    // one. The count is kept in a local because the member is gone after the delete, and the
    // atomic decrement lets just one thread see 0.
    uint32_t Release() override {
        const uint32_t left = --references_;
        if (left == 0) delete static_cast<Self*>(this);
        return left;
    }

private:
    std::atomic<uint32_t> references_ = 1;
};

// The dictionary, the code page and ids from kFirstFormatId up belong to the format: Change
// refuses them and Enum leaves them out.
bool IsClientId(PROPID id) {
    return id != compound::kDictionaryId && id != compound::kCodePageId && id < compound::kFirstFormatId;
}

bool HasUtf16Texts(const PropertySection& section) { return section.CodePage() == compound::kUtf16CodePage; }

/// The texts of other code pages are handed out as they are stored, but the client's could not be put among them.
bool TakesClientTexts(const PropertySection& section) {
    return section.CodePage() == compound::kWesternCodePage || HasUtf16Texts(section);
}

// Puts the low byte first and adds no terminator: "A" becomes 41 00.
std::string StoredBytesOf(const std::u16string& text) {
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::u16string UnitsOf(const std::string& bytes) {
    std::u16string text;
    // An odd last byte is dropped. The casts to uint8_t matter where char is signed: 0xE9 would
    // otherwise widen to a negative number and fill the high byte too.
    for (size_t at = 0; at + 1 < bytes.size(); at += 2) {
        text += static_cast<char16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
    }
    return text;
}

/// A client's text in the form that the section stores.
std::string StoredForm(const std::string& text, const PropertySection& section) {
    // Text with a zero character, or a section in a code page that takes no client texts, throws
    // InvalidParameter before anything is stored.
    compound::Require(text.find('\0') == std::string::npos && TakesClientTexts(section), Status::InvalidParameter);
    return HasUtf16Texts(section) ? StoredBytesOf(AnsiToWide(text)) : text;
}

/// A stored text in the form that a client reads.
std::string ClientForm(const std::string& stored, const PropertySection& section) {
    return HasUtf16Texts(section) ? WideToAnsi(UnitsOf(stored)) : stored;
}

// A section without a dictionary has no names, which is no error. The names come back in stored
// form and need ClientForm before a client sees them.
compound::Dictionary NamesOf(const PropertySection& section) {
    const auto names = section.values.find(compound::kDictionaryId);
    if (names == section.values.end()) return {};
    return compound::DictionaryOf(names->second, HasUtf16Texts(section));
}

/// Names are compared as the storage compares the names of its elements.
bool IsSameName(const std::string& one, const std::string& other) {
    const compound::NameOrder before;
    const std::u16string first = AnsiToWide(one), second = AnsiToWide(other);
    // NameOrder gives just an order, so two names are the same when neither comes before the
    // other.
    return !before(first, second) && !before(second, first);
}

// An absent id gives an empty value, and so does the dictionary's, even when it is stored. The
// code page can be read here but not written, as IsClientId rejects it. Both stored integer forms
// come out as PROPERTY_INTEGER. A type not handled here gives its stored number with no content,
// which lets a client tell it from an absent property.
PropertyValue ValueOf(const PropertySection& section, PROPID id) {
    const auto stored = section.values.find(id);
    if (id == compound::kDictionaryId || stored == section.values.end()) return {};
    if (id == compound::kCodePageId) return {.type = PROPERTY_INTEGER, .integer = section.CodePage(), .text = {}};
    const uint16_t type = compound::TypeOf(stored->second);
    switch (type) {
        case compound::kStoredShort:
        case compound::kStoredInteger:
            return {.type = PROPERTY_INTEGER, .integer = compound::IntegerOf(stored->second), .text = {}};
        case compound::kStoredText: {
            const std::string bytes = compound::TextOf(stored->second, HasUtf16Texts(section));
            return {.type = PROPERTY_TEXT, .text = ClientForm(bytes, section)};
        }
        default:
            return {.type = type, .integer = 0, .text = {}};
    }
}

StoredValue Stored(const PropertyValue& value, const PropertySection& section) {
    switch (value.type) {
        case PROPERTY_INTEGER:
            return compound::StoredInteger(value.integer);
        case PROPERTY_TEXT:
            return compound::StoredText(StoredForm(value.text, section), HasUtf16Texts(section));
        // PROPERTY_EMPTY would end here too, so WriteMultiple deals with it before calling.
        default:
            throw compound::Failure{Status::InvalidParameter};
    }
}

class PropertySet final : public Counted<IPropertyStorage, PropertySet> {
public:
    PropertySet(compound::Stream stream, const compound::Guid& formatId)
        : stream_(std::move(stream)), formatId_(formatId) {}

    // With two ids, one stored and one not, the result is PROPSET_OK and the second value is
    // empty. PROPSET_NONE_FOUND means that no id gave a value, and a failure takes precedence over
    // it.
    PropertySetResult ReadMultiple(uint32_t count, const PROPID ids[], PropertyValue values[]) override {
        if (count > 0 && (!ids || !values)) return PROPSET_INVALID_PARAMETER;
        bool found = false;
        const PropertySetResult result = Try([&] {
            const PropertySection section = Load();
            for (uint32_t index = 0; index < count; ++index) {
                values[index] = ValueOf(section, ids[index]);
                found = found || values[index].type != PROPERTY_EMPTY;
            }
        });
        return result == PROPSET_OK && !found ? PROPSET_NONE_FOUND : result;
    }

    PropertySetResult WriteMultiple(uint32_t count, const PROPID ids[], const PropertyValue values[]) override {
        if (count > 0 && (!ids || !values)) return PROPSET_INVALID_PARAMETER;
        return Change(count, ids, [&](PropertySection& section, compound::Dictionary&, uint32_t index) {
            if (values[index].type == PROPERTY_EMPTY) {
                section.values.erase(ids[index]);
            } else {
                section.values[ids[index]] = Stored(values[index], section);
            }
        });
    }

    // An id with no value is passed over without an error. Its name, if it has one, stays in the
    // dictionary until DeletePropertyNames removes it.
    PropertySetResult DeleteMultiple(uint32_t count, const PROPID ids[]) override {
        if (count > 0 && !ids) return PROPSET_INVALID_PARAMETER;
        return Change(count, ids, [&](PropertySection& section, compound::Dictionary&, uint32_t index) {
            section.values.erase(ids[index]);
        });
    }

    PropertySetResult ReadPropertyNames(uint32_t count, const PROPID ids[], std::string names[]) override {
        if (count > 0 && (!ids || !names)) return PROPSET_INVALID_PARAMETER;
        bool found = false;
        const PropertySetResult result = Try([&] {
            const PropertySection section = Load();
            const compound::Dictionary stored = NamesOf(section);
            for (uint32_t index = 0; index < count; ++index) {
                const auto name = stored.find(ids[index]);
                names[index] = name == stored.end() ? std::string() : ClientForm(name->second, section);
                found = found || name != stored.end();
            }
        });
        return result == PROPSET_OK && !found ? PROPSET_NONE_FOUND : result;
    }

    PropertySetResult WritePropertyNames(uint32_t count, const PROPID ids[], const std::string names[]) override {
        if (count > 0 && (!ids || !names)) return PROPSET_INVALID_PARAMETER;
        return Change(count, ids, [&](PropertySection& section, compound::Dictionary& stored, uint32_t index) {
            const std::string& name = names[index];
            compound::Require(!name.empty(), Status::InvalidParameter);
            // Names set earlier in the same call are in stored too: if two ids are both given "A",
            // the second fails and neither is written. The test on id lets a property take a new
            // spelling of its own name.
            for (const auto& [id, other] : stored) {
                compound::Require(id == ids[index] || !IsSameName(ClientForm(other, section), name),
                                  Status::InvalidParameter);
            }
            stored[ids[index]] = StoredForm(name, section);
        });
    }

    PropertySetResult DeletePropertyNames(uint32_t count, const PROPID ids[]) override {
        if (count > 0 && !ids) return PROPSET_INVALID_PARAMETER;
        return Change(count, ids, [&](PropertySection&, compound::Dictionary& stored, uint32_t index) {
            stored.erase(ids[index]);
        });
    }

    PropertySetResult Commit() override {
        return Try([&] { stream_.Commit(); });
    }

    PropertySetResult Enum(std::vector<PROPID>& ids) override {
        return Try([&] {
            std::vector<PROPID> found;
            // The map of the temporary section is moved into the view, which keeps it alive for
            // the loop.
            for (const PROPID id : Load().values | std::views::keys) {
                if (IsClientId(id)) found.push_back(id);
            }
            // Assigned last, so a failure leaves the caller's list as it was.
            ids = std::move(found);
        });
    }

    /// Writes an empty set.
    void Clear() { Save(PropertySection::Empty(formatId_)); }

    /// A stream that holds another set than its name says is as damaged as one that is not in the format.
    PropertySection Load() {
        const std::lock_guard alone(SetAccess());
        PropertySection section = PropertySection::Parse(WholeStream(stream_));
        compound::Require(section.formatId == formatId_, Status::Corrupt);
        return section;
    }

private:
    /// Makes the change for each id, and writes the set when all have been made.
    template <class ChangeOne>
    PropertySetResult Change(uint32_t count, const PROPID ids[], const ChangeOne& changeOne) {
        // Nothing reaches the stream until each id has passed: a bad third id throws, and the
        // changes for the first two vanish with the local section. The lock is taken before Load
        // and held until Save is done.
        return Try([&] {
            const std::lock_guard alone(SetAccess());
            PropertySection section = Load();
            // A writer that knows only the first section would drop the others.
            compound::Require(!section.hasFurtherSections, Status::AccessDenied);
            const compound::Dictionary storedNames = NamesOf(section);
            compound::Dictionary names = storedNames;
            for (uint32_t index = 0; index < count; ++index) {
                compound::Require(IsClientId(ids[index]), Status::InvalidParameter);
                changeOne(section, names, index);
            }
            // Another writer's dictionary stays as it was laid out unless its names change.
            if (names != storedNames) StoreNames(section, names);
            Save(section);
        });
    }

    /// The dictionary goes when it is left empty.
    static void StoreNames(PropertySection& section, const compound::Dictionary& names) {
        if (names.empty()) {
            section.values.erase(compound::kDictionaryId);
        } else {
            section.values[compound::kDictionaryId] = compound::StoredDictionary(names, HasUtf16Texts(section));
        }
    }

    void Save(const PropertySection& section) {
        // Taken here as well because Clear saves without going through Change.
        const std::lock_guard alone(SetAccess());
        // Done before the stream is touched, so that a failure to serialise leaves the old set in
        // place.
        const std::vector<uint8_t> bytes = section.Serialise();
        stream_.Seek(0, compound::Stream::Origin::Start);
        stream_.Write(bytes);
        // Cuts off what is left of a longer set: after 300 bytes written over 500, the last 200
        // would otherwise remain.
        stream_.SetSize(bytes.size());
    }

    compound::Stream stream_;
    compound::Guid formatId_;
};

/// The first character of the name of every set's stream.
constexpr char16_t kSetNameMark = u'\5';

class PropertySetStorage final : public Counted<IPropertySetStorage, PropertySetStorage> {
public:
    PropertySetStorage(compound::Storage storage, bool writable) : storage_(std::move(storage)), writable_(writable) {}

    PropertySetResult Create(const FMTID& id, IPropertyStorage** set) override {
        return OpenSet(id, {.write = true, .create = true}, set);
    }

    PropertySetResult Open(const FMTID& id, uint32_t mode, IPropertyStorage** set) override {
        // Of the mode, just the permission to write is used.
        return OpenSet(id, {.write = AllowsWriting(mode)}, set);
    }

    PropertySetResult Delete(const FMTID& id) override {
        if (!writable_) return PROPSET_ACCESS_DENIED;
        return Try([&] { storage_.DestroyElement(compound::PropertySetStreamName(GuidOf(id))); });
    }

    PropertySetResult Enum(std::vector<FMTID>& ids) override {
        return Try([&] {
            std::vector<FMTID> found;
            // The walk goes on from the last name instead of holding a position in the storage.
            for (auto entry = storage_.Next(std::nullopt); entry; entry = storage_.Next(entry->name)) {
                if (const std::optional<compound::Guid> formatId = SetIn(*entry)) found.push_back(FmtIdOf(*formatId));
            }
            ids = std::move(found);
        });
    }

private:
    /// The id of the set that an element holds, if it is a sound set under its own name.
    std::optional<compound::Guid> SetIn(const compound::Storage::Entry& element) {
        // Storages and streams without the mark are passed over without being opened.
        if (element.isStorage || !element.name.starts_with(kSetNameMark)) return std::nullopt;
        try {
            compound::Stream stream = storage_.OpenStream(element.name, {});
            const std::lock_guard alone(SetAccess());
            const compound::Guid formatId = PropertySection::Parse(WholeStream(stream)).formatId;
            // A set under a name that belongs to another id is left out: Open goes by the name,
            // and Load would then refuse the content.
            if (compound::IsPropertySetStreamName(element.name, formatId)) return formatId;
        } catch (const compound::Failure& failure) {
            // A damaged set is skipped, so that one such stream does not spoil the listing; other
            // failures go up to Try in Enum.
            if (failure.status != Status::Corrupt) throw;
        }
        return std::nullopt;
    }

    PropertySetResult OpenSet(const FMTID& id, compound::Mode mode, IPropertyStorage** set) {
        if (!set) return PROPSET_INVALID_PARAMETER;
        *set = nullptr;
        if (mode.Changes() && !writable_) return PROPSET_ACCESS_DENIED;
        return Try([&] {
            const compound::Guid formatId = GuidOf(id);
            // The unique_ptr frees the set if Clear or Load throws; otherwise release hands its
            // first reference to the caller.
            auto opened = std::make_unique<PropertySet>(
                storage_.OpenStream(compound::PropertySetStreamName(formatId), mode), formatId);
            if (mode.create) {
                // Load needs a set to parse, so an empty one is written at once. Whatever the
                // stream held before is replaced.
                opened->Clear();
            } else {
                // The result is dropped: the call tests that the stream holds a sound set of this
                // id, so that damage shows on opening and not at the first read.
                opened->Load();
            }
            *set = opened.release();
        });
    }

    compound::Storage storage_;
    bool writable_;
};

}  // namespace

// The caller owns the first reference and gives it up with Release. The new object keeps its own
// copy of the storage object.
IPropertySetStorage* NewPropertySetStorage(const compound::Storage& storage, bool writable) {
    return new PropertySetStorage(storage, writable);
}

}  // namespace tav

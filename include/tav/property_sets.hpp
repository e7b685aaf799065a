// The property sets of a compound storage: small tables of numbered values, such as a document's title and author.
// Each set is a stream of the storage, named by the set's id, in the published property-set format, so other programs
// that read compound files find them. CFMStorageExcp::GetIPropertySetStorage hands out the sets of a storage.
//
// Both interfaces count references: whoever is handed one owns one reference, and gives it back with Release, which
// frees the object with the last. An interface keeps the compound file open until then. Changes are made at once, as
// in the storage's other streams, and reach the disk when the storage is committed or the file's last user closes it.
//
// Results are the codes of structured storage: PROPSET_OK, PROPSET_NONE_FOUND, or a failure (0x8003xxxx).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum PropertySetResult : uint32_t {
    PROPSET_OK = 0,
    PROPSET_NONE_FOUND = 1,              ///< A read found none of the properties asked for.
    PROPSET_NOT_FOUND = 0x80030002,      ///< No set has the id.
    PROPSET_ACCESS_DENIED = 0x80030005,  ///< A change of a set that was opened for reading, or in a read-only file.
    PROPSET_INVALID_PARAMETER = 0x80030057,
    PROPSET_REVERTED = 0x80030102,  ///< The set's stream or storage has been removed.
    PROPSET_CORRUPT = 0x80030109,   ///< The stream of the set is not in the format, or holds another set.
};

/// The id of a property set, a GUID.
struct FMTID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};

/// The ids of a set's own properties: the dictionary of names (0), the code page of its texts (1), and those from
/// 0x80000000 on. A client reads and writes the others.
using PROPID = uint32_t;

enum PropertyType : uint16_t {
    PROPERTY_EMPTY = 0,    ///< The set has no such property, or a value is to be removed.
    PROPERTY_INTEGER = 3,  ///< A 32-bit signed integer; a stored 16-bit one is read as one too.
    /// A text without NUL characters in the system's 8-bit code page, or in UTF-16 where the set is. A set of
    /// another code page, which its property 1 names, hands its texts out as they are stored, and takes none.
    PROPERTY_TEXT = 30,
};

/// One property's value. A stored value of another type is read with its type and no value, and kept as it is.
struct PropertyValue {
    uint16_t type = PROPERTY_EMPTY;
    int32_t integer = 0;
    std::string text;

    bool operator==(const PropertyValue&) const = default;
};

/// One open property set.
struct IPropertyStorage {
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

    /// Fills `values[i]` with the value of `ids[i]`, empty where the set has none.
    virtual PropertySetResult ReadMultiple(uint32_t count, const PROPID ids[], PropertyValue values[]) = 0;
    /// Sets the properties; an empty value removes its property. Nothing is changed when a value or an id is refused.
    virtual PropertySetResult WriteMultiple(uint32_t count, const PROPID ids[], const PropertyValue values[]) = 0;
    /// An id that the set lacks is no error.
    virtual PropertySetResult DeleteMultiple(uint32_t count, const PROPID ids[]) = 0;
    /// Fills `names[i]` with the name of `ids[i]`, empty where it has none; texts as for PROPERTY_TEXT.
    virtual PropertySetResult ReadPropertyNames(uint32_t count, const PROPID ids[], std::string names[]) = 0;
    /// Names the properties, which need not have values. A name is not empty, and no other property of the set has
    /// it, whatever the case of its letters. Nothing is changed when a name or an id is refused.
    virtual PropertySetResult WritePropertyNames(uint32_t count, const PROPID ids[], const std::string names[]) = 0;
    /// An id that has no name is no error.
    virtual PropertySetResult DeletePropertyNames(uint32_t count, const PROPID ids[]) = 0;
    /// Writes the whole compound file, as a Commit of its storage does.
    virtual PropertySetResult Commit() = 0;
    /// The ids of the set's properties in increasing order, without those that belong to the format.
    virtual PropertySetResult Enum(std::vector<PROPID>& ids) = 0;

protected:
    ~IPropertyStorage() = default;
};

/// The property sets of one compound storage.
struct IPropertySetStorage {
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

    /// Makes an empty set, in place of one with the same id, and opens it for reading and writing.
    virtual PropertySetResult Create(const FMTID& id, IPropertyStorage** set) = 0;
    /// `mode` is FM_READ, or FM_READWRITE to change the set. A set in a storage that only reads only reads.
    virtual PropertySetResult Open(const FMTID& id, uint32_t mode, IPropertyStorage** set) = 0;
    virtual PropertySetResult Delete(const FMTID& id) = 0;
    /// The ids of the storage's sets, in the order of their streams' names. A stream with a set's name that does not
    /// hold a sound set of the id that the name gives is no set.
    virtual PropertySetResult Enum(std::vector<FMTID>& ids) = 0;

protected:
    ~IPropertySetStorage() = default;
};

// Compound files. A file that opens is read whole, changed, written, and must then open again. Its property sets are
// then read through the file manager, in every storage, and each that opens is changed and must open again.
#include <tav/fm_throwing.hpp>
#include <tav/property_sets.hpp>

#include <array>

#include "platform/compound/store.h"
#include "support/target.h"

namespace tav::fuzz {
namespace {

using compound::Storage;

constexpr compound::Mode kRead{}, kWrite{.write = true}, kCreate{.create = true};

void ReadAll(Storage storage) {
    for (auto entry = storage.Next(std::nullopt); entry; entry = storage.Next(entry->name)) {
        if (entry->isStorage) {
            ReadAll(storage.OpenStorage(entry->name, kRead));
        } else {
            compound::Stream stream = storage.OpenStream(entry->name, kRead);
            for (std::array<uint8_t, 1000> buffer; stream.Read(buffer) > 0;) continue;
        }
    }
}

void AddStream(Storage storage, const std::u16string& name, size_t size) {
    storage.OpenStream(name, kCreate).Write(std::vector<uint8_t>(size, 'x'));
}

template <class Work>
bool Completes(const Work& work) {
    try {
        work();
        return true;
    } catch (const compound::Failure&) {
        return false;
    } catch (const CFMError&) {
        return false;
    }
}

/// Gives back its reference at the end of the scope.
template <class Interface>
struct Held {
    explicit Held(Interface* held = nullptr) : object(held) {}
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() {
        if (object) object->Release();
    }
    Interface* operator->() const { return object; }
    Interface* object = nullptr;
};

constexpr FMTID kSummary = {0xF29F85E0, 0x4FF9, 0x1068, {0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9}};
constexpr FMTID kOwn = {0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr PROPID kTitle = 2, kAuthor = 4, kPages = 14;
constexpr int kDeepestStorage = 8;  // deeper ones only cost time
/// Ids that belong to the format, which a set does not list: the dictionary, the code page and the first of those
/// from 0x80000000 on.
constexpr PROPID kFormatIds[] = {0, 1, 0x80000000};

PropertyValue Text(std::string text) { return {.type = PROPERTY_TEXT, .integer = 0, .text = std::move(text)}; }
PropertyValue Integer(int32_t number) { return {.type = PROPERTY_INTEGER, .integer = number, .text = {}}; }

/// Reads every value and name of the set, and gives the ids that it lists.
std::vector<PROPID> ReadSet(IPropertyStorage& set) {
    std::vector<PROPID> ids;
    if (set.Enum(ids) != PROPSET_OK) return {};
    std::vector<PROPID> read = ids;
    read.insert(read.end(), std::begin(kFormatIds), std::end(kFormatIds));
    std::vector<PropertyValue> values(read.size());
    set.ReadMultiple(read.size(), read.data(), values.data());
    std::vector<std::string> names(read.size());
    set.ReadPropertyNames(read.size(), read.data(), names.data());
    return ids;
}

/// The bytes of the ids of the sets of `storage` that opened. Each has been read, and changed where `change` is set.
std::vector<std::string> UseSets(CFMStorageExcp& storage, bool change) {
    Held<IPropertySetStorage> sets{storage.GetIPropertySetStorage()};
    std::vector<FMTID> ids;
    if (!sets.object || sets->Enum(ids) != PROPSET_OK) return {};
    std::vector<std::string> opened;
    for (const FMTID& id : ids) {
        Held<IPropertyStorage> set;
        if (sets->Open(id, change ? FM_READWRITE : FM_READ, &set.object) != PROPSET_OK) continue;
        opened.emplace_back(reinterpret_cast<const char*>(&id), sizeof id);
        const std::vector<PROPID> listed = ReadSet(*set.object);
        if (!change) continue;
        if (!listed.empty()) {
            set->DeleteMultiple(1, &listed.front());
            set->DeletePropertyNames(1, &listed.back());
        }
        const PROPID changed[] = {kTitle, kPages};
        const PropertyValue values[] = {Text("title"), Integer(-3)};
        set->WriteMultiple(2, changed, values);
        const std::string names[] = {"Title", "pages"};
        set->WritePropertyNames(2, changed, names);
    }
    return opened;
}

/// Each storage below `storage`, reached through the file manager, the storage itself first.
template <class Visit>
void VisitStorages(CFMStorageExcp& storage, uint32_t mode, const Visit& visit, int depth = 0) {
    visit(storage);
    if (depth == kDeepestStorage) return;
    std::vector<std::string> inner;
    std::array<char, 256> name;
    uint16_t type = 0;
    bool found = false;
    for (storage.EnumFirstElement("*", name.data(), name.size(), type, found); found;
         storage.EnumNextElement(name.data(), name.size(), type, found))
        if ((type & FM_KIND_MASK) == FM_KIND_STORAGE) inner.emplace_back(name.data());
    for (const std::string& innerName : inner) {
        CFMStorageExcp opened;
        if (Completes([&] { storage.OpenStorage(innerName.c_str(), mode, opened); }))
            VisitStorages(opened, mode, visit, depth + 1);
    }
}

/// The ids of the sets that opened, storage after storage.
std::vector<std::vector<std::string>> UsePropertySets(const std::string& path, uint32_t mode) {
    std::vector<std::vector<std::string>> opened;
    Completes([&] {
        CFMStorageExcp root((path + "|").c_str(), mode);
        VisitStorages(root, mode, [&](CFMStorageExcp& storage) {
            opened.push_back(UseSets(storage, mode == FM_READWRITE));
        });
        if (mode == FM_READWRITE) root.Commit();
    });
    return opened;
}

}  // namespace

void Consume(std::string_view input) {
    const std::string path = InputFile(input);
    const bool isRewritten = Completes([&] {
        Storage root = Storage::OpenRoot(path, kWrite);
        ReadAll(root);
        AddStream(root, u"added", 100);
        root.Close();
    });
    if (!isRewritten) return;
    Require(Completes([&] { ReadAll(Storage::OpenRoot(path, kRead)); }), "a written file can be read");

    UsePropertySets(path, FM_READ);
    const std::vector<std::vector<std::string>> changed = UsePropertySets(path, FM_READWRITE);
    Require(UsePropertySets(path, FM_READ) == changed, "a changed property set opens again");
}

std::vector<std::string> MakeSeeds() {
    std::vector<std::string> seeds;
    for (const size_t size : {70, 4200}) {  // short and long streams are stored differently
        const std::string path = ScratchPath("seed");
        Storage root = Storage::OpenRoot(path, kCreate);
        AddStream(root, u"first", size);
        AddStream(root, u"empty", 0);
        AddStream(root.OpenStorage(u"folder", kCreate), u"inner", 200);
        root.Close();
        seeds.push_back(WrittenFile(TAV_OK, path));
    }

    // Property sets in the root and in a storage inside it, one with named properties.
    const std::string path = ScratchPath("seed");
    {
        CFMStorageExcp root((path + "|").c_str(), FM_CREATE | FM_READWRITE);
        CFMStorageExcp inner;
        root.CreateStorage("folder", FM_READWRITE, inner);
        for (CFMStorageExcp* storage : {&root, &inner}) {
            Held<IPropertySetStorage> sets{storage->GetIPropertySetStorage()};
            for (const FMTID& id : {kSummary, kOwn}) {
                Held<IPropertyStorage> set;
                Require(sets->Create(id, &set.object) == PROPSET_OK, "a seed's property set can be made");
                const PROPID ids[] = {kTitle, kPages, kAuthor};
                const PropertyValue values[] = {Text("Report"), Integer(12), Text("Ann")};
                Require(set->WriteMultiple(3, ids, values) == PROPSET_OK, "a seed's properties can be written");
                const std::string names[] = {"heading", "count", "writer"};
                Require(set->WritePropertyNames(3, ids, names) == PROPSET_OK, "a seed's properties can be named");
            }
        }
    }
    seeds.push_back(WrittenFile(TAV_OK, path));
    return seeds;
}

}  // namespace tav::fuzz

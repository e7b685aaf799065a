// Streams and compound storages, written and read in one call.
#pragma once

#include <map>

#include "file_manager_test.h"

namespace tav::test {

/// The content of every stream, by its name below the storage.
using Tree = std::map<std::string, std::string>;

// Names that end below missing folders or storages need FM_CREATEPATH in moreModes, as the Copies
// fixture passes for s|a.
inline void PutStream(const std::string& name, const std::string& content, uint32_t moreModes = 0) {
    CFMStreamExcp stream;
    stream.Open(name.c_str(), FM_CREATE | FM_READWRITE | moreModes);
    WriteText(stream, content);
    stream.Close();
}

inline std::string GetStream(const std::string& name) {
    CFMStreamExcp stream;
    stream.Open(name.c_str(), FM_READ);
    return ReadRest(stream);
}

// Recurses into inner storages and joins the names with a bar, so stream a in storage s becomes
// the key "s|a". An empty storage leaves no key, so two trees can be equal although one holds an
// extra empty storage.
inline Tree ReadTree(CFMStorageExcp& storage) {
    Tree tree;
    char name[32];
    uint16_t type = 0;
    bool found = false;
    for (storage.EnumFirstElement("*.*", name, sizeof name, type, found); found;
         storage.EnumNextElement(name, sizeof name, type, found)) {
        // Both bits must match. Any other type goes to the else branch and is opened as a storage.
        if (type == (FM_TYPE_COMPOUND | FM_KIND_STREAM)) {
            CFMStreamExcp stream;
            storage.OpenStream(name, FM_READ, stream);
            tree[name] = ReadRest(stream);
        } else {
            CFMStorageExcp inner;
            storage.OpenStorage(name, FM_READ, inner);
            for (auto& [innerName, content] : ReadTree(inner)) tree[name + ("|" + innerName)] = std::move(content);
        }
    }
    return tree;
}

inline Tree ReadTree(const std::string& name) {
    CFMStorageExcp storage(name.c_str(), FM_READ);
    return ReadTree(storage);
}

}  // namespace tav::test

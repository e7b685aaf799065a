// The entry points of a module, listed once. Each member has the name and the type of its prototype, is bound in the
// order of the list, and is called like the function:
//
//     struct OmrEntries : EntryTable {
//         TAV_ENTRY(OmrInit);
//         TAV_ENTRY(OmrQuit);
//     };
#pragma once

#include <tav/modules.h>

#include <vector>

#include "platform/module.h"

#define TAV_ENTRY(name) \
    BoundEntry<decltype(::name)> name { *this, #name }

namespace tav {

class EntryTable {
public:
    explicit EntryTable(Entry::Need need = Entry::kRequired) : need_(need) {}
    EntryTable(const EntryTable&) = delete;
    EntryTable& operator=(const EntryTable&) = delete;

    /// A missing required entry is recorded, gives TAV_ERR_MODULE_ENTRY and leaves all unbound.
    tagTAVERR Bind(HDYNMODULE module);
    void Clear();

protected:
    template <class Function>
    class BoundEntry {
    public:
        BoundEntry(EntryTable& table, const char* name) { table.entries_.emplace_back(name, &address_, table.need_); }
        operator Function*() const { return address_; }

    private:
        Function* address_ = nullptr;
    };

private:
    Entry::Need need_;
    std::vector<Entry> entries_;
};

}  // namespace tav

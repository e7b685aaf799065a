/*
 * Loads modules and fills tables of function pointers by name. BindEntries and ResolveEntries
 * share one loop and differ in the resolver. A Module owns at most one handle, zero meaning none,
 * and gives it up when moved from, reloaded, destroyed or left by a failed Bind.
 */
#include "platform/module.h"

#include <cstring>
#include <utility>

namespace tav {
namespace {

// The target is really a pointer to some function type, so the address is copied as bytes.
void Store(const Entry& entry, void* address) { std::memcpy(entry.target, &address, sizeof address); }

template <class Source>
tagTAVERR BindAll(tagTAVERR (*resolve)(Source, const char*, void**), Source module,
                  std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) {
        // Fresh for each entry, so that a missing optional one does not receive the address before
        // it.
        void* address = nullptr;
        try {
            resolve(module, entry.name, &address);
        } catch (const tagTAVERR failure) {
            if (entry.need == Entry::kRequired) {
                for (const Entry& abandoned : entries) Store(abandoned, nullptr);
                return failure;
            }
        }
        Store(entry, address);
    }
    return TAV_OK;
}

}  // namespace

tagTAVERR BindEntries(HDYNMODULE module, std::initializer_list<Entry> entries) {
    return BindAll(TavGetModuleprocaddr, module, entries);
}

tagTAVERR ResolveEntries(const char* moduleName, std::initializer_list<Entry> entries) {
    return BindAll(TavGetAddr, moduleName, entries);
}

Module::Module(Module&& other) noexcept : handle_(std::exchange(other.handle_, 0)) {}

Module& Module::operator=(Module&& other) noexcept {
    // Without this test, a move to itself would unload the module.
    if (this != &other) {
        Unload();
        handle_ = std::exchange(other.handle_, 0);
    }
    return *this;
}

tagTAVERR Module::Load(const std::string& path) {
    Unload();
    return TavLoadModule(path.c_str(), &handle_);
}

tagTAVERR Module::LoadInternal(const char* name) {
    Unload();
    return TavLoadInternalModule(name, &handle_);
}

void Module::Unload() {
    // The handle is zeroed before the call, so a repeated Unload does nothing.
    if (IsLoaded()) TavFreeModule(std::exchange(handle_, 0));
}

tagTAVERR Module::Bind(std::initializer_list<Entry> entries) {
    const tagTAVERR result = BindEntries(handle_, entries);
    // The table's pointers are null by now, so none of them leads into the unloaded module.
    if (result != TAV_OK) Unload();
    return result;
}

}  // namespace tav

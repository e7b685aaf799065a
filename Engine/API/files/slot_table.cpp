/*
 * Maps small handles to shared files through one process-wide array under one mutex. The exported
 * functions take the lock and the helpers above them expect it to be held; as it is not recursive,
 * a helper must not call an exported function. A file fetched from its slot stays alive while the
 * caller holds the pointer, even if the slot is freed meanwhile.
 */
#include "API/files/slot_table.h"

#include <array>
#include <mutex>
#include <tav/file_manager_module.hpp>

namespace tav {
namespace {

using Slots = std::array<std::shared_ptr<LayerFile>, kFirstModuleFileHandle>;

// Element 0 stays unused, because 0 means "no handle".
constexpr HTAVFILE kFirstSlot = 1;

constinit std::mutex tableMutex;

/// Never destroyed: static objects close their files when the process ends.
Slots& Table() {
    static Slots& slots = *new Slots;
    return slots;
}

template <class Predicate>
HTAVFILE FirstSlotWhere(Predicate fits) {
    for (HTAVFILE handle = kFirstSlot; handle < Table().size(); ++handle) {
        if (fits(Table()[handle].get())) return handle;
    }
    return 0;
}

HTAVFILE PutIntoFreeSlot(std::shared_ptr<LayerFile> file) {
    // A null file gives 0 and takes no slot, which is how a failed MemoryFile::Create reaches the
    // caller.
    const HTAVFILE handle = file ? FirstSlotWhere([](const LayerFile* held) { return !held; }) : 0;
    if (handle) Table()[handle] = std::move(file);
    return handle;
}

HTAVFILE SlotOfMemoryFile(std::string_view name) {
    return FirstSlotWhere([&](const LayerFile* held) {
        // The cast gives null for free slots and for other kinds of file, so both are passed over.
        const auto* memoryFile = dynamic_cast<const MemoryFile*>(held);
        return memoryFile && memoryFile->Name() == name;
    });
}

}  // namespace

HTAVFILE TakeSlot(std::shared_ptr<LayerFile> file) {
    const std::lock_guard lock(tableMutex);
    return PutIntoFreeSlot(std::move(file));
}

std::shared_ptr<LayerFile> FileInSlot(HTAVFILE handle) {
    const std::lock_guard lock(tableMutex);
    return handle < Table().size() ? Table()[handle] : nullptr;
}

void FreeSlot(HTAVFILE handle) {
    const std::lock_guard lock(tableMutex);
    if (handle < Table().size()) Table()[handle].reset();
}

void FreeAllSlots() {
    const std::lock_guard lock(tableMutex);
    Table().fill(nullptr);
}

HTAVFILE FindMemoryFile(std::string_view name) {
    const std::lock_guard lock(tableMutex);
    return SlotOfMemoryFile(name);
}

HTAVFILE OpenMemoryFile(std::string_view name, int mode) {
    // Search and creation share one lock, so two threads cannot both add the same name.
    const std::lock_guard lock(tableMutex);
    const HTAVFILE handle = SlotOfMemoryFile(name);
    if (!handle) return PutIntoFreeSlot(MemoryFile::Create(name, mode));
    static_cast<MemoryFile&>(*Table()[handle]).Reopen(mode);
    return handle;
}

}  // namespace tav

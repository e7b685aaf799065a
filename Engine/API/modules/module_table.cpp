#include "API/modules/module_table.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/module.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/trace.h"
#include "platform/worker.h"

namespace tav {
namespace {

/// Smaller values have always meant a failed load.
constexpr HDYNMODULE kFirstHandle = 32;
constexpr HDYNMODULE kLibraryHandle = kFirstHandle;
constexpr int kLoadFlags = RTLD_NOW | RTLD_LOCAL;

struct SharedObject {
    void* system = nullptr;
    std::string path;
    int loads = 0;  ///< Each is one load of `system` too. 0 for an object that somebody else has loaded.
};

/// The system's loader runs a module's own code, which may call back here, so it is never entered under the lock.
class ModuleTable {
public:
    /// Never destroyed: static objects unload their modules when the process ends.
    static ModuleTable& Instance() {
        static ModuleTable& table = *new ModuleTable;
        return table;
    }

    HDYNMODULE Add(void* system, std::string path, int loads) {
        const std::lock_guard lock(mutex_);
        auto entry = std::ranges::find_if(objects_, [&](const auto& known) { return known.second.system == system; });
        if (entry == objects_.end())
            entry = objects_.emplace(nextHandle_++, SharedObject{system, std::move(path)}).first;
        entry->second.loads += loads;
        return entry->first;
    }

    /// Takes back one load and returns the system's handle of it; null when there is none.
    void* TakeLoad(HDYNMODULE module) {
        const std::lock_guard lock(mutex_);
        const auto entry = objects_.find(module);
        if (entry == objects_.end() || entry->second.loads == 0) return nullptr;
        void* system = entry->second.system;
        if (--entry->second.loads == 0 && module != kLibraryHandle) objects_.erase(entry);
        return system;
    }

    SharedObject Find(HDYNMODULE module) {
        const std::lock_guard lock(mutex_);
        const auto entry = objects_.find(module);
        return entry == objects_.end() ? SharedObject{} : entry->second;
    }

    HDYNMODULE Find(std::string_view name) {
        const std::lock_guard lock(mutex_);
        for (const auto& [handle, object] : objects_) {
            if (EqualsIgnoringCase(FolderOf(name).empty() ? NameOf(object.path) : object.path, name)) return handle;
        }
        return 0;
    }

private:
    ModuleTable() {
        Dl_info info{};
        dladdr(reinterpret_cast<void*>(&ThisLibrary), &info);
        Add(dlopen(info.dli_fname, kLoadFlags | RTLD_NOLOAD), HomeFolder() + std::string(NameOf(info.dli_fname)), 0);
    }

    std::mutex mutex_;
    std::map<HDYNMODULE, SharedObject> objects_;
    HDYNMODULE nextHandle_ = kFirstHandle;
};

link_map* LinkMapOf(void* system) {
    link_map* map = nullptr;
    dlinfo(system, RTLD_DI_LINKMAP, &map);
    return map;
}

/// Set by each load of this thread.
thread_local bool loadLackedMemory = false;

/// Whether the system's loader failed for want of memory, by its message: it names the memory, or a mapping of the
/// module or of a library that it needs that failed without another cause ("failed to map segment from shared object",
/// "cannot map zero-fill pages"), as mmap does where the address space is used up.
bool LackedMemory(std::string_view message) {
    if (message.find(" memory") != std::string_view::npos) return true;
    const size_t map = message.find(" map ");
    return map != std::string_view::npos && message.find(": ", map) == std::string_view::npos;
}

HDYNMODULE Register(void* system, int loads) {
    return system ? ModuleTable::Instance().Add(system, LinkMapOf(system)->l_name, loads) : 0;
}

}  // namespace

HDYNMODULE OpenSharedObject(const std::string& path) {
    if (path.empty()) return 0;  // which the system would take for the main program
    void* system = dlopen(path.c_str(), kLoadFlags);
    loadLackedMemory = false;
    if (!system) {
        const char* message = dlerror();
        TraceDetail("%s\n", message);
        loadLackedMemory = message && LackedMemory(message);
    }
    return Register(system, 1);
}

bool LoadLackedMemory() { return loadLackedMemory; }

void CloseSharedObject(HDYNMODULE module) {
    // An abandoned worker may still be running the module's code.
    if (void* system = ModuleTable::Instance().TakeLoad(module)) {
        ReleaseAfterAbandonedWork(nullptr, [system] { dlclose(system); });
    }
}

HDYNMODULE FindSharedObject(std::string_view name) {
    if (name.empty()) return 0;
    if (const HDYNMODULE known = ModuleTable::Instance().Find(name)) return known;
    // Loaded by the host. Asking for it holds it, which keeps the handle good for the life of the process.
    if (!FolderOf(name).empty()) return 0;
    return Register(dlopen(std::string(name).c_str(), kLoadFlags | RTLD_NOLOAD), 0);
}

HDYNMODULE ThisLibrary() { return kLibraryHandle; }

void* FindSymbol(HDYNMODULE module, const char* name) {
    void* system = ModuleTable::Instance().Find(module).system;
    void* symbol = system && name ? dlsym(system, name) : nullptr;
    // The system also searches what the module depends on, this library included.
    Dl_info info;
    void* definedIn = nullptr;
    return symbol && dladdr1(symbol, &info, &definedIn, RTLD_DL_LINKMAP) && definedIn == LinkMapOf(system) ? symbol
                                                                                                           : nullptr;
}

std::string PathOfSharedObject(HDYNMODULE module) { return ModuleTable::Instance().Find(module).path; }

}  // namespace tav

// A module loaded through the module loader (<tav/modules.h>), with its entry points bound from a table:
//
//     Module module;
//     tagTAVERR result = module.LoadInternal("OMR.DLL");
//     if (result == TAV_OK) result = module.Bind({{"OmrInit", &init}, {"OmrReset", &reset, Entry::kOptional}});
#pragma once

#include <tav/modules.h>

#include <initializer_list>
#include <string>
#include <type_traits>

namespace tav {

/// The name of an entry point, and the function pointer that receives it.
struct Entry {
    enum Need { kRequired, kOptional };

    template <class Function>
    requires std::is_function_v<Function> Entry(const char* entryName, Function** pointer, Need entryNeed = kRequired)
        : name(entryName), target(pointer), need(entryNeed) {}

    const char* name;
    void* target;
    Need need;
};

/// Binds the entries in order. A missing optional one becomes null. A missing required one is recorded, and gives
/// TAV_ERR_MODULE_ENTRY with every pointer of the table null.
tagTAVERR BindEntries(HDYNMODULE module, std::initializer_list<Entry> entries);

/// The same through the resolver TavGetAddr; also TAV_ERR_MODULE_NOT_LOADED.
tagTAVERR ResolveEntries(const char* moduleName, std::initializer_list<Entry> entries);

/// Whether the last load of a module on this thread failed for want of memory: the system could not map the module or
/// a library that it needs.
bool LoadLackedMemory();

/// One load of a module, released with the object.
class Module {
public:
    Module() = default;
    Module(Module&& other) noexcept;
    Module& operator=(Module&& other) noexcept;
    ~Module() { Unload(); }

    /// TavLoadModule and TavLoadInternalModule, after unloading an earlier module.
    tagTAVERR Load(const std::string& path);
    tagTAVERR LoadInternal(const char* name);
    void Unload();

    /// BindEntries. One missing required entry abandons the module: it is unloaded.
    tagTAVERR Bind(std::initializer_list<Entry> entries);

    bool IsLoaded() const { return handle_ != 0; }
    HDYNMODULE Handle() const { return handle_; }

private:
    HDYNMODULE handle_ = 0;
};

}  // namespace tav

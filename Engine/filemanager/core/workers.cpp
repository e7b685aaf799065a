// Which worker serves which element.
#include "filemanager/backends/normal_file.h"
#include "filemanager/core/manager.h"

namespace tav {
namespace {

[[noreturn]] void RaiseUnknownBackEnd(CFMError* error) {
    RaiseError(error, FM_INVALID_NAME, "CFMManager::GetFileWorker");
}

/// Never destroyed, like the manager.
template <class Worker>
Worker& SharedWorker() {
    static auto* const worker = new Worker;
    return *worker;
}

std::unique_ptr<CFMFile> CreateBaseWorker(uint32_t type, CFMError* error) {
    switch (BackEndOf(type)) {
        case FM_TYPE_PLAIN:
            return std::make_unique<CNormalFile>();
        // TODO(CCompoundFile)
        // TODO(CSharedMemoryFile)
        default:
            RaiseUnknownBackEnd(error);
    }
}

bool WantsCopyOnWrite([[maybe_unused]] const std::string& name, uint32_t type, uint32_t mode) {
    if (mode & FM_COPYONWRITE) return true;
    if (!(mode & FM_USECOPY) || !IsStreamType(type)) return false;
    return BackEndOf(type) == FM_TYPE_MEMORY;  // TODO(NeedsCopyOnWrite): || NeedsCopyOnWrite(name, mode)
}

}  // namespace

CFMFile& GetFileWorker(uint32_t type, CFMError* error) {
    switch (BackEndOf(type)) {
        case FM_TYPE_PLAIN:
            return SharedWorker<CNormalFile>();
        // TODO(CCompoundFile)
        // TODO(CSharedMemoryFile)
        default:
            RaiseUnknownBackEnd(error);
    }
}

std::unique_ptr<CFMFile> CreateWorker(const std::string& name, uint32_t type, uint32_t mode, CFMError* error) {
    if (mode & FM_TRANSACTED) RaiseUnknownBackEnd(error);                // TODO(CCTransactedFile): by type and mode
    if (WantsCopyOnWrite(name, type, mode)) RaiseUnknownBackEnd(error);  // TODO(CCheckCpyOnWr): by type and mode
    return CreateBaseWorker(type, error);
}

}  // namespace tav

// Which worker serves which element.
#include "filemanager/backends/compound_file.h"
#include "filemanager/backends/memory_file.h"
#include "filemanager/backends/normal_file.h"
#include "filemanager/core/manager.h"
#include "filemanager/wrappers/copy_on_write.h"
#include "filemanager/wrappers/transacted.h"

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
        case FM_TYPE_COMPOUND:
            return std::make_unique<CCompoundFile>();
        case FM_TYPE_MEMORY:
            return std::make_unique<CSharedMemoryFile>();
        default:
            RaiseUnknownBackEnd(error);
    }
}

bool WantsCopyOnWrite(const std::string& name, uint32_t type, uint32_t mode) {
    if (mode & FM_COPYONWRITE) return true;
    if (!(mode & FM_USECOPY) || !IsStreamType(type)) return false;
    return BackEndOf(type) == FM_TYPE_MEMORY || NeedsCopyOnWrite(name);
}

}  // namespace

CFMFile& GetFileWorker(uint32_t type, CFMError* error) {
    switch (BackEndOf(type)) {
        case FM_TYPE_PLAIN:
            return SharedWorker<CNormalFile>();
        case FM_TYPE_COMPOUND:
            return SharedWorker<CCompoundFile>();
        case FM_TYPE_MEMORY:
            return SharedWorker<CSharedMemoryFile>();
        default:
            RaiseUnknownBackEnd(error);
    }
}

std::unique_ptr<CFMFile> CreateWorker(const std::string& name, uint32_t type, uint32_t mode, CFMError* error) {
    if (mode & FM_TRANSACTED) return CCTransactedFile::Create(type, error);
    if (WantsCopyOnWrite(name, type, mode)) return std::make_unique<CCheckCpyOnWr>(GetFileWorker(type, error));
    return CreateBaseWorker(type, error);
}

}  // namespace tav

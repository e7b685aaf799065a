#include "filemanager/core/manager.h"

#include <atomic>
#include <chrono>

#include "filemanager/paths/identity.h"
#include "platform/named_mutex.h"

namespace tav {
namespace {

constexpr std::chrono::milliseconds kMutexWait(1000);
constexpr char kNotStarted[] = "CFMManager::NotStarted";

/// A register that exists from FMInit to FMQuit, with its lock.
template <class Register>
class RegisterSlot {
public:
    void Init(const char* origin) {
        const CFMLock lock(mutex_);
        if (!register_) register_.reset(new (std::nothrow) Register);
        if (!register_) RaiseError(nullptr, FM_REGISTER_ERROR, origin);
    }

    void Finish() {
        const CFMLock lock(mutex_);
        register_.reset();
    }

    LockedRegister<Register> Lock() {
        CFMLock lock(mutex_);
        if (!register_) RaiseError(nullptr, FM_REGISTER_ERROR, kNotStarted);
        return {std::move(lock), *register_};
    }

private:
    std::recursive_mutex mutex_;
    std::unique_ptr<Register> register_;
};

struct CFMManager {
    std::recursive_mutex openAndClose;
    RegisterSlot<CFileRegister> files;
    RegisterSlot<CShMemRegister> memory;
    std::atomic<bool> started = false;
};

/// Never destroyed, since a client's static streams close while the process ends.
CFMManager& Manager() {
    static auto* const manager = new CFMManager;
    return *manager;
}

}  // namespace

LockedRegister<CFileRegister> OpenFiles() { return Manager().files.Lock(); }

LockedRegister<CShMemRegister> MemoryBlocks() { return Manager().memory.Lock(); }

void RequireFileManager(CFMError* error) {
    if (!Manager().started) RaiseError(error, FM_REGISTER_ERROR, kNotStarted);
}

CFMLock LockOpenAndClose() { return CFMLock(Manager().openAndClose); }

std::shared_ptr<NamedMutex> NewMutex(const std::string& name, CFMError* error) {
    std::shared_ptr<NamedMutex> mutex = NamedMutex::Open(CanonicalName(name));
    if (!mutex) RaiseError(error, FM_MUTEX_CREATE_ERROR, "CFMManager::NewMutex");
    return mutex;
}

bool WaitMutex(NamedMutex& mutex) { return mutex.try_lock_for(kMutexWait); }

}  // namespace tav

using namespace tav;

_FM_ERROR FMInit() {
    return ResultOf(FM_INIT_ERROR, [] {
        const CFMLock lock = LockOpenAndClose();
        Manager().files.Init("CFMManager::InitFileRegister()");
        Manager().memory.Init("CFMManager::InitShMemRegister()");
        Manager().started = true;
    });
}

_FM_ERROR FMQuit() {
    return ResultOf(FM_QUIT_ERROR, [] {
        const CFMLock lock = LockOpenAndClose();
        Manager().started = false;
        Manager().files.Finish();
        Manager().memory.Finish();
    });
}

// What the file manager keeps for the whole process: the registers with their locks, and the base workers.
//
// Everything here but the workers and the mutexes raises FM_REGISTER_ERROR before FMInit and after FMQuit.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "filemanager/core/back_end.h"
#include "filemanager/core/file_register.h"
#include "filemanager/core/memory_register.h"

namespace tav {

using CFMLock = std::unique_lock<std::recursive_mutex>;

/// A register, locked for as long as this object lives: OpenFiles()->GetOpenCount(name).
template <class Register>
class LockedRegister {
public:
    LockedRegister(CFMLock lock, Register& locked) : lock_(std::move(lock)), register_(&locked) {}
    Register* operator->() const { return register_; }

private:
    CFMLock lock_;
    Register* register_;
};

LockedRegister<CFileRegister> OpenFiles();
LockedRegister<CShMemRegister> MemoryBlocks();

inline int NewHandleNumber() { return OpenFiles()->NewHandleNumber(); }

void RequireFileManager(CFMError* error);

/// Held around opening, creating and closing, and taken before the lock of a register. It is always there.
[[nodiscard]] CFMLock LockOpenAndClose();

/// The base worker for the back end of a type word; FM_INVALID_NAME when it has none.
CFMFile& GetFileWorker(uint32_t type, CFMError* error);

/// A worker of its own for an exported object, wrapped as the mode asks. `name` matters for streams only.
std::unique_ptr<CFMFile> CreateWorker(const std::string& name, uint32_t type, uint32_t mode, CFMError* error);

/// The mutex by which all of the user's processes lock the element; not yet taken.
std::shared_ptr<NamedMutex> NewMutex(const std::string& name, CFMError* error);

/// Takes the mutex unless that needs more than a second.
[[nodiscard]] bool WaitMutex(NamedMutex& mutex);

}  // namespace tav

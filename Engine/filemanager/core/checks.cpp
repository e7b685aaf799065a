/*
 * Decides from the handle, the mode and the table of open files whether an operation may go on to
 * a back end. Opens are compared with what is already registered under the same full name. Reads,
 * writes and seeks need an open handle, then outwait a lock held elsewhere, and then need a mode
 * that allows them. A check that fails throws, so the later steps of a check rely on the earlier
 * ones having passed. The checks register nothing and keep no lock; the mutexes for Lock and
 * Unlock are handed to the caller.
 */
#include "filemanager/core/checks.h"

#include "filemanager/core/manager.h"
#include "filemanager/paths/identity.h"
#include "platform/named_mutex.h"

namespace tav {
namespace {

// Stands for refusals with FM_ACCESS_DENIED; conditions that report another code call RaiseError
// themselves.
void Demand(bool allowed, CFMError* error, const char* origin) {
    if (!allowed) RaiseError(error, FM_ACCESS_DENIED, origin);
}

bool IsRegistered(const std::string& name) { return OpenFiles()->GetOpenCount(name) > 0; }

bool IsRegisteredInAnyForm(std::string name) {
    // One closing separator is dropped so that the three forms can be built from the bare name. A
    // name of a single character stays whole, so that a lone separator does not become an empty
    // name.
    if (name.size() > 1 && kSeparators.find(name.back()) != std::string_view::npos) name.pop_back();
    return IsRegistered(name) || IsRegistered(name + kFolderSeparator) || IsRegistered(name + kStorageSeparator);
}

// Meant for a name that is already registered. Creating it again is refused as denied access
// before sharing is considered, so a mode that fails on both counts reports FM_ACCESS_DENIED.
void CheckFurtherOpen(const std::string& name, uint32_t mode, CFMError* error, const char* origin) {
    Demand(AccessOf(mode) != FM_CREATE, error, origin);
    if (!OpenFiles()->GrantAccess(name, mode)) RaiseError(error, FM_SHARE_VIOLATION, origin);
}

/// The thread that holds the lock passes at once.
bool OutwaitsLock(const CFileHandle& handle) {
    // An exclusive handle never looks for a mutex, so it passes without waiting.
    if (handle.m_Exclusive) return true;
    const std::shared_ptr<NamedMutex> mutex = OpenFiles()->GetLock(handle.RegisteredName());
    if (!mutex) return true;
    if (!WaitMutex(*mutex)) return false;
    // The mutex is wanted only as proof that the other holder has let go, so it is given back at
    // once. The local shared_ptr keeps it alive through the wait, even if the table drops its own
    // reference.
    mutex->unlock();
    return true;
}

void CheckUse(const CFileHandle* handle, bool (*allows)(uint32_t mode), CFMError* error, const char* origin) {
    // Throws on a null handle, which makes the dereference in the next step valid. There the wait
    // comes before the test of the mode, so a call that the mode forbids may still wait first.
    CCheck::IsOpened(handle, error);
    Demand(OutwaitsLock(*handle) && allows(handle->m_Mode), error, origin);
}

/// The worker that names the elements of an open storage.
CFMFile& CheckParent(const CFileHandle* parent, CFMError* error, const char* origin) {
    CCheck::IsOpened(parent, error);
    // Elements cannot be opened below a parent of the memory back end, so no worker is looked up
    // for one.
    Demand(BackEndOf(parent->m_Type) != FM_TYPE_MEMORY, error, origin);
    return GetFileWorker(parent->m_Type, error);
}

}  // namespace

void CCheck::IsOpened(const CFileHandle* handle, CFMError* error) {
    Demand(handle && handle->IsOpened(), error, "CCheck::IsOpened");
}

void CCheck::Close(const CFileHandle* handle, CFMError* error) {
    Demand(handle && handle->IsOpened(), error, "CCheck::Close");
}

void CCheck::IsClosed(const std::string& name, CFMError* error) {
    // The caller has only the element's name and not its kind, so the stream, folder and compound
    // forms must all be free.
    Demand(!IsRegisteredInAnyForm(name), error, "CCheck::IsClosed");
}

void CCheck::CopyTo(const CFileHandle* first, const CFileHandle* second, CFMError* error) {
    IsOpened(first, error);
    IsOpened(second, error);
}

void CCheck::CheckOpModeForStream(const std::string& name, uint32_t mode, CFMError* error) {
    constexpr char kOrigin[] = "CCheck::CheckOpModeForStream";
    const bool worksOnCopy = ProcessingOf(mode) == FM_TRANSACTED || ProcessingOf(mode) == FM_COPYONWRITE;
    // FM_USECOPY as an access goes only with direct processing; with any other processing it is
    // refused, whether or not the name is open.
    Demand(AccessOf(mode) != FM_USECOPY || ProcessingOf(mode) == FM_DIRECT, error, kOrigin);
    // The system would let a plain open empty a compound file that is in use.
    Demand(!ChangesElement(mode) || !IsRegistered(name + kStorageSeparator), error, kOrigin);
    // Transacted and copy-on-write opens need a name that is not registered and a mode that is not
    // shared. The first failing is denied access, the second a share violation. A direct open of
    // an unregistered name passes both branches.
    if (IsRegistered(name)) {
        Demand(!worksOnCopy, error, kOrigin);
        CheckFurtherOpen(name, mode, error, kOrigin);
    } else if (worksOnCopy && IsSharedMode(mode)) {
        RaiseError(error, FM_SHARE_VIOLATION, kOrigin);
    }
}

void CCheck::CheckOpModeForStorage(const std::string& name, uint32_t mode, CFMError* error) {
    // A name that is not registered passes with any mode; the rules on working copies apply to
    // streams only.
    if (IsRegistered(name)) CheckFurtherOpen(name, mode, error, "CCheck::CheckOpModeForStorage");
}

void CCheckStream::Open(const CFMPath& path, uint32_t mode, CFMError* error) {
    if (path.IsStorage()) RaiseError(error, FM_INVALID_NAME, "CCheckStream::Open");
    CheckOpModeForStream(path.GetFullName(), mode, error);
}

void CCheckStream::Read(const CFileHandle* handle, CFMError* error) {
    CheckUse(handle, AllowsReading, error, "CFMStreamExcp::Read");
}

void CCheckStream::Write(const CFileHandle* handle, CFMError* error) {
    CheckUse(handle, AllowsWriting, error, "CFMStreamExcp::Write");
}

void CCheckStream::Seek(const CFileHandle* handle, CFMError* error) {
    CheckUse(handle, AllowsReading, error, "CFMStreamExcp::Seek");
}

// The mode is not tested, so a handle that may only read passes too, but a lock held elsewhere is
// still waited for.
void CCheckStream::Commit(const CFileHandle* handle, CFMError* error) {
    IsOpened(handle, error);
    Demand(OutwaitsLock(*handle), error, "CFMStreamExcp::Commit");
}

std::shared_ptr<NamedMutex> CCheckStream::Lock(const CFileHandle* handle, CFMError* error) {
    IsOpened(handle, error);
    // A handle cannot lock twice. For a shared one, a mutex in the table under the same name means
    // that another handle has the lock, and this fails at once instead of waiting. An exclusive
    // handle skips that lookup.
    if (handle->IsLocked() || (!handle->m_Exclusive && OpenFiles()->GetLock(handle->RegisteredName()))) {
        RaiseError(error, FM_LOCK_VIOLATION, "CCheckStream::Lock");
    }
    return NewMutex(handle->m_Name, error);
}

std::shared_ptr<NamedMutex> CCheckStream::Unlock(const CFileHandle* handle, CFMError* error) {
    IsOpened(handle, error);
    std::shared_ptr<NamedMutex> mutex = OpenFiles()->GetLock(handle->RegisteredName());
    // Both are needed: the handle must itself have locked, so one handle cannot release the lock
    // of another, and the table must still have the mutex that is returned.
    Demand(handle->IsLocked() && mutex, error, "CCheckStream::Unlock");
    return mutex;
}

void CCheckStream::CopyMove(const CFMPath& destination, const CFMPath& source, CFMError* error) {
    constexpr char kOrigin[] = "CCheckStream::CopyMove";
    for (const CFMPath* path : {&destination, &source}) {
        Demand(!path->IsStorage() && !IsRegistered(path->GetFullName()), error, kOrigin);
    }
    // Comes after the loop, when both paths are known to be streams that are not registered.
    Demand(!OverlapsStream(destination.GetFullName(), source.GetFullName()), error, kOrigin);
}

void CCheckStream::Remove(const CFMPath& path, CFMError* error) {
    Demand(!path.IsStorage() && !IsRegisteredInAnyForm(path.GetFullName()), error, "CCheckStream::Remove");
}

void CCheckStream::GetMemFilePtr(const CFileHandle* handle, CFMError* error) {
    IsOpened(handle, error);
    // Compares the exact type, so a handle of any other type is refused even when it is open.
    Demand(handle->m_Type == kMemoryStream, error, "CCheckStream::GetMemFilePtr");
}

void CCheckStorage::Open(const CFMPath& path, uint32_t mode, CFMError* error) {
    if (path.IsStream()) RaiseError(error, FM_INVALID_NAME, "CCheckStorage::Open");
    CheckOpModeForStorage(path.GetFullName(), mode, error);
}

void CCheckStorage::OpenStream(const CFileHandle* parent, const std::string& name, uint32_t mode, CFMError* error) {
    // Must come first, since the next line dereferences the parent. The worker then builds the
    // full name under which the mode is compared with other opens.
    CFMFile& worker = CheckParent(parent, error, "CCheckStorage::OpenStream");
    CheckOpModeForStream(worker.GetStreamFMName(*parent, name), mode, error);
}

void CCheckStorage::OpenStorage(const CFileHandle* parent, const std::string& name, uint32_t mode, CFMError* error) {
    CFMFile& worker = CheckParent(parent, error, "CCheckStorage::OpenStorage");
    CheckOpModeForStorage(worker.GetStorageFMName(*parent, name), mode, error);
}

void CCheckStorage::MoveCopyElement(const CFileHandle* storage, const CFileHandle* destination, const std::string& name,
                                    CFMError* error) {
    // Proves both handles open before the storage's name is read. The element's name is appended
    // without its kind, which IsClosed allows for by trying every form.
    CopyTo(storage, destination, error);
    IsClosed(storage->m_Name + name, error);
}

void CCheckStorage::RemoveOrRenameElement(const CFileHandle* storage, const std::string& name, CFMError* error) {
    IsOpened(storage, error);
    IsClosed(storage->m_Name + name, error);
}

}  // namespace tav

/*
 * Implements storage objects, which pair a registered handle with a worker for the back end that
 * the handle's type selects. Opening creates the worker, runs the checks, opens the element
 * through the worker and stores the handle last, so a set m_Handle means that the open succeeded.
 * Children are opened through the two OpenChild functions, which also hand them this storage's
 * handle as parent. Close passes the handle to CloseElement and then drops handle, parent and
 * worker together. Opening, closing and removing by name happen under LockOpenAndClose, and
 * failures are mostly recorded in m_ErrObj.
 */
#include <tav/fm_throwing.hpp>

#include "filemanager/backends/compound_file.h"
#include "filemanager/core/checks.h"
#include "filemanager/interface/element.h"
#include "filemanager/paths/identity.h"
#include "platform/compound/store.h"
#include "platform/paths.h"
#include "platform/scope_exit.h"
#include "platform/text.h"

using namespace tav;

namespace {

// Shared by both ends of CopyElementTo, which adds the read or write access.
constexpr uint32_t kElementCopyMode = FM_SHARE_EXCLUSIVE | FM_DIRECT;

/// Makes `storage` a part of the copy that `above` belongs to, and tells whether there is one.
bool InheritCopyOwner(CFileHandle& storage, const CFileHandle& above) {
    // The part gets a fresh copy record that takes over nothing but the owner's number.
    if (!above.m_pCopyInfo) return false;
    storage.m_pCopyInfo.emplace().m_OwnerNumber = above.m_pCopyInfo->m_OwnerNumber;
    return true;
}

// Only the back ends are compared, so other bits of the two types may differ.
void RequireSameBackEnd(const CFileHandle& own, const CFileHandle& other, const char* origin) {
    if (BackEndOf(own.m_Type) != BackEndOf(other.m_Type)) RaiseError(own.m_pError, FM_ACCESS_DENIED, origin);
}

// The part of the name that fits is in the buffer even when the error is recorded.
void CopyName(const std::string& name, char* buffer, int length, CFMError* error, const char* origin) {
    if (CopyWholeCharacters(buffer, length, name) < name.size()) RecordError(error, FM_BUFFER_TOO_SMALL, origin);
}

/// A name that is cut is not reported. At the end, a compound storage answers with an empty stream entry.
void ReportEntry(const CFileHandle& storage, std::optional<StorageEntry> entry, char* buffer, int length,
                 uint16_t& type, bool& found) {
    // Taken before the next line can fill in an empty entry, since `found` must still be false at
    // the end of the listing.
    const bool isElement = entry.has_value();
    if (!entry && BackEndOf(storage.m_Type) == FM_TYPE_COMPOUND) entry.emplace();
    if (entry) {
        CopyIntoBuffer(entry->name, buffer, length, nullptr);
        type = entry->kind;
    }
    type |= BackEndOf(storage.m_Type);
    found = isElement;
}

}  // namespace

CFMStorageExcp::CFMStorageExcp() = default;

CFMStorageExcp::CFMStorageExcp(const char* name, uint32_t mode) { Open(name, mode); }

// Copying opens the element a second time, so the source must be open. Assignment is more lenient:
// from a closed source it just leaves this object closed.
CFMStorageExcp::CFMStorageExcp(const CFMStorageExcp& source) { OpenAgain(source); }

CFMStorageExcp& CFMStorageExcp::operator=(const CFMStorageExcp& source) {
    // Without this test, closing this object would also close the source it is about to reopen.
    if (&source == this) return *this;
    if (m_Handle) Close();
    m_ErrObj = source.m_ErrObj;
    if (source.m_Handle) OpenAgain(source);
    return *this;
}

CFMStorageExcp::~CFMStorageExcp() {
    // A destructor that lets an exception out ends the program, so a caller who needs to know
    // about a failed close has to call Close first.
    if (m_Handle) IgnoringFailures([&] { Close(); });
}

bool CFMStorageExcp::IsOpen() const { return m_Handle != nullptr; }

_FM_ERROR CFMStorageExcp::GetLastError() const { return m_ErrObj.get_m_Id(); }

void CFMStorageExcp::WriteLog(const char* text) const { TraceElement(text, m_Handle.get()); }

// Whatever this object had open is closed here, before the new element is checked or opened. A
// failing Open therefore leaves the object closed, not on its earlier storage. The old worker is
// dropped first, so that none for the wrong back end stays if CreateWorker fails.
void CFMStorageExcp::Initialize(uint32_t type, uint32_t mode) {
    if (m_Handle) Close();
    m_pWorker.reset();
    m_pWorker = CreateWorker("", type, mode, &m_ErrObj);
}

// Also ends the hold on the parent, whose handle may have outlived the storage object it came
// from.
void CFMStorageExcp::Finish() {
    m_Handle.reset();
    m_ParentHandle.reset();
    m_pWorker.reset();
}

/// Takes over a storage that another object has opened.
void CFMStorageExcp::Adopt(HandlePtr handle) {
    // The new worker and the handle are ready before the old storage is closed, so a failure to
    // create the worker leaves the old one open. The order also serves OpenChild, where the object
    // that adopts may be the one the child was opened from.
    std::unique_ptr<CFMFile> worker = CreateWorker("", handle->m_Type, handle->m_Mode, &m_ErrObj);
    OpenedElement opened(*worker, std::move(handle));
    if (m_Handle) Close();
    m_Handle = opened.Register(&m_ErrObj);
    m_pWorker = std::move(worker);
}

// The lock is taken before the source is checked, so that its handle cannot be closed between the
// check and the second open by a thread that goes through Close.
void CFMStorageExcp::OpenAgain(const CFMStorageExcp& source) {
    RequireFileManager(&m_ErrObj);
    const CFMLock lock = LockOpenAndClose();
    CCheck::IsOpened(source.m_Handle.get(), &m_ErrObj);
    const CFileHandle& first = *source.m_Handle;
    Initialize(first.m_Type, first.m_Mode);
    // The creating flags are taken out of the mode, because the element exists and a second open
    // must not create it anew.
    OpenedElement opened(*m_pWorker, m_pWorker->Open(first.m_Name, WithoutCreating(first.m_Mode), &m_ErrObj));
    m_Handle = opened.Register(&m_ErrObj);
}

void CFMStorageExcp::Open(const char* name, uint32_t mode) {
    RunOperation(&m_ErrObj, "CFMStorage::Open", [&] {
        const CFMLock lock = LockOpenAndClose();
        const CFMPath path(NameFrom(name));
        Initialize(path.m_Flags, mode);
        CCheckStorage::Open(path, mode, &m_ErrObj);
        OpenedElement opened(*m_pWorker, m_pWorker->Open(path.GetFullName(), mode, &m_ErrObj));
        // Climbs from the nearest parent upwards and stops at the first one that belongs to a
        // copy, so with nested copies the innermost owner is inherited.
        for (const CFileHandle* above = opened->m_Parent.get(); above; above = above->m_Parent.get()) {
            if (InheritCopyOwner(*opened, *above)) break;
        }
        m_Handle = opened.Register(&m_ErrObj);
    });
}

// Even after FMQuit the data go to the back end, before the missing register is reported.
void CFMStorageExcp::Close() {
    if (!m_Handle) RequireFileManager(&m_ErrObj);
    RaisingFailures(&m_ErrObj, "CFMStorage::Close", [&] {
        const CFMLock lock = LockOpenAndClose();
        // Checked before the scope guard is set up, so a refused close leaves the storage open and
        // usable.
        CCheck::Close(m_Handle.get(), &m_ErrObj);
        // Finish runs even if CloseElement raises, so the object ends up closed either way. As the
        // guard is declared after the lock, it runs while the lock is still held.
        const ScopeExit finish([&] { Finish(); });
        CloseElement(*m_pWorker, *m_Handle);
    });
}

// Creating differs from opening in the added FM_CREATE and in the flag that selects
// AfterCreateStream over AfterOpenStream.
void CFMStorageExcp::CreateStream(const char* name, uint32_t mode, CFMStreamExcp& stream) {
    RunOperation(&m_ErrObj, "CFMStorage::CreateStream", [&] { OpenChild(name, mode | FM_CREATE, stream, true); });
}

void CFMStorageExcp::OpenStream(const char* name, uint32_t mode, CFMStreamExcp& stream) {
    RunOperation(&m_ErrObj, "CFMStorage::OpenStream", [&] { OpenChild(name, mode, stream, false); });
}

void CFMStorageExcp::CreateStorage(const char* name, uint32_t mode, CFMStorageExcp& storage) {
    RunOperation(&m_ErrObj, "CFMStorage::CreateStorage", [&] { OpenChild(name, mode | FM_CREATE, storage, true); });
}

void CFMStorageExcp::OpenStorage(const char* name, uint32_t mode, CFMStorageExcp& storage) {
    RunOperation(&m_ErrObj, "CFMStorage::OpenStorage", [&] { OpenChild(name, mode, storage, false); });
}

// Opens a stream of this storage into `stream`. Failures up to the registration go to this
// storage's error object, and the registration uses the stream's own.
void CFMStorageExcp::OpenChild(const char* name, uint32_t mode, CFMStreamExcp& stream, bool create) const {
    const CFMLock lock = LockOpenAndClose();
    const std::string element = NameFrom(name);
    // Has to come first, as the lines below use m_Handle and m_pWorker without testing them.
    CCheckStorage::OpenStream(m_Handle.get(), element, mode, &m_ErrObj);
    const std::string fullName = m_pWorker->GetStreamFMName(*m_Handle, element);
    const uint32_t type = BackEndOf(m_Handle->m_Type) | FM_KIND_STREAM;
    // Closes whatever `stream` had open, even if opening the new element then fails.
    stream.Initialize(fullName, type, mode);

    CFMFile& worker = *stream.m_pWorker;
    // With a working copy the stream is opened inside that copy, while its handle is filled with
    // the name made from the storage's own handle.
    CFileHandle& parent = m_Handle->Working();
    OpenedElement opened(worker, worker.OpenStream(parent, element, mode, &m_ErrObj));
    opened->Fill(fullName, mode, type, &m_ErrObj);
    if (create) {
        worker.AfterCreateStream(parent, *opened);
    } else {
        worker.AfterOpenStream(parent, *opened);
    }
    // The stream lives in this storage's working copy, which must not be removed under it.
    if (m_Handle->HasWorkingCopy() && !opened->m_Parent) opened->m_Parent = m_Handle->ShareHandle();
    stream.m_Handle = opened.Register(&stream.m_ErrObj);
    // Shares ownership of the storage's handle, so it stays valid for the stream's Commit even if
    // the storage object is closed first.
    stream.m_ParentHandle = m_Handle;
}

// Opens a child storage into `storage`. Unlike the stream case, the worker made here serves just
// this opening, since Adopt creates the one that the object keeps.
void CFMStorageExcp::OpenChild(const char* name, uint32_t mode, CFMStorageExcp& storage, bool create) const {
    const CFMLock lock = LockOpenAndClose();
    const std::string element = NameFrom(name);
    CCheckStorage::OpenStorage(m_Handle.get(), element, mode, &m_ErrObj);
    const std::string fullName = m_pWorker->GetStorageFMName(*m_Handle, element);
    const uint32_t type = m_Handle->m_Type;

    // A storage in a copy-on-write storage joins that one's copy, unless it is transacted itself.
    const bool joinsCopy =
        !m_Handle->HasWorkingCopy() && (m_Handle->m_Mode & FM_COPYONWRITE) && !(mode & FM_TRANSACTED);
    // Take a parent with FM_COPYONWRITE and no working copy: a child without FM_TRANSACTED is
    // opened by a worker with the parent's mode, and one with it by a worker with its own. The
    // child's handle records the caller's mode in both cases.
    const std::unique_ptr<CFMFile> worker = CreateWorker("", type, joinsCopy ? m_Handle->m_Mode : mode, &m_ErrObj);
    HandlePtr child = worker->OpenStorage(*m_Handle, element, mode, &m_ErrObj);
    child->Fill(fullName, mode, type, &m_ErrObj);
    // A newly created storage belongs to the same copy as the place it was created in, hence the
    // working handle and not m_Handle itself.
    if (create) InheritCopyOwner(*child, m_Handle->Working());
    if (type == kCompoundStorage) child = AttachChild(m_Handle->ShareHandle(), std::move(child));

    // Adopt would otherwise drop the last hold on the parent's handle when it closes the old
    // storage.
    std::shared_ptr<CFileHandle> parent = m_Handle;  // `storage` may be this very object.
    storage.Adopt(std::move(child));
    storage.m_ParentHandle = std::move(parent);
}

void CFMStorageExcp::Commit() {
    RunOperation(&m_ErrObj, "CFMStorage::Commit", [&] {
        CCheck::IsOpened(m_Handle.get(), &m_ErrObj);
        // The parent handle is null for a storage opened by name and set for one opened through
        // another storage.
        m_pWorker->Commit(*m_Handle, m_ParentHandle.get());
    });
}

void CFMStorageExcp::Revert() {
    RunOperation(&m_ErrObj, "CFMStorage::Revert", [&] {
        CCheck::IsOpened(m_Handle.get(), &m_ErrObj);
        m_pWorker->Revert(*m_Handle);
    });
}

// The worker of this storage does the whole copy, so both sides must share a back end. The data go
// to the other storage's working handle.
void CFMStorageExcp::CopyTo(const CFMStorageExcp& other) {
    constexpr char kOrigin[] = "CFMStorage::CopyTo";
    RunOperation(&m_ErrObj, kOrigin, [&] {
        CCheck::CopyTo(m_Handle.get(), other.m_Handle.get(), &m_ErrObj);
        RequireSameBackEnd(*m_Handle, *other.m_Handle, kOrigin);
        m_pWorker->CopyTo(*m_Handle, other.m_Handle->Working());
    });
}

// Handled inside one back end by a single worker call. CopyElementTo goes through streams instead
// and has no such limit.
void CFMStorageExcp::MoveElementTo(const char* name, const CFMStorageExcp& destination, const char* destinationName) {
    constexpr char kOrigin[] = "CFMStorage::MoveElementTo";
    RunOperation(&m_ErrObj, kOrigin, [&] {
        CCheckStorage::MoveCopyElement(m_Handle.get(), destination.m_Handle.get(), NameFrom(name), &m_ErrObj);
        RequireSameBackEnd(*m_Handle, *destination.m_Handle, kOrigin);
        m_pWorker->MoveElementTo(*m_Handle, NameFrom(name), destination.m_Handle->Working(), NameFrom(destinationName));
    });
}

void CFMStorageExcp::CopyElementTo(const char* name, const CFMStorageExcp& destination, const char* destinationName) {
    constexpr char kOrigin[] = "CFMStorage::CopyElementTo";
    RunOperation(&m_ErrObj, kOrigin, [&] {
        CCheckStorage::MoveCopyElement(m_Handle.get(), destination.m_Handle.get(), NameFrom(name), &m_ErrObj);
        CFMStreamExcp source;
        CFMStreamExcp target;
        OpenChild(name, kElementCopyMode | FM_READ, source, false);
        // Tested before the destination is opened with FM_CREATE, so an element is refused as its
        // own target before anything is created over it.
        if (OverlapsStream(source.m_Handle->m_Name, destination.m_Handle->m_Name + NameFrom(destinationName))) {
            RaiseError(&m_ErrObj, FM_SHARE_VIOLATION, "CCheck::CheckOpModeForStream");
        }
        destination.OpenChild(destinationName, kElementCopyMode | FM_READWRITE | FM_CREATE, target, true);
        const uint32_t size = source.GetStreamSize();
        // CopyTo returns what it has written, and anything short of the full size counts as a
        // failed copy.
        if (source.CopyTo(target, size) != size) RaiseError(&m_ErrObj, FM_WRITE_ERROR, kOrigin);
        // Closed by hand because the destructor would swallow a failure that comes up while
        // closing.
        target.Close();
    });
}

void CFMStorageExcp::RemoveElement(const char* name, bool force) {
    RunOperation(&m_ErrObj, "CFMStorage::RemoveElement", [&] {
        CCheckStorage::RemoveOrRenameElement(m_Handle.get(), NameFrom(name), &m_ErrObj);
        m_pWorker->RemoveElement(*m_Handle, NameFrom(name), force);
    });
}

void CFMStorageExcp::RenameElement(const char* oldName, const char* newName) {
    RunOperation(&m_ErrObj, "CFMStorage::RenameElement", [&] {
        CCheckStorage::RemoveOrRenameElement(m_Handle.get(), NameFrom(oldName), &m_ErrObj);
        m_pWorker->RenameElement(*m_Handle, NameFrom(oldName), NameFrom(newName));
    });
}

// The buffer is checked before the storage, so a bad buffer is what a closed storage reports too.
void CFMStorageExcp::GetStorageName(char* buffer, int length) {
    constexpr char kBufferOrigin[] = "CFMStorageExcp::GetStorageName";
    RunOperation(&m_ErrObj, "CFMStorage::GetStorageName", [&] {
        RequireBuffer(buffer, length, nullptr, kBufferOrigin);
        CCheck::IsOpened(m_Handle.get(), &m_ErrObj);
        CopyName(m_Handle->m_Name, buffer, length, &m_ErrObj, kBufferOrigin);
    });
}

void CFMStorageExcp::GetRelativeStorageName(const char* name, char* buffer, int length) {
    constexpr char kBufferOrigin[] = "CFMStorageExcp::GetRelativeStorageName";
    RunOperation(&m_ErrObj, "CFMStorage::GetRelativeStorageName", [&] {
        RequireBuffer(buffer, length, nullptr, kBufferOrigin);
        CCheck::IsOpened(m_Handle.get(), &m_ErrObj);
        // Uses the naming call that OpenChild uses, so the result is the name such a child would
        // be opened under.
        CopyName(m_pWorker->GetStorageFMName(*m_Handle, NameFrom(name)), buffer, length, &m_ErrObj, kBufferOrigin);
    });
}

void CFMStorageExcp::GetParentStorage(CFMStorageExcp& parent) {
    RunOperation(&m_ErrObj, "CFMStorage::GetParentStorage", [&] {
        CCheck::IsOpened(m_Handle.get(), &m_ErrObj);
        // Opens the parent afresh by name, with this storage's mode minus creation. Name and mode
        // are worked out before Open closes anything, so `parent` may be this very object.
        parent.Open(CFMPath(m_Handle->m_Name).GetParentName().c_str(), WithoutCreating(m_Handle->m_Mode));
    });
}

void CFMStorageExcp::GetStorageType(uint16_t& type) {
    RunOperation(&m_ErrObj, "CFMStorage::GetStorageType", [&] {
        CCheck::IsOpened(m_Handle.get(), &m_ErrObj);
        // Keeps the low 16 bits of the type: 0x12345 would come out as 0x2345.
        type = static_cast<uint16_t>(m_Handle->m_Type);
    });
}

void CFMStorageExcp::EnumFirstElement(const char* pattern, char* buffer, int length, uint16_t& type, bool& found) {
    RunOperation(&m_ErrObj, "CFMStorage::EnumFirstElement", [&] {
        CCheck::IsOpened(m_Handle.get(), &m_ErrObj);
        ReportEntry(*m_Handle, m_pWorker->EnumFirstElement(*m_Handle, NameFrom(pattern)), buffer, length, type, found);
    });
}

// Gets neither pattern nor position from the caller, so EnumFirstElement must have started the
// listing on this storage.
void CFMStorageExcp::EnumNextElement(char* buffer, int length, uint16_t& type, bool& found) {
    RunOperation(&m_ErrObj, "CFMStorage::EnumNextElement", [&] {
        CCheck::IsOpened(m_Handle.get(), &m_ErrObj);
        ReportEntry(*m_Handle, m_pWorker->EnumNextElement(*m_Handle), buffer, length, type, found);
    });
}

bool CFMStorageExcp::IsExistingElement(const char* name) {
    return RunOperation(&m_ErrObj, "CFMStorage::IsExistingElement", [&] {
        CCheck::IsOpened(m_Handle.get(), &m_ErrObj);
        return m_pWorker->IsExistingElement(*m_Handle, NameFrom(name));
    });
}

// Reports no error: a closed storage and one of another back end both give null.
IPropertySetStorage* CFMStorageExcp::GetIPropertySetStorage() {
    if (!m_Handle || !m_Handle->IsOpened() || !(m_Handle->m_Type & FM_TYPE_COMPOUND)) return nullptr;
    return CCompoundFile::GetPropertySetStorage(*m_Handle);
}

bool CFMStorageExcp::IsExistingStorage(const char* name) {
    RequireFileManager(nullptr);
    const CFMLock lock = LockOpenAndClose();
    const CFMPath path(NameFrom(name));
    // A name that does not denote a storage answers false without the back end being asked.
    return path.IsStorage() && GetFileWorker(path.m_Flags, nullptr).IsExistingStorage(path);
}

bool CFMStorageExcp::IsItCompoundStorage(const char* name) {
    return RunOperation(nullptr, "CFMStorage::IsItCompoundStorage", [&] {
        const CFMPath path(NameFrom(name));
        // The whole value is compared, so the name of a stream inside a compound file gives false
        // as well.
        if (path.m_Flags != kCompoundStorage) return false;
        // The test is made on the file that holds the storage, not on the inner storage named by
        // the path.
        return compound::Storage::IsCompoundFile(GetFileWorker(path.m_Flags, nullptr).GetRootStorageFullName(path));
    });
}

void CFMStorageExcp::Remove(const char* name, bool force) {
    RunOperation(nullptr, "CFMStorage::Remove", [&] {
        // Held over check and removal, so that no open under the same lock can slip in between.
        const CFMLock lock = LockOpenAndClose();
        const CFMPath path(NameFrom(name));
        CCheck::IsClosed(path.GetFullName(), nullptr);
        GetFileWorker(path.m_Flags, nullptr).Remove(path.GetFullName(), nullptr, force);
    });
}

// Gives the temporary folder itself and creates nothing in it. A folder name that does not fit is
// cut without an error.
void CFMStorageExcp::GetTempStorageName(char* buffer, int length) {
    RaisingFailures(nullptr, "CFMStorage::GetTempStorageName", [&] {
        const std::string folder = TempFolder();
        if (folder.empty()) RaiseError(nullptr, FM_FAILURE, "CFMStorageExcp::GetTempStorageName");
        CopyWholeCharacters(buffer, length, folder);
    });
}

/*
 * Routes each stream call to the element itself or to its temporary copy. The opening methods look
 * up or make a CopyInfo record, and OpenElement attaches it to the handle; from then on SideOf
 * picks the worker by the record's m_OnCopy. BeforeWrite has to come before a handle's first
 * change, because it swaps the handle for one on the copy and enters the copy in the open-file
 * register, where later opens find it. Commit and Revert both run through Synchronise, which
 * carries data between the two sides, for a storage by walking down its copy.
 */
#include "filemanager/wrappers/copy_on_write.h"

#include <utility>

#include "filemanager/core/manager.h"
#include "filemanager/wrappers/temporary_copy.h"
#include "platform/scope_exit.h"

namespace tav {
namespace {

/// For the steps that move data between a primary and its copy.
constexpr uint32_t kCopyingMode = FM_SHARE_DENY_NONE | FM_DIRECT | FM_READWRITE;

// Raised when the register no longer links the owner's name to the copy that a record refers to.
[[noreturn]] void RaiseOwnerIsGone(CFMError* error) { RaiseError(error, FM_REGISTER_ERROR, "CCheckCpyOnWr::BWrite"); }

[[noreturn]] void RaiseNotOnCopies(const CFileHandle& handle, const char* origin) {
    RaiseError(handle.m_pError, FM_COPYONWRITE_ERROR, origin);
}

// Both opening methods that take a parent call this first, so that no copy is reserved for a name
// below a memory file.
void RefuseInMemory(const CFileHandle& parent, CFMError* error, const char* origin) {
    if (BackEndOf(parent.m_Type) == FM_TYPE_MEMORY) RaiseError(error, FM_ACCESS_DENIED, origin);
}

/// The copy of a stream of a compound file is a plain file, unless it lies in the copy of a storage.
CFMFile& WorkerOf(const CopyInfo& record) { return GetFileWorker(CFMPath(record.m_CopyName).m_Flags, nullptr); }

/// Empty for the element that owns the copy.
std::string RelativeName(const CopyInfo& record) { return record.m_CopyName.substr(record.place->name.size()); }

/// The record of an element that has a copy to itself, which it shares with other opens of its name.
CopyInfo OwnCopy(const std::string& name, CFMError* error) {
    // A link in the register means that an earlier open of this name has a place already. The
    // record then takes over the linked name, and the link's flag as m_OnCopy, so the new handle
    // starts on the copy if a write has made it.
    const auto files = OpenFiles();
    CopyInfo record;
    record.place = files->GetLinkedCopy(name);
    if (record.place) {
        record.m_OnCopy = files->GetLinkNameAndFlag(name, record.m_CopyName);
    } else {
        // The place is reserved now, but the primary's content goes into it only at the first
        // write, in MakeCopy.
        record.place = TemporaryCopy::Create(name, error);
        record.m_CopyName = record.place->name;
    }
    return record;
}

/// The record of an element in the copy that `storage` owns or takes part in.
std::optional<CopyInfo> CopyThrough(const CFileHandle& storage, const std::string& name, CFMError* error) {
    // A storage that has no record can still lie below one that has a copy, so the search goes by
    // name alone.
    if (!storage.m_pCopyInfo) return FindCopyAbove(name);
    std::shared_ptr<TemporaryCopy> place = storage.m_pCopyInfo->place;
    // A record may hold no place but just its owner's number. The place is then found in two
    // steps: from the number to the owner's handle, and from that handle's name to the linked
    // copy.
    if (!place) {
        const auto files = OpenFiles();
        const CFileHandle* owner = files->FindRegisteredByNumber(storage.m_pCopyInfo->m_OwnerNumber);
        if (owner) place = files->GetLinkedCopy(owner->m_Name);
    }
    // The pointers are compared, not the names: if the owner was closed and opened again, the same
    // name may be linked to a newer copy, which this storage has no part in.
    if (!place || OpenFiles()->GetLinkedCopy(place->ownerName) != place) RaiseOwnerIsGone(error);
    // Passing the place matters when copies are nested, since FindCopyAbove would otherwise return
    // the topmost one.
    return FindCopyAbove(name, place.get());
}

// The register keeps this in two ways. An owner has a flag beside its link; an element inside a
// storage's copy is listed under the owner by its relative name. With a place named "tmp1|" and a
// copy named "tmp1|data", RelativeName cuts five characters and "data" is looked up.
bool IsCopyMade(const CopyInfo& record) {
    const std::string relativeName = RelativeName(record);
    if (!relativeName.empty()) return OpenFiles()->HasRelativeName(record.place->ownerName, relativeName);
    std::string linkName;
    return OpenFiles()->GetLinkNameAndFlag(record.place->ownerName, linkName) && linkName == record.m_CopyName;
}

/// Tells later opens whether the stream's copy has been made.
void BWrite(const CopyInfo& record, bool made) {
    const auto files = OpenFiles();
    const std::string& owner = record.place->ownerName;
    const std::string relativeName = RelativeName(record);
    if (relativeName.empty()) {
        // The same two cases as in IsCopyMade, which has to read what is written here.
        files->SetLinkFlag(owner, made);
    } else if (made) {
        files->AddRelativeName(owner, relativeName);
    } else {
        // Removal goes by the owner's number, whereas adding goes by its name.
        files->RemoveRelativeName(files->GetFirstRegisteredNumber(owner), relativeName);
    }
}

// Makes the storages between the place and the stream, outermost first, so that each finds its
// parent there. With a place of 2 parts and a copy name of 5, depths 3 and 4 are made; the fifth
// part is the stream itself. For an element that owns its copy both names have equally many parts,
// and the loop does not run.
void CreateStoragesAbove(const CopyInfo& record, CFMError* error) {
    CFMFile& worker = WorkerOf(record);
    const CFMPath path(record.m_CopyName);
    for (size_t depth = CFMPath(record.place->name).Parts().size() + 1; depth < path.Parts().size(); ++depth) {
        const CFMPath storage(path.Compose(path.Parts().first(depth)));
        // A storage that is there stays as it is: copies of other streams may lie in it.
        if (worker.IsExistingStorage(storage)) continue;
        worker.Close(*worker.Open(storage.m_Path, kCopyingMode | FM_CREATE, error));
    }
}

}  // namespace

bool NeedsCopyOnWrite(const std::string& name) { return FindCopyAbove(name).has_value(); }

// The side is chosen anew at each call, and the handle must have been opened by the worker that is
// chosen here. So m_OnCopy may change only together with the handle that it describes.
CFMFile& CCheckCpyOnWr::SideOf(const CFileHandle& handle) const {
    return handle.IsOnCopy() ? *handle.m_pCopyInfo->worker : *m_pPrimary;
}

HandlePtr CCheckCpyOnWr::Open(const std::string& name, uint32_t mode, CFMError* error) {
    const CFMPath path(name);
    // A memory file can be opened only as a whole, not by a name that leads into a storage.
    if (path.BackEnd() == FM_TYPE_MEMORY && (path.IsStorage() || !path.m_StoragePath.empty())) {
        RaiseError(error, FM_ACCESS_DENIED, "CCPYMemoryFile::Open");
    }
    // Here FM_COPYONWRITE comes first: the element gets a copy to itself even below a storage that
    // has one. Without that mode it joins the copy of a storage above it, or is worked directly if
    // there is none.
    return OpenElement(name, mode, mode & FM_COPYONWRITE ? OwnCopy(name, error) : FindCopyAbove(name), error,
                       [&](uint32_t primaryMode) { return m_pPrimary->Open(name, primaryMode, error); });
}

HandlePtr CCheckCpyOnWr::OpenStream(CFileHandle& parent, const std::string& name, uint32_t mode, CFMError* error) {
    RefuseInMemory(parent, error, "CCPYMemoryFile::OpenStream");
    const std::string fullName = GetStreamFMName(parent, name);
    // In contrast to Open, the copy of the storage comes first here. A copy of the stream's own is
    // the fallback, for when FM_USECOPY is not set or no storage above has a copy.
    std::optional<CopyInfo> record = mode & FM_USECOPY ? CopyThrough(parent, fullName, error) : std::nullopt;
    if (!record && (mode & FM_COPYONWRITE)) record = OwnCopy(fullName, error);
    HandlePtr stream = OpenElement(fullName, mode, std::move(record), error, [&](uint32_t primaryMode) {
        return m_pPrimary->OpenStream(parent, name, primaryMode, error);
    });
    stream->m_AltName = parent.Location() + name;
    return stream;
}

HandlePtr CCheckCpyOnWr::OpenStorage(CFileHandle& parent, const std::string& name, uint32_t mode, CFMError* error) {
    RefuseInMemory(parent, error, "CCPYMemoryFile::OpenStorage");
    const std::string fullName = GetStorageFMName(parent, name);
    // Nothing in a transacted storage takes part in a copy above that.
    std::optional<CopyInfo> record = parent.Working().m_pCopyInfo ? CopyThrough(parent, fullName, error) : std::nullopt;
    // As for a stream, an own copy is made only if the storage takes part in no other.
    if (!record && (mode & FM_COPYONWRITE)) record = OwnCopy(fullName, error);
    return OpenElement(fullName, mode, std::move(record), error,
                       [&](uint32_t primaryMode) { return m_pPrimary->OpenStorage(parent, name, primaryMode, error); });
}

/// An element without a record has no copy to take part in, and is worked directly.
HandlePtr CCheckCpyOnWr::OpenElement(const std::string& name, uint32_t mode, std::optional<CopyInfo> record,
                                     CFMError* error, const PrimaryOpener& openPrimary) {
    if (record) record->worker = &WorkerOf(*record);
    // The copy is opened only if it has been made and the content is to be kept. With FM_CREATE,
    // or before the first write, the primary is opened.
    const bool hasCopy = record && record->m_OnCopy;
    const bool startsAnew = mode & FM_CREATE;
    HandlePtr handle = hasCopy && !startsAnew ? record->worker->Open(record->m_CopyName, Unwrapped(mode), error)
                                              : openPrimary(Unwrapped(mode));
    // The new primary replaces what the copy held. The copy is emptied and marked as not made, or
    // later opens would still read the old content from it. Clearing m_OnCopy also keeps the
    // record in step with the handle, which has just been opened on the primary.
    if (hasCopy && startsAnew) {
        const HandlePtr copy = record->worker->Open(record->m_CopyName, kCopyingMode, error);
        record->worker->SetStreamSize(*copy, 0);
        record->worker->Close(*copy);
        record->m_OnCopy = false;
        BWrite(*record, false);
    }
    // The number 0 stands for an owner that is not yet known, as the handle did not exist when
    // OwnCopy built the record. A record from FindCopyAbove brings the storage's number along.
    if (record && record->m_OwnerNumber == 0) record->m_OwnerNumber = handle->m_Number;
    handle->Fill(name, mode, CFMPath(name).m_Flags, error);
    // The record goes in last, since the steps above still read and change it.
    handle->m_pCopyInfo = std::move(record);
    return handle;
}

HandlePtr CCheckCpyOnWr::Clone(CFileHandle& handle) {
    RaiseError(handle.m_pError, FM_ACCESS_DENIED, "CCPYMemoryFile::Clone");
}

// A working copy is kept in use through the transacted storage that owns it.
void CCheckCpyOnWr::AfterOpenStream(CFileHandle& parent, CFileHandle& stream) {
    // The shared parent stays in use as long as its stream refers to it. A stream on the copy was
    // opened by the copy's full name, not through this parent, and has no need of it.
    if (stream.m_Type == kCompoundStream && !stream.IsOnCopy() && !parent.m_Temporary) {
        stream.m_Parent = parent.ShareHandle();
    }
}

// Only an element that owns its copy sets the link; one inside a storage's copy finds it through
// the owner's name. OwnCopy relies on this link to let a second open of the same name share the
// copy.
void CCheckCpyOnWr::RegisterOpen(CFileHandle& handle) {
    CFMFile::RegisterOpen(handle);
    const std::optional<CopyInfo>& record = handle.m_pCopyInfo;
    if (record && record->place && RelativeName(*record).empty()) {
        OpenFiles()->SetLinkName(record->place->ownerName, record->m_CopyName, record->place);
    }
}

uint32_t CCheckCpyOnWr::Read(CFileHandle& handle, void* buffer, uint32_t count) {
    return SideOf(handle).Read(handle, buffer, count);
}

// Makes no copy by itself: on a handle that has not been through BeforeWrite, the data would go
// straight into the primary.
uint32_t CCheckCpyOnWr::Write(CFileHandle& handle, const void* data, uint32_t count) {
    return SideOf(handle).Write(handle, data, count);
}

uint32_t CCheckCpyOnWr::Seek(CFileHandle& handle, int64_t offset, uint32_t origin) {
    return SideOf(handle).Seek(handle, offset, origin);
}

bool CCheckCpyOnWr::SeekLengthens(CFileHandle& handle, int64_t offset, uint32_t origin) {
    return SideOf(handle).SeekLengthens(handle, offset, origin);
}

void CCheckCpyOnWr::BeforeWrite(HandlePtr& handle) {
    // Nothing to do for an element that is worked directly, nor for a handle that is on the copy
    // already, so repeated calls cost little.
    if (!handle->m_pCopyInfo || handle->IsOnCopy()) return;
    // Commit would carry the change past a primary that is open for reading.
    if (!AllowsWriting(handle->m_Mode)) Refuse("BeforeWrite", handle->m_pError);

    // Held until the old handle is closed, so that no other open comes between the check for an
    // existing copy in MakeCopy and the entry that BWrite makes. If MakeCopy fails, the caller
    // still has its handle on the primary.
    const CFMLock lock = LockOpenAndClose();
    HandlePtr copy = MakeCopy(*handle);
    CFMFile::RegisterOpen(*copy);
    BWrite(*copy->m_pCopyInfo, true);
    // The new handle was registered before this one is unregistered, so the element's name has an
    // open handle in the register throughout.
    const HandlePtr primary = std::exchange(handle, std::move(copy));
    // Runs after the Close below, even if that fails, and before the lock is released.
    const ScopeExit unregister([&] { IgnoringFailures([&] { UnregisterOpen(*primary); }); });
    m_pPrimary->Close(*primary);
}

/// A handle on the copy that stands for `primary`, at its position. A copy that another stream has made is joined.
HandlePtr CCheckCpyOnWr::MakeCopy(CFileHandle& primary) {
    const CopyInfo& record = *primary.m_pCopyInfo;
    CFMError* const error = primary.m_pError;
    CFMFile& worker = *record.worker;
    const bool isInStorage = !RelativeName(record).empty();
    // Without the owner, no Commit would take over what is written into the storage's copy. An own
    // copy needs no such check, because the record itself holds its place.
    if (isInStorage && OpenFiles()->GetLinkedCopy(record.place->ownerName) != record.place) RaiseOwnerIsGone(error);

    // FM_APPEND is carried over so that writes through the new handle go on appending.
    const uint32_t mode = kCopyingMode | (primary.m_Mode & FM_APPEND);
    HandlePtr copy;
    if (IsCopyMade(record)) {
        copy = worker.Open(record.m_CopyName, mode, error);
        // The copy may already differ from the primary, so only the position is taken from there.
        worker.Seek(*copy, m_pPrimary->Tell(primary), FM_SEEK_START);
    } else {
        CreateStoragesAbove(record, error);
        // The storage's Commit would take half a copy for the stream's new content.
        ScopeExit removeFragment([&] { IgnoringFailures([&] { worker.Remove(record.m_CopyName, nullptr, false); }); });
        // The file of an own copy was reserved along with its place, whose destructor removes it,
        // so it is left alone on failure.
        if (!isInStorage) removeFragment.Dismiss();
        copy = worker.Open(record.m_CopyName, mode | FM_CREATE, error);
        CopyDataBetween(*copy, worker, primary, *m_pPrimary);
        removeFragment.Dismiss();
    }
    // The handle goes on under the element's name, mode and type; the copy's name is kept in the
    // record alone.
    copy->Fill(primary.m_Name, primary.m_Mode, primary.m_Type, error);
    copy->m_Exclusive = primary.m_Exclusive;
    copy->m_AltName = primary.m_AltName;
    // The record is copied, not moved: the primary's handle has to keep its own, with m_OnCopy
    // unset, until it is closed.
    copy->m_pCopyInfo = record;
    copy->m_pCopyInfo->m_OnCopy = true;
    return copy;
}

void CCheckCpyOnWr::Synchronise(CFileHandle& handle, Direction direction) {
    CFMError* const error = handle.m_pError;
    if (IsStreamType(handle.m_Type)) {
        // Without a copy the handle reads the primary itself, and there is nothing to carry either
        // way.
        if (!handle.IsOnCopy()) return;
        // BeforeWrite closed the primary, so it is opened again for each Commit or Revert. The
        // handle itself stays on the copy afterwards.
        const HandlePtr primary = m_pPrimary->Open(handle.Location(), kCopyingMode, error);
        SynchroniseStream(*primary, handle, SideOf(handle), direction);
        if (direction == Direction::ToPrimary) m_pPrimary->Commit(*primary, nullptr);
        return m_pPrimary->Close(*primary);
    }

    std::optional<CopyInfo> record = handle.m_pCopyInfo;
    if (record && !record->place) record = CopyThrough(handle, handle.m_Name, error);
    // A nested storage appears in the copy only once a stream below it has been written. Until
    // then both directions have nothing to do.
    if (!record || !m_pPrimary->IsExistingStorage(CFMPath(record->m_CopyName))) return;
    const HandlePtr copy = m_pPrimary->Open(record->m_CopyName, kCopyingMode, error);
    SynchroniseStorage(handle, *copy, direction);
    m_pPrimary->Close(*copy);
    if (direction == Direction::ToPrimary) m_pPrimary->Commit(handle, nullptr);
}

void CCheckCpyOnWr::SynchroniseStream(CFileHandle& primary, CFileHandle& copy, CFMFile& copyWorker,
                                      Direction direction) {
    CFileHandle& target = direction == Direction::ToPrimary ? primary : copy;
    CFileHandle& source = direction == Direction::ToPrimary ? copy : primary;
    // Within one back end the worker copies by itself; otherwise each side has to be read or
    // written by its own worker.
    if (&copyWorker == m_pPrimary) return m_pPrimary->CopyData(target, source);
    // The side is told by its address, since primary and copy swap the parts of target and source
    // with the direction.
    const auto workerOf = [&](CFileHandle& side) -> CFMFile& { return &side == &copy ? copyWorker : *m_pPrimary; };
    CopyDataBetween(target, workerOf(target), source, workerOf(source));
}

/// A storage and its copy are of one back end. What only the primary holds is left alone.
void CCheckCpyOnWr::SynchroniseStorage(CFileHandle& primary, CFileHandle& copy, Direction direction) {
    CFMFile& worker = *m_pPrimary;
    CFMError* const error = primary.m_pError;
    // The copy is listed in both directions. If the primary holds a, b and c and only b was
    // written, Commit and Revert both touch b alone.
    for (auto entry = worker.EnumFirstElement(copy, "*.*"); entry; entry = worker.EnumNextElement(copy)) {
        const bool isStorage = entry->kind == FM_KIND_STORAGE;
        const auto openIn = [&](CFileHandle& parent) {
            HandlePtr child = isStorage ? worker.OpenStorage(parent, entry->name, kCopyingMode, error)
                                        : worker.OpenStream(parent, entry->name, kCopyingMode, error);
            // The children come straight from the worker, so their name, mode and type are filled
            // in here. The recursive call needs them: it takes the back end from m_Type and builds
            // further names on this one.
            child->Fill(isStorage ? GetStorageFMName(parent, entry->name) : GetStreamFMName(parent, entry->name),
                        kCopyingMode, BackEndOf(parent.m_Type) | entry->kind, error);
            return child;
        };
        const HandlePtr inPrimary = openIn(primary);
        const HandlePtr inCopy = openIn(copy);
        if (isStorage) {
            SynchroniseStorage(*inPrimary, *inCopy, direction);
        } else {
            SynchroniseStream(*inPrimary, *inCopy, worker, direction);
        }
        worker.Close(*inCopy);
        worker.Close(*inPrimary);
    }
}

// Gives the element's own name for a handle on the copy as well, since MakeCopy filled that in.
int CCheckCpyOnWr::GetElementName(CFileHandle& handle, char* buffer, int length) {
    return CopyIntoBuffer(handle.m_Name, buffer, length, nullptr);
}

// The two handles may belong to different back ends, so the data passes through reading and
// writing.
uint32_t CCheckCpyOnWr::CopyTo(CFileHandle& target, CFileHandle& source, uint32_t count) {
    return ReadAndWrite(target, source, count, "CCpyOnWrFile::Copy");
}

// There is no handle yet to take the error object from, so the caller's is used.
HandlePtr CCheckCpyOnWr::OpenRootStorage(const std::string&, uint32_t, CFMError* error) {
    RaiseError(error, FM_COPYONWRITE_ERROR, "CCpyOnWrFile::OpenRootStorage");
}

void CCheckCpyOnWr::GetMemFilePtr(CFileHandle& handle, uint8_t*&, uint32_t&) {
    RaiseNotOnCopies(handle, "CCpyOnWrFile::GetMemFilePtr");
}

void CCheckCpyOnWr::CopyTo(CFileHandle& target, CFileHandle&) {
    RaiseNotOnCopies(target, "CCpyOnWrFile::CopyElementTo");
}

void CCheckCpyOnWr::MoveElementTo(CFileHandle& storage, const std::string&, CFileHandle&, const std::string&) {
    RaiseNotOnCopies(storage, "CCpyOnWrFile::MoveElementTo");
}

void CCheckCpyOnWr::CopyElementTo(CFileHandle& storage, const std::string&, CFileHandle&, const std::string&) {
    RaiseNotOnCopies(storage, "CCpyOnWrFile::CopyElementTo");
}

void CCheckCpyOnWr::RemoveElement(CFileHandle& storage, const std::string&, bool) {
    RaiseNotOnCopies(storage, "CCpyOnWrFile::RemoveElement");
}

void CCheckCpyOnWr::RenameElement(CFileHandle& storage, const std::string&, const std::string&) {
    RaiseNotOnCopies(storage, "CCpyOnWrFile::RenameElement");
}

// Listing the primary leaves out no written stream: a copy is only made from a stream that was
// opened in the primary.
std::optional<StorageEntry> CCheckCpyOnWr::EnumFirstElement(CFileHandle& storage, const std::string& pattern) {
    return m_pPrimary->EnumFirstElement(storage, pattern);
}

std::optional<StorageEntry> CCheckCpyOnWr::EnumNextElement(CFileHandle& storage) {
    return m_pPrimary->EnumNextElement(storage);
}

bool CCheckCpyOnWr::IsExistingElement(CFileHandle& storage, const std::string& name) {
    return m_pPrimary->IsExistingElement(storage, name);
}

}  // namespace tav

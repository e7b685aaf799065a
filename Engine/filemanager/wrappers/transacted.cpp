/*
 * Works each element on a temporary working copy that its handle owns as m_pInner. OpenElement
 * makes that copy and lets Revert fill it; reads, writes and changes to a storage's elements then
 * go to the copy through m_pCopy. Commit carries the content back through m_pPrimary, after
 * CreatePrimary has opened the element if the handle was made for a new one. The three derived
 * classes supply the check of names, the kind of handle, and the step that hands an opened primary
 * over to an existing handle.
 */
#include "filemanager/wrappers/transacted.h"

#include "filemanager/backends/compound_file.h"
#include "filemanager/backends/memory_file.h"
#include "filemanager/backends/normal_file.h"
#include "filemanager/core/manager.h"
#include "filemanager/wrappers/temporary_copy.h"
#include "platform/scope_exit.h"

namespace tav {
namespace {

using Kind = CFMPathNode::Kind;

bool EndsIn(const CFMPath& path, Kind kind) { return !path.Parts().empty() && path.Parts().back().m_Kind == kind; }

/// The working copy of a compound storage is a compound file, and that of a compound stream a plain one.
class CTransactedFile final : public CCTransactedFile {
public:
    using CCTransactedFile::CCTransactedFile;

private:
    // Called by Open alone; elements that are opened through a parent do not pass here.
    void CheckName(const CFMPath& path, CFMError* error) const override {
        if (path.Parts().empty() || EndsIn(path, Kind::Drive) || EndsIn(path, Kind::Folder)) {
            RaiseError(error, FM_INVALID_NAME, "CTransactedFile::TOpen");
        }
    }

    // This handle stands for an element whose primary is not open yet. CreatePrimary fills it at
    // the first Commit.
    HandlePtr NewHandle() const override { return std::make_unique<CCompoundFileHandle>(NewHandleNumber()); }

    // Moving leaves the opened handle empty, so that its end does not close what the lasting
    // handle now owns.
    void TakeOver(CFileHandle& handle, CFileHandle& opened) const override {
        Compound(handle).m_pStorage = std::move(Compound(opened).m_pStorage);
        Compound(handle).m_pStream = std::move(Compound(opened).m_pStream);
    }
};

/// Serves files, but no folders.
class CTNormalFile final : public CCTransactedFile {
public:
    using CCTransactedFile::CCTransactedFile;

    HandlePtr OpenStorage(CFileHandle&, const std::string&, uint32_t, CFMError* error) override {
        RaiseError(error, FM_ACCESS_DENIED, "CTNormalFile::OpenStorage");
    }

private:
    void CheckName(const CFMPath& path, CFMError* error) const override {
        if (!EndsIn(path, Kind::File)) RaiseError(error, FM_ACCESS_DENIED, "CTNormalFile::Open");
    }

    HandlePtr NewHandle() const override { return std::make_unique<CNormalFileHandle>(); }

    void TakeOver(CFileHandle& handle, CFileHandle& opened) const override {
        static_cast<CNormalFileHandle&>(handle).m_Fd = std::move(static_cast<CNormalFileHandle&>(opened).m_Fd);
    }
};

class CTMemoryFile final : public CCTransactedFile {
public:
    using CCTransactedFile::CCTransactedFile;

    HandlePtr OpenStream(CFileHandle&, const std::string&, uint32_t, CFMError* error) override {
        RaiseError(error, FM_ACCESS_DENIED, "CTMemoryFile::TOpenStream");
    }

    HandlePtr OpenStorage(CFileHandle&, const std::string&, uint32_t, CFMError* error) override {
        RaiseError(error, FM_ACCESS_DENIED, "CTMemoryFile::TOpenStorage");
    }

    /// The clones of the stream lose what it has not committed, too.
    void Close(CFileHandle& handle) override {
        // A failed Revert must not keep the handle from being closed.
        IgnoringFailures([&] { Revert(handle); });
        CCTransactedFile::Close(handle);
    }

private:
    void CheckName(const CFMPath& path, CFMError* error) const override {
        if (path.IsStorage() || !path.m_StoragePath.empty()) RaiseError(error, FM_ACCESS_DENIED, "CTNormalFile::TOpen");
    }

    HandlePtr NewHandle() const override { return std::make_unique<CMemoryFileHandle>(); }

    // Holds the same block as the opened handle, where the other back ends move their resource out
    // of it.
    void TakeOver(CFileHandle& handle, CFileHandle& opened) const override {
        Memory(handle).Hold(Memory(opened).m_pBlock);
    }
};

}  // namespace

std::unique_ptr<CFMFile> CCTransactedFile::Create(uint32_t type, CFMError* error) {
    GetFileWorker(type, error);  // Refuses an unknown back end.
    if (BackEndOf(type) == FM_TYPE_COMPOUND) return std::make_unique<CTransactedFile>(type);
    if (BackEndOf(type) == FM_TYPE_MEMORY) return std::make_unique<CTMemoryFile>(type);
    return std::make_unique<CTNormalFile>(type);
}

// For a compound stream the two workers differ, as its working copy is a plain file. For the other
// types both are asked for by the same type, and CopyStream can leave the copying to one worker.
CCTransactedFile::CCTransactedFile(uint32_t type)
    : WrappingFile(GetFileWorker(type, nullptr)),
      m_pCopy(&GetFileWorker(type == kCompoundStream ? kPlainStream : type, nullptr)),
      type_(type) {}

// The target has to be a CCTransactedFile, since the cast does not check it.
void CCTransactedFile::Duplicate(CFMFile& target) {
    WrappingFile::Duplicate(target);
    auto& twin = static_cast<CCTransactedFile&>(target);
    twin.m_pCopy = m_pCopy;
    twin.type_ = type_;
}

HandlePtr CCTransactedFile::Open(const std::string& name, uint32_t mode, CFMError* error) {
    const CFMPath path(name);
    CheckName(path, error);
    // FM_CREATEPATH alone opens a compound file as it is.
    const bool isRoot = type_ == kCompoundStorage && EndsIn(path, Kind::File);
    // The third argument decides when the primary is touched. With FM_CREATEPATH alone, a compound
    // file is opened at once, while for other elements the primary waits for the first Commit.
    return OpenElement(name, mode, mode & (isRoot ? uint32_t{FM_CREATE} : kCreatingModes), error,
                       [&](uint32_t primaryMode) { return m_pPrimary->Open(name, primaryMode, error); });
}

HandlePtr CCTransactedFile::OpenStream(CFileHandle& parent, const std::string& name, uint32_t mode, CFMError* error) {
    // Outside plain files only FM_CREATE puts off the opening of the primary.
    const bool creates = mode & (type_ == kPlainStream ? kCreatingModes : uint32_t{FM_CREATE});
    return OpenElement(parent.Location() + name, mode, creates, error,
                       [&](uint32_t primaryMode) { return m_pPrimary->OpenStream(parent, name, primaryMode, error); });
}

HandlePtr CCTransactedFile::OpenStorage(CFileHandle& parent, const std::string& name, uint32_t mode, CFMError* error) {
    // The name is built on the location of the parent's working handle, where OpenStream builds it
    // on the parent's own.
    return OpenElement(parent.Working().Location() + name + kStorageSeparator, mode, mode & FM_CREATE, error,
                       [&](uint32_t primaryMode) { return m_pPrimary->OpenStorage(parent, name, primaryMode, error); });
}

HandlePtr CCTransactedFile::OpenElement(const std::string& name, uint32_t mode, bool creates, CFMError* error,
                                        const PrimaryOpener& openPrimary) {
    // This reserves the place on disk or in memory. The guard below removes it if a later step
    // fails, and being declared before both handles, it runs after they are gone.
    const std::string workingName = NewCopyName(name, error);
    ScopeExit removeWorkingCopy([&] { RemoveCopy(workingName); });
    HandlePtr working = m_pCopy->Open(workingName, FM_CREATE | FM_READWRITE | (mode & FM_APPEND), error);
    working->m_Temporary = true;
    if (type_ == kCompoundStorage) Compound(*working).m_pStorage->MakeScratch();

    // For a new element the primary is left untouched here, so a handle that is closed without a
    // Commit leaves no trace of it.
    HandlePtr handle = creates ? NewHandle() : openPrimary(Unwrapped(mode));
    handle->Fill(name, mode, type_, error);
    handle->m_AltName = name;
    handle->m_pInner = std::move(working);
    // Gives the working copy its first content: that of the primary if it is open, else none. It
    // needs the type and m_pInner, which the lines above set.
    Revert(*handle);
    removeWorkingCopy.Dismiss();
    return handle;
}

// The clone gets a handle of its own on both sides. If the primary is not open yet, the clone
// starts unopened too, and its own Commit will call CreatePrimary.
HandlePtr CCTransactedFile::Clone(CFileHandle& handle) {
    HandlePtr clone = m_pPrimary->IsOpen(handle) ? m_pPrimary->Clone(handle) : NewHandle();
    clone->Fill(handle.m_Name, handle.m_Mode, type_, handle.m_pError);
    clone->m_AltName = handle.m_AltName;
    clone->m_pInner = m_pCopy->Clone(handle.Working());
    return clone;
}

// An unopened primary may have open ancestors.
void CCTransactedFile::Close(CFileHandle& handle) {
    if (IsStorageType(handle.m_Type) && BackEndOf(type_) != FM_TYPE_COMPOUND) {
        RaiseError(handle.m_pError, FM_ACCESS_DENIED, "CTNormalFile::TClose");
    }
    // The working copy is closed last, even if closing the primary fails, and a failure of its own
    // is not reported.
    const ScopeExit closeWorkingCopy([&] { IgnoringFailures([&] { m_pCopy->Close(handle.Working()); }); });
    if (m_pPrimary->IsOpen(handle) || handle.m_Parent) m_pPrimary->Close(handle);
}

void CCTransactedFile::Commit(CFileHandle& handle, CFileHandle*) {
    // True at the first Commit of a new element; afterwards the primary stays open in the handle.
    if (!m_pPrimary->IsOpen(handle)) CreatePrimary(handle);
    if (IsStorageType(type_)) {
        // DuplicateStorage takes the source first, whereas CopyStream takes the target first.
        // Swapping them would overwrite the new content with the old.
        CCompoundFile::DuplicateStorage(handle.Working(), handle);
    } else {
        CopyStream(handle, *m_pPrimary, handle.Working(), *m_pCopy, "CTransactedFile::Commit()");
    }
    m_pPrimary->Commit(handle, nullptr);
}

// Also called by OpenElement for the first filling. There are four cases: a storage or a stream,
// each with an open primary to copy from or with none, where the working copy is emptied.
void CCTransactedFile::Revert(CFileHandle& handle) {
    CFileHandle& working = handle.Working();
    const bool hasPrimary = m_pPrimary->IsOpen(handle);
    if (IsStorageType(type_)) {
        hasPrimary ? CCompoundFile::DuplicateStorage(handle, working) : CCompoundFile::EmptyStorage(working);
    } else if (hasPrimary) {
        CopyStream(working, *m_pCopy, handle, *m_pPrimary, "CTransactedFile::Revert()");
    } else {
        m_pCopy->SetStreamSize(working, 0);
    }
}

/// By its full name, since the storage that it was opened through may be closed by now. An element that is there is
/// only opened: its content is replaced anyway, a clone may be using it, and a compound file is never empty on disk.
void CCTransactedFile::CreatePrimary(CFileHandle& handle) {
    const CFMLock lock = LockOpenAndClose();
    const CFMPath path(handle.Location());
    // Writing is added whatever the caller's mode was, because Commit is about to replace the
    // content.
    uint32_t mode = Unwrapped(handle.m_Mode) | FM_READWRITE;
    // Only when both creating modes are set, and the path does not end in a file, are they kept
    // for an element that is there.
    const bool renewsWholePath = (mode & kCreatingModes) == kCreatingModes && !EndsIn(path, Kind::File);
    // If the check itself fails, the element counts as missing, and the opening below reports what
    // is wrong.
    bool exists = false;
    IgnoringFailures(
        [&] { exists = path.IsStream() ? m_pPrimary->IsExistingStream(path) : m_pPrimary->IsExistingStorage(path); });
    // With FM_CREATE alone, an element that is there is opened without creating, and a missing one
    // is created. If no creating mode was given and the element is missing, FM_CREATE is added.
    if (exists && !renewsWholePath) {
        mode = WithoutCreating(mode);
    } else if (!(mode & kCreatingModes)) {
        mode |= FM_CREATE;
    }

    const HandlePtr opened = m_pPrimary->Open(path.m_Path, mode, handle.m_pError);
    // The lasting handle keeps its number, name and working copy; only the opened resource changes
    // hands.
    TakeOver(handle, *opened);
    // Opening by full name may have opened a parent as well. It is registered and then moved into
    // the handle, in that order, since the move empties opened->m_Parent. Close later reaches it
    // through the handle.
    if (!handle.m_Parent && opened->m_Parent) {
        OpenFiles()->RegisterElement(opened->m_Parent->m_Name, *opened->m_Parent);
        handle.m_Parent = std::move(opened->m_Parent);
    }
}

void CCTransactedFile::CopyStream(CFileHandle& target, CFMFile& targetWorker, CFileHandle& source,
                                  CFMFile& sourceWorker, const char* origin) {
    // The origin is used only on the other path, between two back ends.
    if (m_pCopy == m_pPrimary) return m_pPrimary->CopyData(target, source);
    CopyDataBetween(target, targetWorker, source, sourceWorker, origin);
}

// Reads see what has been written through this handle, committed or not.
uint32_t CCTransactedFile::Read(CFileHandle& handle, void* buffer, uint32_t count) {
    return m_pCopy->Read(handle.Working(), buffer, count);
}

uint32_t CCTransactedFile::Write(CFileHandle& handle, const void* data, uint32_t count) {
    return m_pCopy->Write(handle.Working(), data, count);
}

uint32_t CCTransactedFile::Seek(CFileHandle& handle, int64_t offset, uint32_t origin) {
    return m_pCopy->Seek(handle.Working(), offset, origin);
}

// The pointer leads into the working copy, so changes made through it reach the primary only at
// Commit.
void CCTransactedFile::GetMemFilePtr(CFileHandle& handle, uint8_t*& data, uint32_t& size) {
    m_pCopy->GetMemFilePtr(handle.Working(), data, size);
}

uint32_t CCTransactedFile::CopyTo(CFileHandle& target, CFileHandle& source, uint32_t count) {
    // A direct stream of a compound file is not of the back end of the working copies.
    for (CFileHandle* side : {&target, &source}) {
        // Both sides are checked before any data moves, because m_pCopy is going to work on both
        // handles.
        if (&GetFileWorker(side->Working().m_Type, side->m_pError) != m_pCopy) Refuse("CopyTo", source.m_pError);
    }
    return m_pCopy->CopyTo(target.Working(), source.Working(), count);
}

void CCTransactedFile::MoveElementTo(CFileHandle& storage, const std::string& name, CFileHandle& target,
                                     const std::string& targetName) {
    // Only the source storage is replaced by its working copy here; the target is passed on as the
    // caller gave it.
    m_pCopy->MoveElementTo(storage.Working(), name, target, targetName);
}

void CCTransactedFile::CopyElementTo(CFileHandle& storage, const std::string& name, CFileHandle& target,
                                     const std::string& targetName) {
    m_pCopy->CopyElementTo(storage.Working(), name, target, targetName);
}

// The element disappears from the working copy at once, and from the primary when Commit
// duplicates the storage.
void CCTransactedFile::RemoveElement(CFileHandle& storage, const std::string& name, bool force) {
    m_pCopy->RemoveElement(storage.Working(), name, force);
}

void CCTransactedFile::RenameElement(CFileHandle& storage, const std::string& oldName, const std::string& newName) {
    m_pCopy->RenameElement(storage.Working(), oldName, newName);
}

// Lists the working copy, so elements that were added, renamed or removed since the last Commit
// show in their new state.
std::optional<StorageEntry> CCTransactedFile::EnumFirstElement(CFileHandle& storage, const std::string& pattern) {
    return m_pCopy->EnumFirstElement(storage.Working(), pattern);
}

std::optional<StorageEntry> CCTransactedFile::EnumNextElement(CFileHandle& storage) {
    return m_pCopy->EnumNextElement(storage.Working());
}

bool CCTransactedFile::IsExistingElement(CFileHandle& storage, const std::string& name) {
    return m_pCopy->IsExistingElement(storage.Working(), name);
}

}  // namespace tav

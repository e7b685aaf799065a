/*
 * Opens, reads, changes and closes the storages and streams inside compound files. A handle holds
 * one store object, and its parents lead up through the enclosing storages to the file, so opening
 * walks the path downwards and closing follows the handles upwards. Work on the store runs inside
 * TryStore or CallStore, which turn its failures into file manager codes. A running enumeration is
 * kept in the storage handle itself.
 */
#include "filemanager/backends/compound_file.h"

#include <algorithm>

#include "filemanager/backends/normal_file.h"
#include "filemanager/backends/property_sets.h"
#include "filemanager/core/manager.h"
#include "platform/ansi.h"

namespace tav {
namespace {

using compound::Status;
using Kind = CFMPathNode::Kind;
using Origin = compound::Stream::Origin;

// Statuses without a case of their own, such as the Reverted that Held reports, come out as
// FM_FAILURE.
_FM_ERROR MapHResult(Status status) {
    switch (status) {
        case Status::InvalidFunction:
            return FM_INVALID_FUNCTION;
        case Status::NotFound:
            return FM_NOT_FOUND;
        case Status::AccessDenied:
            return FM_ACCESS_DENIED;
        case Status::InsufficientMemory:
            return FM_NO_MEMORY;
        case Status::ShareViolation:
            return FM_SHARE_VIOLATION;
        case Status::AlreadyExists:
            return FM_ALREADY_EXISTS;
        case Status::InvalidParameter:
            return FM_INVALID_PARAMETER;
        case Status::MediumFull:
            return FM_MEDIUM_FULL;
        case Status::InvalidName:
            return FM_INVALID_NAME;
        default:
            return FM_FAILURE;
    }
}

/// The result code of a call into the store.
template <class Call>
_FM_ERROR TryStore(const Call& call) {
    const std::optional<Status> failure = compound::FailureOf(call);
    return failure ? MapHResult(*failure) : FM_OK;
}

// Callers go on to use what the call has filled in, as OpenRoot does with its handle, so they
// depend on RaiseError not returning. Functions that must carry on after a failure use TryStore
// instead.
template <class Call>
void CallStore(CFMError* error, const char* origin, const Call& call) {
    if (const _FM_ERROR result = TryStore(call)) RaiseError(error, result, origin);
}

compound::Mode ToStgMode(uint32_t mode) {
    // Reading is left out only when the mode has FM_WRITE and neither FM_READ nor FM_READWRITE; a
    // mode that names no access can read.
    return {.read = !(mode & FM_WRITE) || (mode & (FM_READ | FM_READWRITE)),
            .write = AllowsWriting(mode),
            .create = (mode & FM_CREATE) != 0,
            .exclusive = !(mode & FM_SHARE_DENY_WRITE)};
}

template <class Element>
Element& Held(const std::unique_ptr<Element>& element) {
    // A handle that is closed, or that holds the other kind of element, has a null pointer here.
    // The failure has to arise inside TryStore or CallStore to become a result code, so StorageOf
    // and StreamOf belong inside the callable.
    compound::Require(element != nullptr, Status::Reverted);
    return *element;
}

compound::Storage& StorageOf(CFileHandle& handle) { return Held(Compound(handle).m_pStorage); }
compound::Stream& StreamOf(CFileHandle& handle) { return Held(Compound(handle).m_pStream); }

// Null for a handle that holds neither, which is how IsOpen, Close and Commit recognise a closed
// one.
compound::Element* ElementOf(CFileHandle& handle) {
    if (Compound(handle).m_pStream) return Compound(handle).m_pStream.get();
    return Compound(handle).m_pStorage.get();
}

HandlePtr NewHandle(const compound::Storage& storage) {
    auto handle = std::make_unique<CCompoundFileHandle>(NewHandleNumber());
    // The handle owns its own copy of the store object, so the argument may be a temporary.
    handle->m_pStorage = std::make_unique<compound::Storage>(storage);
    return handle;
}

HandlePtr NewHandle(const compound::Stream& stream) {
    auto handle = std::make_unique<CCompoundFileHandle>(NewHandleNumber());
    handle->m_pStream = std::make_unique<compound::Stream>(stream);
    return handle;
}

std::string RootFMName(const CFMPath& path) { return path.m_Prefix + path.FilePart() + kStorageSeparator; }

HandlePtr OpenRoot(const CFMPath& path, uint32_t mode, CFMError* error) {
    HandlePtr root;
    CallStore(error, "CCompoundFile::OpenRootStorage",
              [&] { root = NewHandle(compound::Storage::OpenRoot(path.FilePart(), ToStgMode(mode))); });
    // Reached only when the store has opened the file, since root is null before that.
    root->Fill(RootFMName(path), mode, kCompoundStorage, error);
    return root;
}

/// The parts from the compound file down; none when the path has no file.
PathParts PartsFromFile(PathParts parts) {
    // For folder, file, storage and stream this gives the last three, so the first part of a
    // result that is not empty is the file.
    return {std::ranges::find(parts, Kind::File, &CFMPathNode::m_Kind), parts.end()};
}

// Creating a stream must not create or empty what encloses it. With FM_CREATE on such a path, the
// file and the storages above lose the creating flags and are opened for reading and writing,
// while the stream itself gets FM_CREATE. With FM_CREATEPATH the levels above keep the flags. A
// mode that creates nothing goes to all levels unchanged.
uint32_t ModeForLevel(const CFMPath& path, const CFMPathNode& part, uint32_t mode) {
    if (!(mode & kCreatingModes)) return mode;
    if (path.IsCurrent(part)) return part.m_Kind == Kind::File ? mode : WithoutCreating(mode) | FM_CREATE;
    // Nothing can be created below a storage that is open for reading.
    return (mode & FM_CREATEPATH ? mode : WithoutCreating(mode)) | FM_READWRITE;
}

/// Moves the enumeration on to the next match, and ends it when there is none.
std::optional<StorageEntry> NextMatch(CFileHandle& storage, const char* origin) {
    // The position is just the last name seen; without one the search begins at the first element.
    // A storage with no running enumeration skips the loop and gives nothing.
    auto& enumeration = Compound(storage).m_pEnum;
    while (enumeration) {
        std::optional<compound::Storage::Entry> next;
        CallStore(nullptr, origin, [&] { next = StorageOf(storage).Next(enumeration->lastName); });
        if (!next) break;
        // Stored before the pattern is tested, so that an element that does not match is passed
        // over and the loop moves on. The wide name is kept because the conversion for the result
        // may lose characters.
        enumeration->lastName = next->name;
        const uint16_t kind = next->isStorage ? FM_KIND_STORAGE : FM_KIND_STREAM;
        StorageEntry entry = {WideToAnsi(next->name), kind};
        if (MatchPattern(entry.name, enumeration->m_EnumPattern)) return entry;
    }
    // Ends the enumeration, so further calls give nothing until a new one is started.
    enumeration.reset();
    return std::nullopt;
}

std::optional<StorageEntry> StartEnum(CFileHandle& storage, const std::string& pattern, const char* origin) {
    // Replaces an enumeration that was still running: a storage handle has room for one.
    Compound(storage).m_pEnum = {pattern, std::nullopt};
    return NextMatch(storage, origin);
}

}  // namespace

HandlePtr CCompoundFileHandle::CloneHandle() const {
    // The copy keeps the number of the original, unlike NewHandle, which asks for a fresh one.
    auto copy = std::make_unique<CCompoundFileHandle>(m_Number);
    copy->CopyFieldsFrom(*this);
    return copy;
}

HandlePtr CCompoundFileHandle::ShareHandle() const {
    HandlePtr copy = CloneHandle();
    // Gives the copy store objects of its own on top of the cloned fields, so that closing one
    // handle does not reset the pointers of the other. The inner handle is shared in the same way.
    if (m_pStorage) Compound(*copy).m_pStorage = std::make_unique<compound::Storage>(*m_pStorage);
    if (m_pStream) Compound(*copy).m_pStream = std::make_unique<compound::Stream>(*m_pStream);
    if (m_pInner) copy->m_pInner = m_pInner->ShareHandle();
    return copy;
}

HandlePtr CCompoundFile::Open(const std::string& name, uint32_t mode, CFMError* error) {
    const CFMPath path(name);
    return OpenStorages(path, path.Parts(), mode, error);
}

HandlePtr CCompoundFile::OpenStorages(const CFMPath& path, PathParts parts, uint32_t mode, CFMError* error) {
    const PathParts levels = PartsFromFile(parts);
    // A path of folders alone names nothing in a compound file and is refused.
    if (levels.empty()) RaiseError(error, FM_INVALID_NAME, "CCompoundFile::OpenStorages");

    HandlePtr chain;
    if (mode & FM_CREATEPATH) {
        // The parts before the file are folders, which the plain file back end handles. Without
        // FM_CREATEPATH they are not touched and the chain starts out null.
        chain = CNormalFile::OpenStorages(path, parts.first(parts.size() - levels.size()), mode, error);
    }
    for (const CFMPathNode& part : levels) {
        const uint32_t levelMode = ModeForLevel(path, part, mode);
        // The first level is the file, which needs no parent, so the chain holds a handle by the
        // time a storage or stream dereferences it.
        HandlePtr level = part.m_Kind == Kind::File      ? OpenRoot(path, levelMode, error)
                          : part.m_Kind == Kind::Storage ? OpenStorage(*chain, part.m_Name, levelMode, error)
                                                         : OpenStream(*chain, part.m_Name, levelMode, error);
        // The new level takes over the chain as its parent. The handle returned in the end is the
        // innermost one and keeps the levels above it alive.
        chain = AttachChild(std::move(chain), std::move(level));
    }
    return chain;
}

HandlePtr CCompoundFile::OpenStream(CFileHandle& parent, const std::string& name, uint32_t mode, CFMError* error) {
    HandlePtr stream;
    CallStore(error, "CCompoundFile::OpenStream",
              [&] { stream = NewHandle(StorageOf(parent).OpenStream(AnsiToWide(name), ToStgMode(mode))); });
    stream->Fill(GetStreamFMName(parent, name), mode, kCompoundStream, error);
    return stream;
}

HandlePtr CCompoundFile::OpenStorage(CFileHandle& parent, const std::string& name, uint32_t mode, CFMError* error) {
    // The storage is opened in the working handle but named after the parent, and the two can
    // differ. The alternative name below records the location under the working handle.
    CFileHandle& holder = parent.Working();
    HandlePtr storage;
    CallStore(error, "CCompoundFile::OpenStorage",
              [&] { storage = NewHandle(StorageOf(holder).OpenStorage(AnsiToWide(name), ToStgMode(mode))); });
    storage->Fill(GetStorageFMName(parent, name), mode, kCompoundStorage, error);
    storage->m_AltName = holder.Location() + name + kStorageSeparator;
    return storage;
}

HandlePtr CCompoundFile::Clone(CFileHandle& handle) {
    HandlePtr clone;
    // StreamOf refuses a handle without a stream, so storages cannot be cloned this way.
    CallStore(handle.m_pError, "CCompoundFile::Clone", [&] { clone = NewHandle(StreamOf(handle)); });
    handle.DuplicateInto(*clone);
    clone->Fill(handle.m_Name, handle.m_Mode, kCompoundStream, handle.m_pError);
    return clone;
}

bool CCompoundFile::IsOpen(CFileHandle& handle) { return ElementOf(handle) != nullptr; }

// The folders above the file hold nothing that needs closing.
void CCompoundFile::Close(CFileHandle& handle) {
    _FM_ERROR result = FM_OK;
    // Goes from the innermost element outwards, so a stream is closed before the storage that
    // holds it, and stops at the first level of another back end.
    for (CFileHandle* level = &handle; level && BackEndOf(level->m_Type) == FM_TYPE_COMPOUND;
         level = level->m_Parent.get()) {
        if (compound::Element* element = ElementOf(*level)) {
            // A failure is noted and the loop goes on, so that the remaining levels are still
            // released. If several fail, the outermost one decides the result.
            if (const _FM_ERROR failure = TryStore([&] { element->Close(); })) result = failure;
        }
        // Released even when closing has failed. A second Close then finds no element and reports
        // nothing.
        Compound(*level).m_pStorage.reset();
        Compound(*level).m_pStream.reset();
        Compound(*level).m_pEnum.reset();
    }
    if (result == FM_OK) return;
    // Raised only after the loop, because leaving earlier would keep the outer levels open. A full
    // medium keeps its own code and other failures become FM_FAILURE.
    RaiseError(handle.m_pError, result == FM_MEDIUM_FULL ? result : FM_FAILURE, "CCompoundFile::Close");
}

void CCompoundFile::Commit(CFileHandle& handle, CFileHandle*) {
    compound::Element* element = ElementOf(handle);
    // Committing a closed handle is a failure, whereas closing it again is not.
    const _FM_ERROR result = element ? TryStore([&] { element->Commit(); }) : FM_FAILURE;
    // As on closing, a full medium is told apart from other failures.
    if (result != FM_OK)
        RaiseError(handle.m_pError, result == FM_MEDIUM_FULL ? result : FM_FAILURE, "CCompoundFile::Commit");
}

uint32_t CCompoundFile::Read(CFileHandle& handle, void* buffer, uint32_t count) {
    CallStore(handle.m_pError, "CCompoundFile::Read", [&] {
        // The requested count is replaced by what the store reports as read, so the result can be
        // smaller than the request.
        count = StreamOf(handle).Read({static_cast<uint8_t*>(buffer), count});
    });
    return count;
}

uint32_t CCompoundFile::Write(CFileHandle& handle, const void* data, uint32_t count) {
    // Done before each write, so data lands at the end wherever an earlier Seek has left the
    // position.
    if (handle.m_Mode & FM_APPEND) Seek(handle, 0, FM_SEEK_END);
    CallStore(handle.m_pError, "CCompoundFile::Write", [&] {
        StreamOf(handle).Write({static_cast<const uint8_t*>(data), count});
    });
    // This is the requested count; a failed write raises instead of returning a smaller one.
    return count;
}

uint32_t CCompoundFile::Seek(CFileHandle& handle, int64_t offset, uint32_t origin) {
    // Storages have no position, so seeking in one gives 0 rather than an error.
    if (IsStorageType(handle.m_Type)) return 0;
    // An origin that is neither current nor end counts as the start.
    const Origin from = origin == FM_SEEK_CURRENT ? Origin::Current
                        : origin == FM_SEEK_END   ? Origin::End
                                                  : Origin::Start;
    uint32_t position = 0;
    CallStore(handle.m_pError, "CCompoundFile::Seek", [&] { position = StreamOf(handle).Seek(offset, from); });
    return position;
}

uint32_t CCompoundFile::Tell(CFileHandle& handle) {
    uint32_t position = 0;
    // A move by 0 from the current place reports the position without changing it.
    CallStore(handle.m_pError, "Cmp::Tell", [&] { position = StreamOf(handle).Seek(0, Origin::Current); });
    return position;
}

uint32_t CCompoundFile::GetSize(CFileHandle& handle) {
    uint32_t size = 0;
    CallStore(handle.m_pError, "CCompoundFile::GetSize", [&] { size = StreamOf(handle).Size(); });
    return size;
}

bool CCompoundFile::Stamp(CFileHandle& handle, FileStamp& stamp) {
    bool stamped = false;
    const compound::Stream* stream = Compound(handle).m_pStream.get();
    // The order of the operands matters: stamped is set by the call before it is read. Storages,
    // closed handles and store failures all give false, and nothing is raised.
    return stream && TryStore([&] { stamped = stream->Stamp(stamp); }) == FM_OK && stamped;
}

void CCompoundFile::SetStreamSize(CFileHandle& handle, uint32_t size) {
    CallStore(handle.m_pError, "CCompoundFile::SetStreamSize", [&] { StreamOf(handle).SetSize(size); });
    // Cutting a stream can leave the position behind its end. At position 100, a new size of 40
    // brings it back to 40.
    if (Tell(handle) > size) Seek(handle, 0, FM_SEEK_END);
}

void CCompoundFile::Lock(CFileHandle& handle, uint32_t) {
    // The region spans the stream's size at this moment and names this handle as owner; later
    // growth does not change the recorded length.
    handle.m_LockRegion = {.length = GetSize(handle), .owner = handle.m_Number};
    if (const _FM_ERROR result = TryStore([&] { StreamOf(handle).LockRegion(); })) {
        // A refused lock is recorded, not raised, so control returns to the caller normally and
        // the error object has to be checked.
        RecordError(handle.m_pError, result, "CCompoundFile::Lock");
    }
}

void CCompoundFile::Unlock(CFileHandle& handle) {
    if (const _FM_ERROR result = TryStore([&] { StreamOf(handle).UnlockRegion(); })) {
        RecordError(handle.m_pError, result, "CCompoundFile::unlock");
    }
}

uint32_t CCompoundFile::CopyTo(CFileHandle& target, CFileHandle& source, uint32_t count) {
    CallStore(source.m_pError, "CCompoundFile::CopyTo",
              [&] { count = StreamOf(source).CopyTo(StreamOf(target), count); });
    return count;
}

bool CCompoundFile::IsExisting(const CFMPath& path) {
    const PathParts levels = PartsFromFile(path.Parts());
    // Testing the file first keeps OpenRoot from being tried on something that is not a compound
    // file.
    if (levels.empty() || !compound::Storage::IsCompoundFile(path.FilePart())) return false;

    HandlePtr storage = OpenRoot(path, FM_READ, nullptr);
    // The file itself is already confirmed, so the check starts one level below it and goes down
    // storage by storage.
    for (const CFMPathNode& part : levels.subspan(1)) {
        const std::optional<StorageEntry> entry = EnumFirstElement(*storage, part.m_Name);
        // The name alone is not enough: a stream found where the path has a storage, or the
        // reverse, counts as missing.
        if (!entry || (entry->kind == FM_KIND_STORAGE) != (part.m_Kind == Kind::Storage)) return false;
        if (part.m_Kind == Kind::Storage) storage = OpenStorage(*storage, part.m_Name, FM_READ, nullptr);
    }
    return true;
}

void CCompoundFile::Remove(const std::string& name, CFMError* error, bool force) {
    const CFMPath path(name);
    const PathParts levels = PartsFromFile(path.Parts());
    // A path without a file is ignored here, although OpenStorages treats it as an error.
    if (levels.empty()) return;
    // When the path ends at the file, the whole file goes, and the plain file back end removes it.
    if (levels.size() == 1) return GetFileWorker(FM_TYPE_PLAIN, error).Remove(path.FilePart(), error, force);

    // An element can only be removed through the storage that holds it, so everything but the last
    // part is opened, for reading and writing and without creating flags.
    const HandlePtr parent = OpenStorages(path, path.ParentParts(), FM_READWRITE, error);
    RemoveElement(*parent, levels.back().m_Name, force);
    // Closes the whole chain up to the file and raises a failure, such as a full medium, to the
    // caller of Remove.
    Close(*parent);
}

void CCompoundFile::CopyTo(CFileHandle& target, CFileHandle& source) {
    CallStore(source.m_pError, "CCompoundFile::CopyTo", [&] { StorageOf(source).CopyTo(StorageOf(target)); });
}

void CCompoundFile::MoveElementTo(CFileHandle& storage, const std::string& name, CFileHandle& target,
                                  const std::string& targetName) {
    CallStore(storage.m_pError, "CCompoundFile::MoveElementTo",
              [&] { StorageOf(storage).MoveElementTo(AnsiToWide(name), StorageOf(target), AnsiToWide(targetName)); });
}

void CCompoundFile::CopyElementTo(CFileHandle& storage, const std::string& name, CFileHandle& target,
                                  const std::string& targetName) {
    CallStore(storage.m_pError, "CCompoundFile::CopyElementTo",
              [&] { StorageOf(storage).CopyElementTo(AnsiToWide(name), StorageOf(target), AnsiToWide(targetName)); });
}

void CCompoundFile::RemoveElement(CFileHandle& storage, const std::string& name, bool) {
    const _FM_ERROR result = TryStore([&] { StorageOf(storage).DestroyElement(AnsiToWide(name)); });
    // An element that is already gone counts as removed, so removing it twice is no error.
    if (result != FM_OK && result != FM_NOT_FOUND) RaiseError(storage.m_pError, result, "CCompoundFile::RemoveElement");
}

void CCompoundFile::RenameElement(CFileHandle& storage, const std::string& oldName, const std::string& newName) {
    CallStore(storage.m_pError, "CCompoundFile::RenameElement",
              [&] { StorageOf(storage).MoveElementTo(AnsiToWide(oldName), StorageOf(storage), AnsiToWide(newName)); });
}

std::optional<StorageEntry> CCompoundFile::EnumFirstElement(CFileHandle& storage, const std::string& pattern) {
    return StartEnum(storage, pattern, "CCompoundFile::EnumFirstElement");
}

std::optional<StorageEntry> CCompoundFile::EnumNextElement(CFileHandle& storage) {
    return NextMatch(storage, "CCompoundFile::EnumNextElement");
}

bool CCompoundFile::IsExistingElement(CFileHandle& storage, const std::string& name) {
    // Uses the name as a pattern and starts a new enumeration on the handle. Calling this between
    // EnumFirstElement and EnumNextElement loses the caller's place.
    return StartEnum(storage, name, "CCompoundFile::IsExistingElement").has_value();
}

std::string CCompoundFile::GetStorageFMName(const CFileHandle& parent, const std::string& name) {
    // The closing separator tells a storage name from a stream name, which gets none.
    return GetStorageFullName(&parent, name) + kStorageSeparator;
}

std::string CCompoundFile::GetStreamFMName(const CFileHandle& parent, const std::string& name) {
    return GetStreamFullName(&parent, name);
}

IPropertySetStorage* CCompoundFile::GetPropertySetStorage(CFileHandle& storage) {
    // Takes the storage from the working handle but the access mode below from the handle passed
    // in. A handle opened with FM_COPYONWRITE therefore gets property sets it cannot write,
    // whatever else its mode allows.
    const std::unique_ptr<compound::Storage>& held = Compound(storage.Working()).m_pStorage;
    if (!held) return nullptr;
    const bool writable = ChangesElement(storage.m_Mode) && !(storage.m_Mode & FM_COPYONWRITE);
    try {
        return NewPropertySetStorage(*held, writable);
    } catch (const std::bad_alloc&) {
        // Callers get null both for a closed storage and when memory runs out; neither case goes
        // through the error object.
        return nullptr;
    }
}

void CCompoundFile::EmptyStorage(CFileHandle& storage) {
    // Removes the contents only: the storage and its handle stay open for new elements.
    CallStore(storage.m_pError, "CCompoundFile::EmptyStorage", [&] { StorageOf(storage).DestroyElements(); });
}

void CCompoundFile::DuplicateStorage(CFileHandle& source, CFileHandle& target) {
    // Goes through CopyOver where the copy of storages above uses the store's CopyTo. Failures on
    // either side arrive at the source's error object.
    CallStore(source.m_pError, "CCompoundFile::CopyTo", [&] { StorageOf(source).CopyOver(StorageOf(target)); });
}

}  // namespace tav

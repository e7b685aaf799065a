/*
 * Implements stream objects: reading, writing, seeking, locking, cloning and copying on top of a
 * back end worker and a registered handle. Positions that callers see count from the handle's base
 * offset, which OpenAtOffset can move away from zero, while the worker counts from the start of
 * the element. Whatever changes the data first goes through PrepareForWriting, which may swap the
 * handle for one on a private copy. Live objects are listed in a set, so that a name can refer to
 * an open stream and Open can clone it.
 */
#include <algorithm>
#include <set>
#include <tav/fm_throwing.hpp>
#include <vector>

#include "filemanager/core/checks.h"
#include "filemanager/interface/element.h"
#include "filemanager/paths/identity.h"
#include "platform/named_mutex.h"
#include "platform/scope_exit.h"

using namespace tav;

namespace {

/// The stream objects that exist, so that a "?" name is never trusted as an address. Guarded by LockOpenAndClose, and
/// never destroyed.
std::set<CFMStreamExcp*>& LiveStreams() {
    // A stream with static lifetime may be destroyed late during program exit and still erases
    // itself from the set, so the set has to outlive it.
    static auto* const streams = new std::set<CFMStreamExcp*>;
    return *streams;
}

// The address is merely compared until it is found in the set, and not followed before. The caller
// must keep the lock for as long as it uses the result, since the stream could be destroyed
// otherwise.
CFMStreamExcp& ReferencedStream(const CFMPath& path, CFMError* error) {
    auto* const stream = reinterpret_cast<CFMStreamExcp*>(path.ReferencedAddress());
    if (!LiveStreams().contains(stream)) RaiseError(error, FM_INVALID_NAME, "CFMStream::Open");
    return *stream;
}

// The region covers the size that the element has at this moment. The state bit is set last, so a
// refused registration does not leave the handle marked as locked.
void RecordLock(CFMFile& worker, CFileHandle& handle, std::shared_ptr<NamedMutex> mutex) {
    const LockRegion region{.length = worker.GetSize(handle), .owner = handle.m_Number};
    OpenFiles()->SetLock(handle.RegisteredName(), {region, std::move(mutex)}, handle.m_pError);
    handle.m_State |= kHandleLocked;
}

// Of the caller's mode just the copy flags survive, and FM_USECOPY wins if both are given. Mode 0
// without appending gives exclusive read and write access with FM_CREATEPATH.
uint32_t DestinationMode(uint32_t callersMode, bool append) {
    const uint32_t copyMode = callersMode & FM_USECOPY ? FM_USECOPY : callersMode & FM_COPYONWRITE;
    return FM_SHARE_EXCLUSIVE | FM_READWRITE | (append ? FM_APPEND : FM_CREATEPATH) | copyMode;
}

}  // namespace

CFMStreamExcp::CFMStreamExcp() {
    const CFMLock lock = LockOpenAndClose();
    LiveStreams().insert(this);
}

// The error is kept in m_ErrObj and the result dropped, so a caller finds out through IsOpen or
// GetLastError whether the open worked.
CFMStreamExcp::CFMStreamExcp(const char* name, uint32_t mode) : CFMStreamExcp() {
    ResultOf(&m_ErrObj, FM_FAILURE, "CFMStream::Open", [&] { Open(name, mode); });
}

// Since it delegates to the default constructor, the object counts as constructed before cloning
// starts. If cloning raises, the destructor runs and takes it out of the live set.
CFMStreamExcp::CFMStreamExcp(const CFMStreamExcp& source) : CFMStreamExcp() {
    RunOperation(&m_ErrObj, "CFMStreamExcp::CFMStreamExcp", [&] { source.CloneInto(*this, false); });
}

// The source is checked and cloned before this stream closes what it had, so a closed source
// leaves it as it was. Assigning a stream to itself changes nothing.
const CFMStreamExcp& CFMStreamExcp::operator=(CFMStreamExcp& source) {
    source.Clone(*this);
    return *this;
}

CFMStreamExcp::~CFMStreamExcp() {
    // Covers closing and leaving the set, so no Open can find a half-destroyed stream. Close takes
    // the same lock again on this thread, so it has to be re-entrant.
    const CFMLock lock = LockOpenAndClose();
    if (m_Handle) IgnoringFailures([&] { Close(); });
    LiveStreams().erase(this);
}

bool CFMStreamExcp::IsOpen() const { return m_Handle != nullptr; }

_FM_ERROR CFMStreamExcp::GetLastError() { return m_ErrObj.GetLastErrorId(); }

void CFMStreamExcp::WriteLog(const char* text) const { TraceElement(text, m_Handle.get()); }

// Closes the stream held so far, so an Open that fails later leaves the object closed.
void CFMStreamExcp::Initialize(const std::string& name, uint32_t type, uint32_t mode) {
    if (m_Handle) Close();
    m_pWorker.reset();
    m_pWorker = CreateWorker(name, type, mode, &m_ErrObj);
}

// Needs Initialize to have run on this object first, as it writes into the worker made there.
void CFMStreamExcp::InitTrFileMgr(CFMFile& sourceWorker) { sourceWorker.Duplicate(*m_pWorker); }

void CFMStreamExcp::Finish() {
    m_Handle.reset();
    m_ParentHandle.reset();
    m_pWorker.reset();
}

void CFMStreamExcp::Open(const char* name, uint32_t mode) {
    RunOperation(&m_ErrObj, "CFMStream::Open", [&] {
        const CFMLock lock = LockOpenAndClose();
        const CFMPath path(NameFrom(name));
        // A reference clones the stream it names, and the caller's mode plays no part.
        if (path.IsStreamReference()) return ReferencedStream(path, &m_ErrObj).Clone(*this);

        const std::string fullName = path.GetFullName();
        Initialize(fullName, path.m_Flags, mode);
        CCheckStream::Open(path, mode, &m_ErrObj);
        OpenedElement opened(*m_pWorker, m_pWorker->Open(fullName, mode, &m_ErrObj));
        opened->m_State = kHandleOpen;
        m_pWorker->AfterOpen(*opened);
        m_Handle = opened.Register(&m_ErrObj);
    });
}

// Even after FMQuit the data go to the back end, before the missing register is reported.
void CFMStreamExcp::Close() {
    if (!m_Handle) RequireFileManager(&m_ErrObj);
    RaisingFailures(&m_ErrObj, "CFMStream::Close", [&] {
        const CFMLock lock = LockOpenAndClose();
        CCheck::IsOpened(m_Handle.get(), &m_ErrObj);
        // Set up after the check and before any step that can fail, so the object is released even
        // if unlocking or closing raises.
        const ScopeExit finish([&] { Finish(); });
        // A failed unlock must not keep the data from being closed. It is kept apart in its own
        // error object and raised after CloseElement, whose own failure would come first.
        CFMError unlocking;
        if (m_Handle->IsLocked()) ResultOf(&unlocking, FM_FAILURE, "CFMStream::Close", [&] { Unlock(); });
        CloseElement(*m_pWorker, *m_Handle);
        if (unlocking.get_m_Id() != FM_OK) unlocking.ThrowError();
    });
}

uint32_t CFMStreamExcp::Read(void* buffer, uint32_t count) {
    constexpr char kOrigin[] = "CFMStream::Read";
    return RunOperation(&m_ErrObj, kOrigin, [&] {
        CCheckStream::Read(m_Handle.get(), &m_ErrObj);
        // A null buffer is accepted as long as nothing is to be read.
        if (!buffer && count > 0) RaiseError(&m_ErrObj, FM_INVALID_PARAMETER, kOrigin);
        return m_pWorker->Read(*m_Handle, buffer, count);
    });
}

// Goes through SeekFromBase because Seek takes a signed 32-bit offset: position 3000000000 would
// turn negative there. The stream stays behind the bytes read.
uint32_t CFMStreamExcp::Read(void* buffer, uint32_t count, uint32_t position) {
    SeekFromBase(position, FM_SEEK_START);
    return Read(buffer, count);
}

uint32_t CFMStreamExcp::Write(const void* data, uint32_t count) {
    constexpr char kOrigin[] = "CFMStream::Write";
    return RunOperation(&m_ErrObj, kOrigin, [&] {
        CCheckStream::Write(m_Handle.get(), &m_ErrObj);
        if (!data && count > 0) RaiseError(&m_ErrObj, FM_INVALID_PARAMETER, kOrigin);
        // Must come before the worker writes, as it may replace m_Handle. Writing through the old
        // handle would change the original and not the copy.
        PrepareForWriting();
        const uint32_t written = m_pWorker->Write(*m_Handle, data, count);
        m_pWorker->AfterWrite(*m_Handle);
        return written;
    });
}

uint32_t CFMStreamExcp::Write(const void* data, uint32_t count, uint32_t position) {
    SeekFromBase(position, FM_SEEK_START);
    return Write(data, count);
}

/// A copy-on-write stream moves to a handle on its copy here. Its base offset and its lock move along.
void CFMStreamExcp::PrepareForWriting() {
    // Number, base and mutex are saved up front, because BeforeWrite can replace the handle they
    // are read from.
    const int number = m_Handle->m_Number;
    const uint32_t base = m_Handle->m_Offset;
    const auto mutex = m_Handle->IsLocked() ? OpenFiles()->GetLock(m_Handle->RegisteredName()) : nullptr;
    m_pWorker->BeforeWrite(m_Handle);
    // An unchanged number means that no new handle was made, so offset and lock are still in
    // place.
    if (m_Handle->m_Number == number) return;
    m_Handle->m_Offset = base;
    if (!mutex) return;
    // The entry under the original name is cleared only if it holds this stream's mutex, so a lock
    // that someone else has there stays. RecordLock then registers the lock for the new handle.
    if (OpenFiles()->GetLock(m_Handle->m_Name) == mutex) OpenFiles()->ClearLock(m_Handle->m_Name, &m_ErrObj);
    RecordLock(*m_pWorker, *m_Handle, mutex);
}

uint32_t CFMStreamExcp::Seek(int32_t offset, uint32_t origin) { return SeekFromBase(offset, origin); }

// Takes and returns positions relative to the base. With base 100, seeking to 20 from the start
// moves the worker to 120 and returns 20. Going back 30 from there reaches 90, which is before the
// base, so the worker returns to 120 and FM_FAILURE is raised. The 64-bit offset holds the sum of
// two 32-bit values without overflow.
uint32_t CFMStreamExcp::SeekFromBase(int64_t offset, uint32_t origin) {
    constexpr char kOrigin[] = "CFMStream::Seek";
    return RunOperation(&m_ErrObj, kOrigin, [&] {
        CCheckStream::Seek(m_Handle.get(), &m_ErrObj);
        const uint32_t base = m_Handle->m_Offset;
        // With base 0 no position can lie below the base, so the old one is not needed.
        const uint32_t before = base > 0 ? m_pWorker->Tell(*m_Handle) : 0;
        if (origin == FM_SEEK_START) offset += base;
        // Seeking past the end can lengthen the element, which is a change like a write and has to
        // hit the copy.
        if (m_pWorker->SeekLengthens(*m_Handle, offset, origin)) PrepareForWriting();
        const uint32_t position = m_pWorker->Seek(*m_Handle, offset, origin);
        if (position < base) {
            // `before` is the worker's own position, so it goes back without the base being added.
            m_pWorker->Seek(*m_Handle, before, FM_SEEK_START);
            RaiseError(&m_ErrObj, FM_FAILURE, kOrigin);
        }
        return position - base;
    });
}

uint32_t CFMStreamExcp::Tell() {
    return RunOperation(&m_ErrObj, "CFMStream::Tell", [&] {
        CCheck::IsOpened(m_Handle.get(), &m_ErrObj);
        // Brings the worker's position into the caller's terms: 120 with base 100 is 20.
        return m_pWorker->Tell(*m_Handle) - m_Handle->m_Offset;
    });
}

// Takes the mutex, then the back end's lock, then registers both. Each guard undoes its step if a
// later one raises, in reverse order. On success they are dismissed, and the mutex stays held
// until Unlock.
void CFMStreamExcp::Lock(uint32_t timeout) {
    RunOperation(&m_ErrObj, "CFMStream::Lock", [&] {
        const std::shared_ptr<NamedMutex> mutex = CCheckStream::Lock(m_Handle.get(), &m_ErrObj);
        if (!WaitMutex(*mutex)) RaiseError(&m_ErrObj, FM_ACCESS_DENIED, "CFMStreamExcp::Lock");
        ScopeExit leaveMutex([&] { mutex->unlock(); });
        m_pWorker->Lock(*m_Handle, timeout);
        ScopeExit unlockElement([&] { IgnoringFailures([&] { m_pWorker->Unlock(*m_Handle); }); });
        RecordLock(*m_pWorker, *m_Handle, mutex);
        unlockElement.Dismiss();
        leaveMutex.Dismiss();
    });
}

// The mutex pointer is fetched before ClearLock drops the entry it came from. The guard leaves the
// mutex even if a later step raises. The state bit goes before the back end's unlock, so a failure
// there still leaves the handle unlocked.
void CFMStreamExcp::Unlock() {
    RunOperation(&m_ErrObj, "CFMStream::Unlock", [&] {
        const std::shared_ptr<NamedMutex> mutex = CCheckStream::Unlock(m_Handle.get(), &m_ErrObj);
        const ScopeExit leaveMutex([&] { mutex->unlock(); });
        OpenFiles()->ClearLock(m_Handle->RegisteredName(), &m_ErrObj);
        m_Handle->m_State &= ~kHandleLocked;
        m_pWorker->Unlock(*m_Handle);
    });
}

uint32_t CFMStreamExcp::CopyTo(CFMStreamExcp& other, uint32_t count) {
    constexpr char kOrigin[] = "CFMStreamExcp::CopyTo";
    if (&other == this) return 0;
    return RunOperation(&m_ErrObj, kOrigin, [&] {
        CCheck::CopyTo(m_Handle.get(), other.m_Handle.get(), &m_ErrObj);
        // Within one element, a later piece would read what an earlier one has written.
        const bool inOnePiece = OverlapsStream(m_Handle->m_Name, other.m_Handle->m_Name);
        // Overlapping streams get a buffer for everything that will be copied, so reading is over
        // before writing starts.
        std::vector<uint8_t> buffer(std::min(count, inOnePiece ? GetStreamSize() : kCopyBlockSize));
        uint32_t total = 0;
        // Runs at least once, so a count of 0 passes through with an empty buffer. A short read or
        // write ends the loop, as does reaching `count`.
        for (bool more = true; more;) {
            const uint32_t read = Read(buffer.data(), std::min<size_t>(buffer.size(), count - total));
            const uint32_t written = other.Write(buffer.data(), read);
            total += written;
            if (written < read) {
                RecordError(&m_ErrObj, FM_WRITE_ERROR, kOrigin);
                // Puts this stream back behind the last byte that was written: 60 written of 100
                // read gives -40. Without the widening, the unsigned difference would wrap to
                // 4294967256.
                SeekFromBase(int64_t{written} - read, FM_SEEK_CURRENT);
            }
            more = !inOnePiece && written == buffer.size() && total < count;
        }
        return total;
    });
}

uint32_t CFMStreamExcp::Copy(const char* destination, uint32_t mode, bool append) {
    constexpr char kOrigin[] = "CFMStreamExcp::Copy";
    return RunOperation(&m_ErrObj, kOrigin, [&] {
        const std::string name = CFMPath(NameFrom(destination)).GetFullName();
        CCheck::IsOpened(m_Handle.get(), &m_ErrObj);
        CCheck::IsClosed(name, &m_ErrObj);
        // The destination may not be closed in name only: writing over a part of the open source
        // would change it during the copy.
        if (OverlapsStream(name, m_Handle->m_Name)) RaiseError(&m_ErrObj, FM_ACCESS_DENIED, "CCheck::IsClosed");

        // Appending needs an existing stream. If there is none, the destination is created as if
        // appending had not been asked for.
        const uint32_t targetMode = DestinationMode(mode, append && IsExistingStream(name.c_str()));
        CFMStreamExcp target;
        target.Open(name.c_str(), targetMode);
        const uint32_t total = m_pWorker->CopyWholeStream(*m_Handle, kOrigin, [&](std::span<const uint8_t> block) {
            return target.Write(block.data(), block.size());
        });
        // Writes to a copy-on-write target land in its copy, so they are committed before the
        // stream closes.
        if (targetMode & FM_COPYONWRITE) target.Commit();
        target.Close();
        return total;
    });
}

void CFMStreamExcp::Commit() {
    RunOperation(&m_ErrObj, "CFMStreamExcp::Commit", [&] {
        CCheckStream::Commit(m_Handle.get(), &m_ErrObj);
        m_pWorker->Commit(*m_Handle, m_ParentHandle.get());
    });
}

void CFMStreamExcp::Revert() {
    RunOperation(&m_ErrObj, "CFMStream::Revert", [&] {
        CCheck::IsOpened(m_Handle.get(), &m_ErrObj);
        m_pWorker->Revert(*m_Handle);
    });
}

void CFMStreamExcp::Clone(CFMStreamExcp& target) {
    RunOperation(&m_ErrObj, "CFMStream::Clone", [&] { CloneInto(target, false); });
}

void CFMStreamExcp::OpenAtOffset(CFMStreamExcp& target) {
    RunOperation(&m_ErrObj, "CFMStream::OpenAtOffset", [&] { CloneInto(target, true); });
}

// The clone is made before the target is initialized, so a failed clone leaves the target's open
// stream alone. Initialize then closes that stream.
void CFMStreamExcp::CloneInto(CFMStreamExcp& target, bool rebase) const {
    if (&target == this) return;
    const CFMLock lock = LockOpenAndClose();
    CCheck::IsOpened(m_Handle.get(), &m_ErrObj);
    OpenedElement clone(*m_pWorker, m_pWorker->Clone(*m_Handle));
    // With the worker at 120 and a base of 100, OpenAtOffset gives the clone base 120, and a plain
    // clone keeps 100.
    clone->m_Offset = rebase ? m_pWorker->Tell(*m_Handle) : m_Handle->m_Offset;
    target.Initialize(m_Handle->m_Name, m_Handle->m_Type, m_Handle->m_Mode);
    // The target's worker was created just above and knows nothing of the transaction yet, so it
    // takes over the state of this one.
    if (m_Handle->m_Mode & FM_TRANSACTED) target.InitTrFileMgr(*m_pWorker);
    target.m_Handle = clone.Register(&target.m_ErrObj);
    target.m_ParentHandle = m_ParentHandle;
}

// Gives the size of the whole element. The base offset is not taken off, unlike in Tell.
uint32_t CFMStreamExcp::GetStreamSize() {
    return RunOperation(&m_ErrObj, "CFMStream::GetStreamSize", [&] {
        CCheck::IsOpened(m_Handle.get(), &m_ErrObj);
        return m_pWorker->GetSize(*m_Handle);
    });
}

void CFMStreamExcp::SetStreamSize(uint32_t size) {
    RunOperation(&m_ErrObj, "CFMStream::SetStreamSize", [&] {
        CCheck::IsOpened(m_Handle.get(), &m_ErrObj);
        // Resizing changes the element, so it moves to the copy just as a write does.
        PrepareForWriting();
        m_pWorker->SetStreamSize(*m_Handle, size);
    });
}

void CFMStreamExcp::GetStreamName(char* buffer, int length) {
    RunOperation(&m_ErrObj, "CFMStream::GetStreamName", [&] {
        CCheck::IsOpened(m_Handle.get(), &m_ErrObj);
        RequireBuffer(buffer, length, &m_ErrObj, "CFMStreamExcp::GetStreamName");
        m_pWorker->GetElementName(*m_Handle, buffer, length);
    });
}

void CFMStreamExcp::GetStorage(CFMStorageExcp& storage) {
    RunOperation(&m_ErrObj, "CFMStream::GetStorage", [&] {
        const CFMLock lock = LockOpenAndClose();
        CCheck::IsOpened(m_Handle.get(), &m_ErrObj);
        const CFileHandle* parent = m_Handle->m_Parent.get();
        // Without a parent handle the storage is opened anew by name. Otherwise it shares the
        // parent's handle, and so any working copy the stream lives in, and is adopted without
        // another open.
        if (!parent) {
            return storage.Open(CFMPath(m_Handle->m_Name).GetParentName().c_str(), WithoutCreating(m_Handle->m_Mode));
        }
        HandlePtr shared = parent->ShareHandle();
        shared->m_State = kHandleOpen;
        shared->m_Mode = WithoutCreating(parent->m_Mode);
        if (parent->m_pInner) shared->m_pInner = parent->m_pInner->ShareHandle();
        storage.Adopt(std::move(shared));
    });
}

void CFMStreamExcp::GetStreamType(uint32_t& type) {
    RunOperation(&m_ErrObj, "CFMStream::GetStreamType", [&] {
        CCheck::IsOpened(m_Handle.get(), &m_ErrObj);
        type = m_Handle->m_Type;
    });
}

void CFMStreamExcp::GetMemFilePtr(uint8_t*& data, uint32_t& size) {
    RequireFileManager(&m_ErrObj);
    CCheckStream::GetMemFilePtr(m_Handle.get(), &m_ErrObj);
    // Asks the memory back end directly, on the working handle, so that a stream with a working
    // copy shows the memory of that copy.
    GetFileWorker(FM_TYPE_MEMORY, &m_ErrObj).GetMemFilePtr(m_Handle->Working(), data, size);
}

// Answers false without raising for a closed stream, and also for one with a shifted base, whose
// content is only a part of the stamped element.
bool CFMStreamExcp::GetStamp(FileStamp& stamp) const {
    return m_Handle && m_Handle->m_Offset == 0 && m_pWorker->Stamp(*m_Handle, stamp);
}

bool CFMStreamExcp::IsExistingStream(const char* name) {
    RequireFileManager(nullptr);
    const CFMLock lock = LockOpenAndClose();
    const CFMPath path(NameFrom(name));
    return path.IsStream() && GetFileWorker(path.m_Flags, nullptr).IsExistingStream(path);
}

// Judged from the name alone. Nothing is opened, so a name can pass although no such stream
// exists.
bool CFMStreamExcp::IsItCompoundStream(const char* name) { return CFMPath(NameFrom(name)).m_Flags == kCompoundStream; }

bool CFMStreamExcp::IsInUse(const char* name) {
    const CFMLock lock = LockOpenAndClose();
    return OpenFiles()->GetOpenCount(CFMPath(NameFrom(name)).GetFullName()) > 0;
}

void CFMStreamExcp::Copy(const char* destination, const char* source, uint32_t mode, bool append) {
    RunOperation(nullptr, "CFMStream::Copy", [&] {
        const CFMPath to(NameFrom(destination));
        const CFMPath from(NameFrom(source));
        CCheckStream::CopyMove(to, from, nullptr);
        // The elements of a compound file share it with the access of its first open, which must let the copy write.
        const bool inOneFile = InOneCompoundFile(to.GetFullName(), from.GetFullName());
        CFMStreamExcp stream;
        stream.Open(source, inOneFile ? FM_READWRITE : FM_READ);
        stream.Copy(destination, mode, append);
        // Closed explicitly so that a failure is raised here, as the destructor would ignore it.
        stream.Close();
    });
}

// The source is removed after the copy has been written and closed, so a failed copy leaves it in
// place. If the removal fails, both streams exist.
void CFMStreamExcp::Move(const char* destination, const char* source) {
    RunOperation(nullptr, "CFMStream::Move", [&] {
        Copy(destination, source, 0, false);
        Remove(source, false);
    });
}

void CFMStreamExcp::Remove(const char* name, bool force) {
    RunOperation(nullptr, "CFMStream::Remove", [&] {
        // Keeps other opens out between the check and the removal.
        const CFMLock lock = LockOpenAndClose();
        const CFMPath path(NameFrom(name));
        CCheckStream::Remove(path, nullptr);
        GetFileWorker(path.m_Flags, nullptr).Remove(path.GetFullName(), nullptr, force);
    });
}

/*
 * Gives the workers the parts they have in common: entry into and removal from the table of open
 * files, copy loops built on a worker's own Read, Write, Seek and Tell, and refusals for
 * operations that a worker does not override. The copy loops keep no state between calls, since
 * positions belong to the handles. They record short transfers in the source's error object and go
 * on where they can. Closing ends in UnregisterOpen, which also deletes temporary working copies
 * that no entry in the table uses any more.
 */
#include "filemanager/core/back_end.h"

#include <algorithm>
#include <vector>

#include "filemanager/core/manager.h"
#include "platform/scope_exit.h"

namespace tav {
namespace {

/// An element may outlive the transacted storage above it, and is then the last user of that one's working copy too.
void RemoveUnusedWorkingCopies(const CFileHandle& handle) {
    // The walk starts at the handle itself and climbs to the root, because each level may have a
    // working copy of its own. A level without one is skipped before m_pInner is dereferenced.
    for (const CFileHandle* level = &handle; level; level = level->m_Parent.get()) {
        if (!level->HasWorkingCopy()) continue;
        const CFileHandle& copy = *level->m_pInner;
        // Only copies marked temporary are deleted. The open count goes by the copy's name, so
        // another handle on the same copy keeps it alive, and the caller must have unregistered
        // its own handle first.
        if (!copy.m_Temporary || OpenFiles()->GetOpenCount(copy.m_Name) > 0) continue;
        // A copy that cannot be removed is left behind, and neither stops the walk to the
        // ancestors nor makes the close fail.
        IgnoringFailures([&] { GetFileWorker(copy.m_Type, nullptr).Remove(copy.m_Name, nullptr, false); });
    }
}

}  // namespace

void CFMFile::RegisterOpen(CFileHandle& handle) {
    const auto files = OpenFiles();
    files->RegisterElement(handle.RegisteredName(), handle);
    files->RegisterAccess(handle.RegisteredName(), handle.m_Mode, handle.m_pError);
}

void CFMFile::UnregisterOpen(CFileHandle& handle) {
    {
        // Access and element are taken out in the reverse of the order in RegisterOpen. The block
        // ends the use of the table before RemoveUnusedWorkingCopies, which asks for it again and
        // needs the counts already lowered.
        const auto files = OpenFiles();
        files->UnRegisterAccess(handle.RegisteredName(), handle.m_Mode, handle.m_pError);
        files->UnregisterElement(handle.RegisteredName(), handle);
    }
    RemoveUnusedWorkingCopies(handle);
}

int CFMFile::GetElementName(CFileHandle& handle, char* buffer, int length) {
    return CopyIntoBuffer(handle.m_Name, buffer, length, handle.m_pError);
}

void CFMFile::CopyDataBetween(CFileHandle& target, CFMFile& targetWorker, CFileHandle& source, CFMFile& sourceWorker,
                              const char* origin) {
    // Without this, a target of 5000 bytes would keep 3500 old ones after a source of 1500. The
    // two handles must not be on one stream, whose bytes would be gone before they are read.
    targetWorker.SetStreamSize(target, 0);
    sourceWorker.CopyWholeStream(source, origin, [&](std::span<const uint8_t> block) {
        return targetWorker.Write(target, block.data(), block.size());
    });
    // CopyWholeStream has put the source back by now, so a source that stood at 300 leaves both
    // handles at 300.
    targetWorker.Seek(target, sourceWorker.Tell(source), FM_SEEK_START);
}

uint32_t CFMFile::CopyWholeStream(CFileHandle& source, const char* origin, const BlockWriter& write) {
    const uint32_t position = Tell(source);
    // Runs on every way out, also when `write` throws. A failing seek is swallowed here, as a
    // second exception during unwinding would end the program.
    const ScopeExit restorePosition([&] { IgnoringFailures([&] { Seek(source, position, FM_SEEK_START); }); });
    Seek(source, 0, FM_SEEK_START);

    std::vector<uint8_t> buffer(kCopyBlockSize);
    uint32_t total = 0;
    // Only a read of 0 bytes ends the loop: 2500 bytes may come as 1024, 1024 and 452, then 0. A
    // short read in between does no harm.
    while (const uint32_t count = Read(source, buffer.data(), kCopyBlockSize)) {
        for (std::span<const uint8_t> rest(buffer.data(), count); !rest.empty();) {
            const uint32_t written = write(rest);
            // Offering the same bytes again after no progress could go on for ever, so this
            // throws. If 1000 of 1024 bytes are taken, the error is recorded and the other 24 are
            // offered next; the record stays even when they succeed.
            if (written == 0) RaiseError(source.m_pError, FM_WRITE_ERROR, origin);
            if (written < rest.size()) RecordError(source.m_pError, FM_WRITE_ERROR, origin);
            rest = rest.subspan(written);
        }
        total += count;
    }
    return total;
}

// All is read before any is written, since both handles may be on one stream.
uint32_t CFMFile::ReadAndWrite(CFileHandle& target, CFileHandle& source, uint32_t count, const char* readOrigin) {
    std::vector<uint8_t> bytes;
    uint32_t read = 0;
    // Goes on only while the last request was filled, and grows the buffer by a block at a time,
    // so a huge `count` on a short stream allocates little. With count 3000 and 1500 bytes left,
    // the reads give 1024 and 476; 1500 is not 2048, so the loop ends and the shortfall is
    // recorded.
    while (read == bytes.size() && read < count) {
        bytes.resize(read + std::min(count - read, kCopyBlockSize));
        read += Read(source, bytes.data() + read, bytes.size() - read);
    }
    if (read < count) RecordError(source.m_pError, FM_READ_ERROR, readOrigin);

    const uint32_t written = Write(target, bytes.data(), read);
    if (written < read) {
        RecordError(source.m_pError, FM_WRITE_ERROR, kCopyOrigin);
        // Takes the source back over bytes that were read but not written: 400 written of 1500
        // read gives -1100. The cast keeps the difference signed, where 32-bit unsigned arithmetic
        // would wrap it to 4294966196.
        Seek(source, int64_t{written} - read, FM_SEEK_CURRENT);
    }
    return written;
}

// ClassName is virtual, so the text names the worker that refused, as in "CNormalFile::Remove".
// With a null `error` the failure travels in the thrown object alone.
void CFMFile::Refuse(const char* operation, CFMError* error) const {
    RaiseError(error, FM_ACCESS_DENIED, (std::string(ClassName()) + "::" + operation).c_str());
}

void CFMFile::Duplicate(CFMFile&) { Refuse("Duplicate", nullptr); }

// No value is returned here or in the refusals below, which is allowed because Refuse is declared
// noreturn.
HandlePtr CFMFile::OpenRootStorage(const std::string&, uint32_t, CFMError* error) { Refuse("OpenRootStorage", error); }

HandlePtr CFMFile::OpenStream(CFileHandle&, const std::string&, uint32_t, CFMError* error) {
    Refuse("OpenStream", error);
}

HandlePtr CFMFile::OpenStorage(CFileHandle&, const std::string&, uint32_t, CFMError* error) {
    Refuse("OpenStorage", error);
}

bool CFMFile::IsExistingStorage(const CFMPath&) { Refuse("IsExistingStorage", nullptr); }

void CFMFile::Remove(const std::string&, CFMError* error, bool) { Refuse("Remove", error); }

void CFMFile::Copy(const std::string&, const std::string&, CFMError* error) { Refuse("Copy", error); }

void CFMFile::Move(const std::string&, const std::string&, CFMError* error) { Refuse("Move", error); }

void CFMFile::CopyTo(CFileHandle& target, CFileHandle&) { Refuse("CopyTo", target.m_pError); }

void CFMFile::MoveElementTo(CFileHandle& storage, const std::string&, CFileHandle&, const std::string&) {
    Refuse("MoveElementTo", storage.m_pError);
}

void CFMFile::CopyElementTo(CFileHandle& storage, const std::string&, CFileHandle&, const std::string&) {
    Refuse("CopyElementTo", storage.m_pError);
}

void CFMFile::RemoveElement(CFileHandle& storage, const std::string&, bool) {
    Refuse("RemoveElement", storage.m_pError);
}

void CFMFile::RenameElement(CFileHandle& storage, const std::string&, const std::string&) {
    Refuse("RenameElement", storage.m_pError);
}

std::optional<StorageEntry> CFMFile::EnumFirstElement(CFileHandle& storage, const std::string&) {
    Refuse("EnumFirstElement", storage.m_pError);
}

std::optional<StorageEntry> CFMFile::EnumNextElement(CFileHandle& storage) {
    Refuse("EnumNextElement", storage.m_pError);
}

bool CFMFile::IsExistingElement(CFileHandle& storage, const std::string&) {
    Refuse("IsExistingElement", storage.m_pError);
}

std::string CFMFile::GetRootStorageFullName(const CFMPath&) { Refuse("GetRootStorageFullName", nullptr); }

// The parent may be null for a name without a storage above it, so its error object is reached
// only after a test.
std::string CFMFile::GetStorageFullName(const CFileHandle* parent, const std::string&) {
    Refuse("GetStorageFullName", parent ? parent->m_pError : nullptr);
}

std::string CFMFile::GetStreamFullName(const CFileHandle* parent, const std::string&) {
    Refuse("GetStreamFullName", parent ? parent->m_pError : nullptr);
}

std::string CFMFile::GetStorageFMName(const CFileHandle& parent, const std::string&) {
    Refuse("GetStorageFMName", parent.m_pError);
}

std::string CFMFile::GetStreamFMName(const CFileHandle& parent, const std::string&) {
    Refuse("GetStreamFMName", parent.m_pError);
}

}  // namespace tav

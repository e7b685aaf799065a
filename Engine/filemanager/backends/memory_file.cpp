#include "filemanager/backends/memory_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "filemanager/core/manager.h"

namespace tav {
namespace {

constexpr uint32_t kFirstCapacity = 4096;
constexpr char kOpenOrigin[] = "CMemoryFile::Open";

uint32_t& SizeOf(CFileHandle& handle) { return Memory(handle).m_pBlock->m_Size; }

/// Makes the block hold `size` bytes. It grows by no more than that.
void ReAlloc(CFileHandle& handle, uint64_t size) {
    CMemoryFileHandle& file = Memory(handle);
    if (size <= file.m_pBlock->GetBlockCapacity()) return;
    file.m_pBlock->ReleaseBlock();
    const bool grown = std::in_range<uint32_t>(size) && file.m_pBlock->ReAllocBlock(size);
    file.m_pData = file.m_pBlock->HoldBlock();
    if (!grown) RaiseError(handle.m_pError, FM_NO_MEMORY, "CSharedMemoryFile::ReAlloc");
}

/// Moves the position, and lengthens the file to reach it.
void Reach(CFileHandle& handle, uint64_t position) {
    ReAlloc(handle, position);
    Memory(handle).m_Position = position;
    SizeOf(handle) = std::max<uint32_t>(SizeOf(handle), position);
}

void HoldBlockOf(const std::string& name, CMemoryFileHandle& handle, CFMError* error) {
    const auto blocks = MemoryBlocks();
    std::shared_ptr<CFMMemBlock> block = blocks->FindMemBlock(name);
    if (!block) {
        block = CFMMemBlock::AllocBlock(kFirstCapacity);
        if (!block) RaiseError(error, FM_NO_MEMORY, kOpenOrigin);
        blocks->AddMemBlock(name, block);
    }
    handle.Hold(std::move(block));
}

}  // namespace

CMemoryFileHandle::CMemoryFileHandle() : CFileHandle(NewHandleNumber()) {}

HandlePtr CMemoryFileHandle::CloneHandle() const {
    auto copy = std::make_unique<CMemoryFileHandle>();
    copy->CopyFieldsFrom(*this);
    return copy;
}

void CMemoryFileHandle::Hold(std::shared_ptr<CFMMemBlock> block) {
    m_pBlock = std::move(block);
    m_pData = m_pBlock->HoldBlock();
}

bool CMemoryFileHandle::Release() {
    m_pData = nullptr;
    return m_pBlock && std::exchange(m_pBlock, nullptr)->ReleaseBlock();
}

HandlePtr CSharedMemoryFile::Open(const std::string& name, uint32_t mode, CFMError* error) {
    if (CFMPath(name).IsStorage()) RaiseError(error, FM_INVALID_NAME, kOpenOrigin);
    auto handle = std::make_unique<CMemoryFileHandle>();
    HoldBlockOf(name, *handle, error);
    handle->Fill(name, mode, kMemoryStream, error);
    if (mode & kCreatingModes) SetStreamSize(*handle, 0);
    return handle;
}

HandlePtr CSharedMemoryFile::Clone(CFileHandle& handle) {
    auto clone = std::make_unique<CMemoryFileHandle>();
    handle.DuplicateInto(*clone);
    clone->Hold(Memory(handle).m_pBlock);
    clone->m_Position = Memory(handle).m_Position;
    clone->Fill(handle.m_Name, handle.m_Mode, kMemoryStream, handle.m_pError);
    return clone;
}

bool CSharedMemoryFile::IsOpen(CFileHandle& handle) { return Memory(handle).m_pBlock != nullptr; }

void CSharedMemoryFile::Close(CFileHandle& handle) {
    if (!Memory(handle).Release()) RaiseError(handle.m_pError, FM_INVALID_NAME, "CSharedMemoryFile::Close");
}

uint32_t CSharedMemoryFile::Read(CFileHandle& handle, void* buffer, uint32_t count) {
    const uint32_t position = Tell(handle);
    count = std::min(count, SizeOf(handle) - position);
    std::copy_n(Memory(handle).m_pData + position, count, static_cast<uint8_t*>(buffer));
    Memory(handle).m_Position += count;
    return count;
}

uint32_t CSharedMemoryFile::Write(CFileHandle& handle, const void* data, uint32_t count) {
    const uint32_t position = handle.m_Mode & FM_APPEND ? SizeOf(handle) : Tell(handle);
    Reach(handle, uint64_t{position} + count);
    std::copy_n(static_cast<const uint8_t*>(data), count, Memory(handle).m_pData + position);
    return count;
}

int64_t CSharedMemoryFile::SeekTarget(CFileHandle& handle, int64_t offset, uint32_t origin) {
    if (origin == FM_SEEK_CURRENT) return Tell(handle) + offset;
    if (origin == FM_SEEK_END) return SizeOf(handle) + offset;
    return origin == FM_SEEK_START ? offset : 0;
}

bool CSharedMemoryFile::SeekLengthens(CFileHandle& handle, int64_t offset, uint32_t origin) {
    return SeekTarget(handle, offset, origin) > SizeOf(handle);
}

uint32_t CSharedMemoryFile::Seek(CFileHandle& handle, int64_t offset, uint32_t origin) {
    const int64_t position = SeekTarget(handle, offset, origin);
    if (position < 0) RaiseError(handle.m_pError, FM_INVALID_PARAMETER, "CSharedMemoryFile::Seek");
    Reach(handle, position);
    return position;
}

// Another element may have shortened the file.
uint32_t CSharedMemoryFile::Tell(CFileHandle& handle) {
    uint32_t& position = Memory(handle).m_Position;
    return position = std::min(position, SizeOf(handle));
}

uint32_t CSharedMemoryFile::GetSize(CFileHandle& handle) { return SizeOf(handle); }

void CSharedMemoryFile::SetStreamSize(CFileHandle& handle, uint32_t size) {
    CMemoryFileHandle& file = Memory(handle);
    ReAlloc(handle, size);
    if (size < SizeOf(handle)) std::fill(file.m_pData + size, file.m_pData + SizeOf(handle), 0);
    SizeOf(handle) = size;
    file.m_Position = std::min(file.m_Position, size);
}

void CSharedMemoryFile::GetMemFilePtr(CFileHandle& handle, uint8_t*& data, uint32_t& size) {
    data = Memory(handle).m_pData;
    size = SizeOf(handle);
}

uint32_t CSharedMemoryFile::CopyTo(CFileHandle& target, CFileHandle& source, uint32_t count) {
    return ReadAndWrite(target, source, count, "CSharedMemoryFile::CopyTo");
}

void CSharedMemoryFile::CopyData(CFileHandle& target, CFileHandle& source) {
    SetStreamSize(target, SizeOf(source));
    std::memmove(Memory(target).m_pData, Memory(source).m_pData, SizeOf(source));
    Memory(target).m_Position = Tell(source);
}

bool CSharedMemoryFile::IsExistingStream(const CFMPath& path) {
    return MemoryBlocks()->IsExistingMemBlock(path.m_Path);
}

void CSharedMemoryFile::Remove(const std::string& name, CFMError* error, bool) {
    constexpr char kOrigin[] = "CSharedMemoryFile::Remove";
    const auto blocks = MemoryBlocks();
    const std::shared_ptr<CFMMemBlock> block = blocks->FindMemBlock(name);
    if (!block) RaiseError(error, FM_NOT_FOUND, kOrigin);
    if (!block->FreeBlockData()) RaiseError(error, FM_NO_MEMORY, kOrigin);
    blocks->RemoveMemBlock(name);
}

void CSharedMemoryFile::Copy(const std::string& target, const std::string& source, CFMError* error) {
    constexpr uint32_t kMode = FM_SHARE_EXCLUSIVE | FM_DIRECT | FM_READWRITE;
    const HandlePtr from = Open(source, kMode, error);
    const HandlePtr to = Open(target, kMode, error);
    CopyData(*to, *from);
    Close(*to);
    Close(*from);
}

std::string CSharedMemoryFile::TempName(const std::string& name) {
    while (true) {
        std::string candidate = name + "_tmp" + std::to_string(NewHandleNumber());
        if (!MemoryBlocks()->IsExistingMemBlock(candidate)) return candidate;
    }
}

}  // namespace tav

#include "filemanager/core/memory_register.h"

#include <algorithm>
#include <cstring>

#include "filemanager/paths/identity.h"

namespace tav {

std::shared_ptr<CFMMemBlock> CFMMemBlock::AllocBlock(uint32_t capacity) {
    auto block = std::make_shared<CFMMemBlock>();
    return block->ReAllocBlock(capacity) ? block : nullptr;
}

bool CFMMemBlock::ReAllocBlock(uint32_t capacity) {
    if (IsHeld()) return false;
    // A file grows by just what each write needs, so the block must be able to grow in place.
    auto* data = static_cast<uint8_t*>(std::realloc(m_pData.get(), std::max(capacity, 1u)));
    if (!data) return false;
    static_cast<void>(m_pData.release());
    m_pData.reset(data);
    std::memset(data + m_Size, 0, capacity - m_Size);
    m_Capacity = capacity;
    return true;
}

bool CFMMemBlock::FreeBlockData() {
    if (IsHeld()) return false;
    m_pData.reset();
    m_Capacity = m_Size = 0;
    return true;
}

uint8_t* CFMMemBlock::HoldBlock() {
    ++m_HoldCount;
    return m_pData.get();
}

bool CFMMemBlock::ReleaseBlock() {
    if (!IsHeld()) return false;
    --m_HoldCount;
    return true;
}

bool CShMemRegister::AddMemBlock(const std::string& name, std::shared_ptr<CFMMemBlock> block) {
    return m_Blocks.try_emplace(FoldElementNames(name), std::move(block)).second;
}

void CShMemRegister::RemoveMemBlock(const std::string& name) {
    const auto entry = m_Blocks.find(FoldElementNames(name));
    if (entry != m_Blocks.end() && !entry->second->IsHeld()) m_Blocks.erase(entry);
}

std::shared_ptr<CFMMemBlock> CShMemRegister::FindMemBlock(const std::string& name) const {
    const auto entry = m_Blocks.find(FoldElementNames(name));
    return entry == m_Blocks.end() ? nullptr : entry->second;
}

}  // namespace tav

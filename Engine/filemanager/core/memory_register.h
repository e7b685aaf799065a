// The named blocks behind memory files. All streams of the process that open one name work on the same block. Reach the
// register through MemoryBlocks() of manager.h.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace tav {

/// A block that is held keeps its address. The bytes between size and capacity start as zeros.
class CFMMemBlock {
public:
    /// Null when memory runs out.
    static std::shared_ptr<CFMMemBlock> AllocBlock(uint32_t capacity);

    /// Keeps the bytes in use, which `capacity` must cover. False when the block is held or memory runs out.
    bool ReAllocBlock(uint32_t capacity);
    /// False when the block is held.
    bool FreeBlockData();
    uint32_t GetBlockCapacity() const { return m_Capacity; }

    /// Returns the address of the bytes.
    uint8_t* HoldBlock();
    /// False when the block was not held.
    bool ReleaseBlock();
    bool IsHeld() const { return m_HoldCount > 0; }

    uint32_t m_Size = 0;  ///< The bytes in use.

private:
    struct Free {
        void operator()(uint8_t* data) const { std::free(data); }
    };

    std::unique_ptr<uint8_t, Free> m_pData;
    uint32_t m_Capacity = 0;
    std::atomic<int> m_HoldCount = 0;
};

/// Names are compared without regard to case.
class CShMemRegister {
public:
    /// False when the name is taken.
    bool AddMemBlock(const std::string& name, std::shared_ptr<CFMMemBlock> block);
    /// A block that is held stays.
    void RemoveMemBlock(const std::string& name);
    std::shared_ptr<CFMMemBlock> FindMemBlock(const std::string& name) const;
    bool IsExistingMemBlock(const std::string& name) const { return FindMemBlock(name) != nullptr; }

private:
    std::map<std::string, std::shared_ptr<CFMMemBlock>> m_Blocks;
};

}  // namespace tav

// The C library's heap, with a sealed header in front of each block for zero-filled growth, checks and figures.
#include <tav/diagnostics.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uintptr_t kSealPattern = 0x7461764d656d6f72;

// The alignment makes the header a multiple of 16 bytes, so the block behind it is aligned to 16
// as well.
struct alignas(16) BlockHeader {
    size_t size;
    uintptr_t seal;

    // The address is part of the seal, so a header copied to another place does not pass.
    uintptr_t ExpectedSeal() const { return reinterpret_cast<uintptr_t>(this) ^ size ^ kSealPattern; }
    bool IsIntact() const { return seal == ExpectedSeal(); }
};

// Keeps the sum of header and size from overflowing.
constexpr size_t kLargestBlock = PTRDIFF_MAX - sizeof(BlockHeader);

std::atomic<size_t> blocksInUse;
std::atomic<size_t> bytesInUse;
std::atomic<size_t> peakBytes;
std::atomic<bool> damageSeen;

BlockHeader* HeaderOf(const void* block) { return static_cast<BlockHeader*>(const_cast<void*>(block)) - 1; }

/// The header of a block that is about to change, or null when it cannot be trusted.
BlockHeader* CheckedHeader(void* block) {
    if (RmMemCheckPtr(block)) return HeaderOf(block);
    damageSeen = true;
    return nullptr;
}

void* Seal(void* memory, size_t size) {
    auto* header = static_cast<BlockHeader*>(memory);
    header->size = size;
    header->seal = header->ExpectedSeal();
    return header + 1;
}

void CountResize(size_t oldSize, size_t newSize) {
    // A shrinking block relies on unsigned wrap-around: from 100 to 40 bytes adds -60 modulo the
    // range of size_t.
    const size_t now = bytesInUse += newSize - oldSize;
    size_t peak = peakBytes;
    // A failed exchange reloads `peak`, so the loop ends once another thread has recorded a higher
    // one.
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
    }
}

}  // namespace

void* TavDiagAlloc(int /*flags*/, size_t size) {
    void* memory = size <= kLargestBlock ? std::calloc(1, sizeof(BlockHeader) + size) : nullptr;
    if (!memory) return nullptr;
    ++blocksInUse;
    CountResize(0, size);
    return Seal(memory, size);
}

void* TavDiagRealloc(void* block, size_t size, int flags) {
    if (!block) return TavDiagAlloc(flags, size);
    BlockHeader* header = CheckedHeader(block);
    // On this and the next failure the old block stays valid and sealed.
    if (!header || size > kLargestBlock) return nullptr;

    const size_t oldSize = header->size;
    void* memory = std::realloc(header, sizeof(BlockHeader) + size);
    if (!memory) return nullptr;
    CountResize(oldSize, size);
    // The block may have moved and its size has changed, so the old seal no longer fits.
    auto* bytes = static_cast<unsigned char*>(Seal(memory, size));
    if (size > oldSize) std::memset(bytes + oldSize, 0, size - oldSize);
    return bytes;
}

// Null counts as success. A block with a broken seal is left alone and answered with 0.
int TavDiagFree(void* block) {
    if (!block) return 1;
    BlockHeader* header = CheckedHeader(block);
    if (!header) return 0;
    --blocksInUse;
    CountResize(header->size, 0);
    std::free(header);
    return 1;
}

// Walks no blocks: it tells whether a resize or free has ever met a damaged one.
int RmMemCheckHeap(int /*level*/) { return !damageSeen; }

int RmMemCheckPtr(const void* block) {
    return block && reinterpret_cast<uintptr_t>(block) % alignof(BlockHeader) == 0 && HeaderOf(block)->IsIntact();
}

int RmMemGetStat(TAV_MEMORY_STAT* stat) {
    if (!stat) return 0;
    *stat = {blocksInUse, bytesInUse, peakBytes};
    return 1;
}

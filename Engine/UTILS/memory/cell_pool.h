// The heart of the small-block allocator: sixteen size classes whose cells are carved from large blocks.
#pragma once

#include <array>
#include <cstddef>

namespace tav {

/// Takes no lock and reports nothing. It has no destructor, so static objects can use it at any time.
class CellPool {
public:
    static constexpr int kLargestCell = 128;

    /// A cell for 1 to kLargestCell bytes; null when no block can be had.
    void* Allocate(int size);
    /// False, with nothing released, when the class of this size has no cell in use.
    bool Release(void* cell, int size);

    void ReleaseFreeBlocks();
    void SetAside();
    void TakeBack();

    int CountOccupiedClasses() const;
    int UsedBytes() const;
    int TotalBytes() const;

private:
    static constexpr int kGranule = 8;
    static constexpr int kBlockPayload = 2520 * kGranule;
    static constexpr int kClassCount = kLargestCell / kGranule;

    struct FreeCell {
        FreeCell* next;
    };

    struct Block {
        Block* next;
        std::byte cells[kBlockPayload];

        bool Holds(const void* cell) const;
    };

    struct SizeClass {
        FreeCell* freeCells = nullptr;
        int cellsInUse = 0;
        Block* blocks = nullptr;

        bool Holds(const void* cell) const;
        void Absorb(SizeClass& other);
    };

    static int ClassOf(int size) { return (size - 1) / kGranule; }
    static int CellSize(int classIndex) { return (classIndex + 1) * kGranule; }

    bool AddBlock(int classIndex);
    void RetireBlock(Block* block);
    void RetireFreeBlocks(int classIndex);
    void ReleaseSpareBlocks();

    std::array<SizeClass, kClassCount> classes_{};
    std::array<SizeClass, kClassCount> setAside_{};
    Block* spareBlocks_ = nullptr;
    int spareCount_ = 0;
    int heldCount_ = 0;  ///< The blocks of all classes, set aside or not.
};

}  // namespace tav

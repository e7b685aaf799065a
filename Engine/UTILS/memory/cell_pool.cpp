#include "UTILS/memory/cell_pool.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <new>
#include <utility>

namespace tav {
namespace {

template <class Node>
void Push(Node*& list, Node* node) {
    node->next = std::exchange(list, node);
}

template <class Node>
Node* Pop(Node*& list) {
    return std::exchange(list, list->next);
}

}  // namespace

bool CellPool::Block::Holds(const void* cell) const {
    return reinterpret_cast<uintptr_t>(cell) - reinterpret_cast<uintptr_t>(cells) < sizeof cells;
}

bool CellPool::SizeClass::Holds(const void* cell) const {
    for (const Block* block = blocks; block; block = block->next) {
        if (block->Holds(cell)) return true;
    }
    return false;
}

void CellPool::SizeClass::Absorb(SizeClass& other) {
    cellsInUse += std::exchange(other.cellsInUse, 0);
    while (other.blocks) Push(blocks, Pop(other.blocks));
    while (other.freeCells) Push(freeCells, Pop(other.freeCells));
}

void* CellPool::Allocate(int size) {
    SizeClass& sizeClass = classes_[ClassOf(size)];
    if (!sizeClass.freeCells && !AddBlock(ClassOf(size))) return nullptr;
    ++sizeClass.cellsInUse;
    return Pop(sizeClass.freeCells);
}

bool CellPool::Release(void* cell, int size) {
    SizeClass& sizeClass = classes_[ClassOf(size)];
    // Counted against the newer cells, an older one could empty the class under a cell that is still in use.
    if (sizeClass.cellsInUse == 0 || setAside_[ClassOf(size)].Holds(cell)) TakeBack();
    if (sizeClass.cellsInUse == 0) return false;

    Push(sizeClass.freeCells, new (cell) FreeCell);
    if (--sizeClass.cellsInUse > 0) return true;

    sizeClass.freeCells = nullptr;
    while (sizeClass.blocks) RetireBlock(Pop(sizeClass.blocks));
    if (spareCount_ >= heldCount_) ReleaseSpareBlocks();
    return true;
}

bool CellPool::AddBlock(int classIndex) {
    Block* block = nullptr;
    if (spareBlocks_) {
        block = Pop(spareBlocks_);
        --spareCount_;
    } else {
        block = new (std::nothrow) Block;
        if (!block) return false;
    }
    ++heldCount_;

    SizeClass& sizeClass = classes_[classIndex];
    Push(sizeClass.blocks, block);
    const int cellSize = CellSize(classIndex);
    for (int cell = kBlockPayload / cellSize - 1; cell >= 0; --cell) {
        Push(sizeClass.freeCells, new (block->cells + cell * cellSize) FreeCell);
    }
    return true;
}

void CellPool::RetireBlock(Block* block) {
    Push(spareBlocks_, block);
    ++spareCount_;
    --heldCount_;
}

void CellPool::ReleaseSpareBlocks() {
    while (spareBlocks_) delete Pop(spareBlocks_);
    spareCount_ = 0;
}

void CellPool::RetireFreeBlocks(int classIndex) {
    SizeClass& sizeClass = classes_[classIndex];
    std::map<const void*, int> freeCellsByBlock;
    for (const Block* block = sizeClass.blocks; block; block = block->next) freeCellsByBlock[block] = 0;
    const auto freeCellsAround = [&](const void* address) -> int& {
        return std::prev(freeCellsByBlock.upper_bound(address))->second;
    };
    for (const FreeCell* cell = sizeClass.freeCells; cell; cell = cell->next) ++freeCellsAround(cell);

    const int cellsPerBlock = kBlockPayload / CellSize(classIndex);
    for (FreeCell** link = &sizeClass.freeCells; *link;) {
        if (freeCellsAround(*link) == cellsPerBlock) {
            Pop(*link);
        } else {
            link = &(*link)->next;
        }
    }
    for (Block* blocks = std::exchange(sizeClass.blocks, nullptr); blocks;) {
        Block* block = Pop(blocks);
        if (freeCellsAround(block) == cellsPerBlock) {
            RetireBlock(block);
        } else {
            Push(sizeClass.blocks, block);
        }
    }
}

void CellPool::ReleaseFreeBlocks() {
    for (int index = 0; index < kClassCount; ++index) RetireFreeBlocks(index);
    ReleaseSpareBlocks();
}

void CellPool::SetAside() {
    for (int index = 0; index < kClassCount; ++index) setAside_[index].Absorb(classes_[index]);
}

void CellPool::TakeBack() {
    for (int index = 0; index < kClassCount; ++index) classes_[index].Absorb(setAside_[index]);
}

int CellPool::CountOccupiedClasses() const {
    return static_cast<int>(std::ranges::count_if(classes_, [](const SizeClass& c) { return c.blocks != nullptr; }));
}

int CellPool::UsedBytes() const {
    int bytes = 0;
    for (int index = 0; index < kClassCount; ++index) bytes += classes_[index].cellsInUse * CellSize(index);
    return bytes;
}

int CellPool::TotalBytes() const {
    static_assert(sizeof(Block) == 20168);
    return (heldCount_ + spareCount_) * static_cast<int>(sizeof(Block));
}

}  // namespace tav

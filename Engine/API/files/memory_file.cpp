/*
 * Serves reads, writes and seeks from bytes in memory. The path and mode decide at creation
 * whether the bytes are a heap block that grows with writes or a client's block, whose decimal
 * address and optional size stand in the path. From then on `memory_` settles where reading ends,
 * whether a write may enlarge the block and who frees it, while reads, writes and seeks share one
 * position. No lock is taken here.
 */
#include "API/files/memory_file.h"

#include <tav/kernel.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <utility>

namespace tav {
namespace {

// The bits of an open mode.
constexpr int kCreates = 1;
constexpr int kReads = 2;
constexpr int kWrites = 4;

constexpr uint64_t kGrowthStep = 8192;

/// Stands in a stamp where a file on disk has its device, which no device number reaches.
constexpr uint64_t kInMemory = UINT64_MAX;

template <class Number>
bool ParseDecimal(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::shared_ptr<MemoryFile> MemoryFile::Create(std::string_view path, int mode) {
    auto file = std::make_shared<MemoryFile>(path, mode);
    // Only the exact read mode borrows a block, after skipping the first character of the path,
    // which must therefore not be empty. Other modes need the creating bit and start without any
    // block.
    const bool usable = mode == TAV_OPEN_READ ? file->BorrowBlock(path.substr(1)) : (mode & kCreates) != 0;
    return usable ? file : nullptr;
}

MemoryFile::~MemoryFile() {
    if (memory_ == Memory::kOwned) std::free(data_);
}

bool MemoryFile::BorrowBlock(std::string_view addressAndSize) {
    const size_t comma = addressAndSize.find(',');
    const bool hasSize = comma != std::string_view::npos;
    uintptr_t address = 0;
    // "4096,100" gives address 4096 and size 100. Without a comma the whole text is the address.
    // Trailing characters and address 0 are refused.
    if (!ParseDecimal(addressAndSize.substr(0, comma), address) || address == 0) return false;
    if (hasSize && !ParseDecimal(addressAndSize.substr(comma + 1), size_)) return false;
    memory_ = hasSize ? Memory::kLent : Memory::kLentWithoutSize;
    data_ = reinterpret_cast<uint8_t*>(address);
    capacity_ = size_;
    return true;
}

void MemoryFile::Reopen(int mode) {
    mode_ = mode;
    position_ = 0;
    // The block and its capacity stay, so writing again reuses them.
    if (mode == TAV_OPEN_WRITE) size_ = 0;
}

bool MemoryFile::Stamp(FileStamp& stamp) const {
    const bool readsEndAtSize = memory_ != Memory::kLentWithoutSize;
    stamp = {.source = {kInMemory, reinterpret_cast<uintptr_t>(data_), 0},
             .version = {size_, readsEndAtSize},
             .memory = data_};
    return true;
}

tagTAVERR MemoryFile::Read(void* buffer, UINT size, UINT& count) {
    if (!(mode_ & kReads)) return TavSetError(TAV_ERR_FILE_READ, 0, nullptr);
    // A block lent without a size has no known end, so only the range of a position limits the
    // read.
    const DWORD end = memory_ == Memory::kLentWithoutSize ? UINT32_MAX : size_;
    if (position_ >= end) return TAV_OK;
    count = std::min(size, end - position_);
    std::copy_n(data_ + position_, count, static_cast<uint8_t*>(buffer));
    position_ += count;
    return TAV_OK;
}

bool MemoryFile::MakeRoom(uint64_t end) {
    if (memory_ != Memory::kOwned) return end <= capacity_;
    if (end < capacity_) return true;
    if (end > UINT32_MAX) return false;
    // Leaves capacity above `end`: from 0, an end of 100 gives 8192, and from 8192 an end of 8192
    // gives 16384.
    const uint64_t capacity = capacity_ + kGrowthStep * ((end - capacity_) / kGrowthStep + 1);
    void* grown = std::realloc(data_, capacity);  // which moves large blocks without copying them
    if (!grown) return false;
    data_ = static_cast<uint8_t*>(grown);
    capacity_ = capacity;
    return true;
}

tagTAVERR MemoryFile::Write(const void* data, UINT size, UINT& count) {
    if (!(mode_ & kWrites)) return TavSetError(TAV_ERR_FILE_WRITE, 0, nullptr);
    if (size == 0) return TAV_OK;
    // The sum is taken in 64 bits, so that it cannot wrap round to a small end.
    if (!MakeRoom(uint64_t{position_} + size)) return TavSetError(TAV_ERR_FILE_WRITE, 0, nullptr);
    // A seek may have gone past the end. With size 10 and position 20, bytes 10 to 19 become zero.
    if (position_ > size_) std::fill(data_ + size_, data_ + position_, 0);
    std::copy_n(static_cast<const uint8_t*>(data), size, data_ + position_);
    count = size;
    position_ += size;
    size_ = std::max(size_, position_);
    return TAV_OK;
}

tagTAVERR MemoryFile::Seek(LONG offset, int origin) {
    const int64_t from = origin == TAV_SEEK_END ? size_ : origin == TAV_SEEK_CURRENT ? position_ : 0;
    if (!std::in_range<DWORD>(from + offset)) return TavSetError(TAV_ERR_FILE_SEEK, 0, nullptr);
    position_ = from + offset;
    return TAV_OK;
}

tagTAVERR MemoryFile::Tell(DWORD& position) {
    position = position_;
    return TAV_OK;
}

tagTAVERR MemoryFile::GetSize(DWORD& size) {
    size = size_;
    return TAV_OK;
}

}  // namespace tav

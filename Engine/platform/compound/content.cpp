#include "platform/compound/content.h"

#include <algorithm>
#include <tav/file_manager_module.hpp>

#include "platform/compound/failure.h"
#include "platform/compound/format.h"

namespace tav::compound {

void ReadExactly(const Descriptor& file, uint64_t offset, std::span<uint8_t> buffer) {
    while (!buffer.empty()) {
        const ssize_t count = TEMP_FAILURE_RETRY(pread(file.Number(), buffer.data(), buffer.size(), offset));
        if (count < 0) ThrowSystemFailure(Status::ReadFault);
        Require(count > 0, Status::Corrupt);
        buffer = buffer.subspan(count);
        offset += count;
    }
}

void Content::AppendStored(uint64_t fileOffset, uint32_t length) {
    if (length == 0) return;
    const uint32_t size = Size();
    if (!extents_.empty() && extents_.back().fileOffset + (size - extents_.back().start) == fileOffset) {
        extents_.back().end += length;
    } else {
        extents_.push_back({size, size + length, fileOffset});
    }
}

uint32_t Content::Read(const Descriptor& file, uint32_t position, std::span<uint8_t> buffer) const {
    if (position >= Size()) return 0;
    const uint32_t count = std::min<size_t>(buffer.size(), Size() - position);
    if (extents_.empty()) {
        std::copy_n(bytes_.begin() + position, count, buffer.begin());
        return count;
    }
    auto extent = std::ranges::upper_bound(extents_, position, {}, &Extent::end);
    for (std::span<uint8_t> rest = buffer.first(count); !rest.empty(); ++extent) {
        const uint32_t piece = std::min<size_t>(rest.size(), extent->end - position);
        ReadExactly(file, extent->fileOffset + (position - extent->start), rest.first(piece));
        rest = rest.subspan(piece);
        position += piece;
    }
    return count;
}

void Content::Write(const Descriptor& file, uint32_t position, std::span<const uint8_t> data) {
    if (data.empty()) return;
    Resize(file, std::max<uint64_t>(Size(), position + data.size()));
    std::ranges::copy(data, bytes_.begin() + position);
}

void Content::Resize(const Descriptor& file, uint64_t size) {
    Require(size <= kMaxStreamSize, Status::MediumFull);
    if (extents_.empty()) {
        bytes_.resize(size);
    } else {
        *this = InMemory(file, size);
    }
}

bool Content::Stamp(const Descriptor& file, FileStamp& stamp) const {
    if (extents_.empty() || !StampOfDiskFile(file.Number(), stamp)) return false;
    stamp.source[2] = extents_.front().fileOffset;
    stamp.version[3] = Size();
    return true;
}

Content Content::InMemory(const Descriptor& file, uint32_t size) const {
    Content copy;
    copy.bytes_.resize(size);
    Read(file, 0, copy.bytes_);
    return copy;
}

}  // namespace tav::compound

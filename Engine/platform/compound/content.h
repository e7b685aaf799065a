// The bytes of a stream. They stay in the compound file until they are first changed, and are in memory from then until
// the file is written again.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/descriptor.h"

namespace tav {
struct FileStamp;
}

namespace tav::compound {

/// Fills the whole buffer, or throws.
void ReadExactly(const Descriptor& file, uint64_t offset, std::span<uint8_t> buffer);

class Content {
public:
    /// Adds bytes that lie in the file to the end of a stream that has not been changed.
    void AppendStored(uint64_t fileOffset, uint32_t length);

    uint32_t Size() const { return extents_.empty() ? bytes_.size() : extents_.back().end; }

    /// Returns the number of bytes, which falls short at the end of the stream.
    uint32_t Read(const Descriptor& file, uint32_t position, std::span<uint8_t> buffer) const;
    /// These two fill a gap with zeros.
    void Write(const Descriptor& file, uint32_t position, std::span<const uint8_t> data);
    void Resize(const Descriptor& file, uint64_t size);

    /// For bytes that lie in the file: the file's stamp, where they begin in it and their number. The file that the
    /// extents were found in decides which sectors follow the first, and whether they are small ones, by the size.
    bool Stamp(const Descriptor& file, FileStamp& stamp) const;

    /// The first `size` bytes as a content that does not depend on the file.
    Content InMemory(const Descriptor& file, uint32_t size) const;

private:
    /// The bytes of the stream from `start` to `end` lie together in the file.
    struct Extent {
        uint32_t start;
        uint32_t end;
        uint64_t fileOffset;
    };

    std::vector<Extent> extents_;
    std::vector<uint8_t> bytes_;  ///< Used when there are no extents.
};

}  // namespace tav::compound

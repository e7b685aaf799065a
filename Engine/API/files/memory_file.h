// A file in memory: either one that the library grows as it is written, or a block that the client lends.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "API/files/layer_file.h"

namespace tav {

class MemoryFile final : public LayerFile {
public:
    /// A new file for a "*" path; null when the mode neither creates one nor reads a well-formed address.
    static std::shared_ptr<MemoryFile> Create(std::string_view path, int mode);

    MemoryFile(std::string_view name, int mode);
    ~MemoryFile() override;

    void Reopen(int mode);

    tagTAVERR Read(void* buffer, UINT size, UINT& count) override;
    tagTAVERR Write(const void* data, UINT size, UINT& count) override;
    tagTAVERR Seek(LONG offset, int origin) override;
    tagTAVERR Tell(DWORD& position) override;
    tagTAVERR GetSize(DWORD& size) override;
    tagTAVERR Close() override { return TAV_OK; }
    bool OutlivesClose() const override { return memory_ != Memory::kLent; }
    /// A file of the library's own is told by the writes it has had; a block that the client lends, which the client
    /// may change at any time between calls, by its bytes. A block lent without its size has no stamp.
    bool Stamp(FileStamp& stamp) const override;

    const std::string& Name() const { return name_; }
    void* Data() const { return data_; }

private:
    enum class Memory { kOwned, kLent, kLentWithoutSize };

    bool BorrowBlock(std::string_view addressAndSize);
    bool MakeRoom(uint64_t end);

    const std::string name_;
    /// Tells this file from every other memory file of the process.
    const uint64_t serial_;
    int mode_;
    uint64_t changes_ = 0;
    Memory memory_ = Memory::kOwned;
    uint8_t* data_ = nullptr;
    uint64_t capacity_ = 0;
    DWORD size_ = 0;
    DWORD position_ = 0;
};

}  // namespace tav

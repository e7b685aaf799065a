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

    MemoryFile(std::string_view name, int mode) : name_(name), mode_(mode) {}
    ~MemoryFile() override;

    void Reopen(int mode);

    tagTAVERR Read(void* buffer, UINT size, UINT& count) override;
    tagTAVERR Write(const void* data, UINT size, UINT& count) override;
    tagTAVERR Seek(LONG offset, int origin) override;
    tagTAVERR Tell(DWORD& position) override;
    tagTAVERR GetSize(DWORD& size) override;
    tagTAVERR Close() override { return TAV_OK; }
    bool OutlivesClose() const override { return memory_ != Memory::kLent; }
    /// Where the bytes lie and how many there are, for the library's own files too, whose address the client may have
    /// taken and written through.
    bool Stamp(FileStamp& stamp) const override;

    const std::string& Name() const { return name_; }
    void* Data() const { return data_; }

private:
    enum class Memory { kOwned, kLent, kLentWithoutSize };

    bool BorrowBlock(std::string_view addressAndSize);
    bool MakeRoom(uint64_t end);

    const std::string name_;
    int mode_;
    Memory memory_ = Memory::kOwned;
    uint8_t* data_ = nullptr;
    uint64_t capacity_ = 0;
    DWORD size_ = 0;
    DWORD position_ = 0;
};

}  // namespace tav

// A file on disk, served by the library itself while the file-manager module is not loaded.
#pragma once

#include "API/files/layer_file.h"

namespace tav {

class PlainFile final : public LayerFile {
public:
    explicit PlainFile(int descriptor) : descriptor_(descriptor) {}
    ~PlainFile() override { Close(); }

    tagTAVERR Read(void* buffer, UINT size, UINT& count) override;
    tagTAVERR Write(const void* data, UINT size, UINT& count) override;
    tagTAVERR Seek(LONG offset, int origin) override;
    tagTAVERR Tell(DWORD& position) override;
    tagTAVERR GetSize(DWORD& size) override;
    tagTAVERR Close() override;
    bool Stamp(FileStamp& stamp) const override { return StampOfDiskFile(descriptor_, stamp); }

private:
    int descriptor_;
};

}  // namespace tav

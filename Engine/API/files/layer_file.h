// An open file of the file layer, whichever of the three back ends serves it.
#pragma once

#include <tav/files.h>

namespace tav {

class LayerFile {
public:
    LayerFile() = default;
    LayerFile(const LayerFile&) = delete;
    LayerFile& operator=(const LayerFile&) = delete;
    virtual ~LayerFile() = default;

    /// `count` is 0 on entry.
    virtual tagTAVERR Read(void* buffer, UINT size, UINT& count) = 0;
    virtual tagTAVERR Write(const void* data, UINT size, UINT& count) = 0;
    virtual tagTAVERR Seek(LONG offset, int origin) = 0;
    virtual tagTAVERR Tell(DWORD& position) = 0;
    virtual tagTAVERR GetSize(DWORD& size) = 0;
    virtual tagTAVERR Close() = 0;

    /// Whether the file keeps its handle when it is closed.
    virtual bool OutlivesClose() const { return false; }
    /// The descriptor of a file on disk that the library serves itself; -1 for the others.
    virtual int DiskDescriptor() const { return -1; }
};

}  // namespace tav

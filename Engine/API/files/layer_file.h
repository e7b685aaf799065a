// An open file of the file layer, whichever of the three back ends serves it.
#pragma once

#include <tav/files.h>

#include <tav/file_manager_module.hpp>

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
    /// False when nothing tells the file's bytes from themselves at another time.
    virtual bool Stamp(FileStamp&) const { return false; }
};

/// The stamp of the file behind any handle of the file layer.
bool StampOfFile(HTAVFILE handle, FileStamp& stamp);

}  // namespace tav

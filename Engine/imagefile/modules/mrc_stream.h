// An open file, read on behalf of the mixed-raster module.
#pragma once

#include <tav/files.h>
#include <tav/mrc_module.hpp>

#include "imagefile/base/file_handle.h"

namespace tav {

// Lets the module read a file through its own stream interface by forwarding to a FileHandle that
// the stream owns, and which closes with it. Write takes nothing and answers 0, and a Read of no
// or negative length never reaches the file.
class CMrcStream final : public IMrcStream {
public:
    explicit CMrcStream(FileHandle file) : file_(std::move(file)) {}
    bool IsOpen() const { return file_.IsOpen(); }

    int Read(void* buffer, int count) override { return count > 0 ? static_cast<int>(file_.Read(buffer, count)) : 0; }
    int Write(const void*, int) override { return 0; }
    int Seek(int offset) override {
        file_.Seek(offset);
        return offset;
    }
    int Size() override { return static_cast<int>(file_.Size()); }
    int Tell() override { return static_cast<int>(file_.Tell()); }

private:
    FileHandle file_;
};

}  // namespace tav

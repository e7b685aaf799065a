// The optional module "qvfman.dll", which serves every file that is not in memory while it is loaded.
#pragma once

#include "API/files/layer_file.h"
#include "platform/process_data.h"
#include "platform/stop.h"

class CFMStream;

namespace tav {

struct FileManagerEntries {
    decltype(TavOpen)* open;
    decltype(TavOpenAtOffset)* openAtOffset;
    decltype(TavRead)* read;
    decltype(TavWrite)* write;
    decltype(TavSeek)* seek;
    decltype(TavTell)* tell;
    decltype(TavClose)* close;
    decltype(TavRemove)* remove;
    decltype(TavGetFileSize)* getFileSize;
    decltype(TavSetPagesToSaveArray)* setPagesToSaveArray;
    decltype(TavUpdateImageFilename)* updateImageFilename;
    void (*isStorageFile)();  ///< Required of the module, but never called.
    void (*isFileExist)();    ///< Likewise.
    void (*quit)();
    CFMStream* (*getFileStream)(HTAVFILE file);  ///< Null when the module does not offer it.
    decltype(TavGetFileStamp)* getFileStamp;     ///< Likewise.
};

/// Null while the module is not loaded.
const FileManagerEntries* FileManager();

/// Both also drop every file that the library serves itself.
void api_start_file_manager();
void api_stop_file_manager();

/// Repeats a failing operation as long as the client's error callback asks for it.
template <class Operation>
tagTAVERR RetryWhileClientAsks(Operation operation) {
    for (;;) {
        const tagTAVERR result = operation();
        const TAV_ERROR_CALLBACK callback = ProcessData().errorCallback;
        if (result == TAV_OK || !callback || IsStopRequested() || callback(0) != TAV_RETRY) return result;
    }
}

/// One of the module's handles. It does not own the file.
class ManagedFile final : public LayerFile {
public:
    explicit ManagedFile(HTAVFILE handle) : handle_(handle) {}

    tagTAVERR Read(void* buffer, UINT size, UINT& count) override;
    tagTAVERR Write(const void* data, UINT size, UINT& count) override;
    tagTAVERR Seek(LONG offset, int origin) override { return FileManager()->seek(handle_, offset, origin); }
    tagTAVERR Tell(DWORD& position) override { return FileManager()->tell(handle_, &position); }
    tagTAVERR GetSize(DWORD& size) override { return FileManager()->getFileSize(handle_, &size); }
    tagTAVERR Close() override { return FileManager()->close(handle_); }

    /// False unless the module has a memory stream of the file manager behind the handle.
    bool GetMemory(uint8_t*& data, uint32_t& size) const;
    bool Stamp(FileStamp& stamp) const override;

private:
    HTAVFILE handle_;
};

}  // namespace tav

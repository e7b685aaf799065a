// The exported file functions: each finds the back end of its path or handle and hands over.
#include <sys/stat.h>
#include <tav/files.h>
#include <unistd.h>

#include <cstring>
#include <tav/file_manager_module.hpp>

#include "API/files/file_manager.h"
#include "API/files/plain_file.h"
#include "API/files/slot_table.h"
#include "API/files/temp_files.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/trace.h"

using namespace tav;

namespace {

static_assert(TAV_ACCESS_EXISTS == F_OK && TAV_ACCESS_WRITE == W_OK && TAV_ACCESS_READ == R_OK);

bool IsManaged(HTAVFILE handle) { return handle >= kFirstModuleFileHandle && FileManager(); }

/// Applies an operation to the file behind a handle; `failure` when there is none.
template <class Operation>
tagTAVERR WithFile(HTAVFILE handle, tagTAVERR failure, Operation operation) {
    if (IsManaged(handle)) {
        ManagedFile file(handle);
        return operation(file);
    }
    const std::shared_ptr<LayerFile> file = FileInSlot(handle);
    return file ? operation(*file) : TavSetError(failure, 0, nullptr);
}

tagTAVERR OpenPlainFile(const char* path, int flags, HTAVFILE& handle) {
    int descriptor = -1;
    const tagTAVERR result = RetryWhileClientAsks([&] { return OpenDescriptor(path, flags, descriptor); });
    if (result != TAV_OK) return result;
    handle = TakeSlot(std::make_shared<PlainFile>(descriptor));
    return handle ? TAV_OK : TAV_ERR_FILE_OPEN;
}

/// The text of an open that failed: the name, and what it stands for when the back end refused it for being no plain
/// file (OpenWithoutWaiting), which the code alone does not tell.
std::string WhyNotOpened(const char* path, const std::string& onDisk, int flags, tagTAVERR result) {
    const char* what = result == TAV_ERR_FILE_OPEN ? WhatIsNoFile(onDisk) : nullptr;
    // A descriptor's name is written as the descriptor stands, whatever it is; read, it is opened as any other name,
    // and is most often the end of a pipe that has no name.
    const bool reads = (flags & O_ACCMODE) == O_RDONLY, namesDescriptor = DescriptorNamedBy(onDisk) >= 0;
    if (!what || (namesDescriptor && !reads)) return path;
    const std::string_view kind = what;
    // Written, a device is taken and a named pipe only wants a reader.
    if (!reads && kind == "a device") return path;
    if ((flags & O_ACCMODE) == O_WRONLY && kind == "a named pipe")
        return path + std::string(" is a named pipe that nobody reads");
    return NoFileText(path, what);
}

tagTAVERR OpenOnDisk(const char* path, int mode, HTAVFILE& handle) {
    const std::string onDisk = ResolveHomePath(path);
    const int flags = SystemOpenFlags(mode);
    if (flags != kNoOpenFlags && (flags & O_CREAT)) CreatePrivatelyIfTemporary(onDisk);

    const FileManagerEntries* manager = FileManager();
    if (!manager && flags == kNoOpenFlags) return TavSetError(TAV_ERR_FILE_MODE, 0, nullptr);
    const tagTAVERR result = manager
                                 ? RetryWhileClientAsks([&] { return manager->open(onDisk.c_str(), mode, &handle); })
                                 : OpenPlainFile(onDisk.c_str(), flags, handle);
    // A file that opens leaves the last error as it was, whichever back end opens it.
    return result == TAV_OK ? result : TavSetError(result, 0, WhyNotOpened(path, onDisk, flags, result).c_str());
}

tagTAVERR GetManagedMemory(HTAVFILE handle, void** address, DWORD* size) {
    uint8_t* data = nullptr;
    uint32_t dataSize = 0;
    if (!ManagedFile(handle).GetMemory(data, dataSize)) return TAV_ERR_FILE_ACCESS;
    if (address) *address = data;
    if (size) *size = dataSize;
    return TAV_OK;
}

}  // namespace

bool tav::StampOfFile(HTAVFILE handle, FileStamp& stamp) {
    if (IsManaged(handle)) return ManagedFile(handle).Stamp(stamp);
    const std::shared_ptr<LayerFile> file = FileInSlot(handle);
    return file && file->Stamp(stamp);
}

BOOL TavGetFileStamp(HTAVFILE file, tav::FileStamp* stamp) { return stamp && tav::StampOfFile(file, *stamp); }

tagTAVERR TavOpen(const char* path, int mode, HTAVFILE* file) {
    if (!path || !file) return TAV_ERR_ARGUMENT;
    *file = 0;
    if (!IsMemoryPath(path)) return OpenOnDisk(path, mode, *file);
    *file = OpenMemoryFile(path, mode);
    return *file ? TAV_OK : TavSetError(TAV_ERR_FILE_OPEN, 0, path);
}

tagTAVERR TavOpenAtOffset(HTAVFILE file, LONG offset, HTAVFILE* view) {
    if (!view) return TAV_ERR_ARGUMENT;
    *view = 0;
    return FileManager() ? FileManager()->openAtOffset(file, offset, view) : TAV_ERR_MODULE_NOT_LOADED;
}

tagTAVERR TavRead(HTAVFILE file, void* buffer, UINT size, UINT* count) {
    UINT done = 0;
    const tagTAVERR result =
        WithFile(file, TAV_ERR_FILE_READ, [&](LayerFile& open) { return open.Read(buffer, size, done); });
    if (count) *count = done;
    return result;
}

tagTAVERR TavWrite(HTAVFILE file, const void* data, UINT size, UINT* count) {
    UINT done = 0;
    const tagTAVERR result =
        WithFile(file, TAV_ERR_FILE_WRITE, [&](LayerFile& open) { return open.Write(data, size, done); });
    if (count) *count = done;
    return result;
}

tagTAVERR TavWriteString(HTAVFILE file, const char* text) {
    return text ? TavWrite(file, text, std::strlen(text), nullptr) : TAV_ERR_ARGUMENT;
}

tagTAVERR TavSeek(HTAVFILE file, LONG offset, int origin) {
    if (origin < TAV_SEEK_START || origin > TAV_SEEK_END) return TavSetError(TAV_ERR_FILE_SEEK, 0, nullptr);
    return WithFile(file, TAV_ERR_FILE_SEEK, [&](LayerFile& open) { return open.Seek(offset, origin); });
}

tagTAVERR TavTell(HTAVFILE file, DWORD* position) {
    if (!position) return TAV_ERR_ARGUMENT;
    return WithFile(file, TAV_ERR_FILE_POSITION, [&](LayerFile& open) { return open.Tell(*position); });
}

tagTAVERR TavGetFileSize(HTAVFILE file, DWORD* size) {
    if (!size) return TAV_ERR_ARGUMENT;
    return WithFile(file, TAV_ERR_FILE_POSITION, [&](LayerFile& open) { return open.GetSize(*size); });
}

BOOL TavEOF(HTAVFILE file) {
    DWORD position = 0, size = 0;
    return TavTell(file, &position) != TAV_OK || TavGetFileSize(file, &size) != TAV_OK || position == size;
}

tagTAVERR TavClose(HTAVFILE file) {
    return WithFile(file, TAV_ERR_FILE_WRITE, [&](LayerFile& open) {
        if (!open.OutlivesClose()) FreeSlot(file);
        return open.Close();
    });
}

tagTAVERR TavRemove(const char* path) {
    if (!path) return TAV_ERR_ARGUMENT;
    if (IsMemoryPath(path)) {
        FreeSlot(FindMemoryFile(path));
        return TAV_OK;
    }
    // The same name that opened a file of the home folder removes it, whatever the case of its letters.
    const std::string onDisk = HasWildcard(path) ? std::string(path) : ResolveHomePath(path);
    if (FileManager()) {
        FileManager()->remove(onDisk.c_str());
    } else if (HasWildcard(path)) {
        for (const std::string& name : FindFiles(path)) unlink((std::string(FolderOf(path)) + name).c_str());
    } else {
        unlink(onDisk.c_str());
    }
    return TAV_OK;
}

tagTAVERR TavAccess(const char* path, int* modeAndResult) {
    if (!path || !modeAndResult) return TAV_ERR_ARGUMENT;
    *modeAndResult = access(ResolveHomePath(path).c_str(), *modeAndResult);
    return TAV_OK;
}

tagTAVERR TavGetMemFilePtr(const char* name, void** address, DWORD* size) {
    return TavGetMemFilePtr(FindMemoryFile(TextOrEmpty(name)), address, size);
}

tagTAVERR TavGetMemFilePtr(HTAVFILE file, void** address, DWORD* size) {
    if (IsManaged(file)) return GetManagedMemory(file, address, size);
    const auto memoryFile = std::dynamic_pointer_cast<MemoryFile>(FileInSlot(file));
    if (!memoryFile) return TAV_ERR_FILE_ACCESS;
    if (address) *address = memoryFile->Data();
    return size ? memoryFile->GetSize(*size) : TAV_OK;
}

tagTAVERR TavSetPagesToSaveArray(const int* pages) {
    return FileManager() ? FileManager()->setPagesToSaveArray(pages) : TAV_ERR_NOT_AVAILABLE;
}

tagTAVERR TavUpdateImageFilename(HTAVFILE file, const char* storedName, char* buffer, int size) {
    if (!storedName || !buffer) return TAV_ERR_ARGUMENT;
    if (FileManager()) return FileManager()->updateImageFilename(file, storedName, buffer, size);
    CopyAtMost(buffer, size, storedName);
    return TAV_OK;
}

tagTAVERR TavSetErrorCallback(TAV_ERROR_CALLBACK callback) {
    Trace("TavSetErrorCallback(%p);\n", reinterpret_cast<void*>(callback));
    ProcessData().errorCallback = callback;
    return api_trace_return(TAV_OK);
}

tagTAVERR TavGetErrorCallback(TAV_ERROR_CALLBACK* callback) {
    Trace("TavGetErrorCallback(%p,*%p);\n", callback, reinterpret_cast<void*>(ProcessData().errorCallback));
    if (!callback) return api_trace_return(TAV_ERR_ARGUMENT);
    *callback = ProcessData().errorCallback;
    return api_trace_return(TAV_OK);
}

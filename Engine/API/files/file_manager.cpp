#include "API/files/file_manager.h"

#include <tav/fm.hpp>
#include <utility>

#include "API/files/slot_table.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "platform/trace.h"

namespace tav {
namespace {

constexpr char kModuleName[] = "qvfman.dll";

constinit HDYNMODULE loadedModule = 0;
constinit FileManagerEntries entries{};

tagTAVERR BindFileManager(HDYNMODULE module) {
    return BindEntries(module, {
                                   {"TavOpen", &entries.open},
                                   {"TavOpenAtOffset", &entries.openAtOffset},
                                   {"TavRead", &entries.read},
                                   {"TavWrite", &entries.write},
                                   {"TavSeek", &entries.seek},
                                   {"TavTell", &entries.tell},
                                   {"TavClose", &entries.close},
                                   {"TavRemove", &entries.remove},
                                   {"TavGetFileSize", &entries.getFileSize},
                                   {"TavSetPagesToSaveArray", &entries.setPagesToSaveArray},
                                   {"TavUpdateImageFilename", &entries.updateImageFilename},
                                   {"TavIsStorageFile", &entries.isStorageFile},
                                   {"TavIsFileExist", &entries.isFileExist},
                                   {"FileManQuit", &entries.quit},
                                   {"TavGetFileStream", &entries.getFileStream, Entry::kOptional},
                                   {"TavGetFileStamp", &entries.getFileStamp, Entry::kOptional},
                               });
}

}  // namespace

const FileManagerEntries* FileManager() { return loadedModule ? &entries : nullptr; }

void api_start_file_manager() {
    FreeAllSlots();
    if (const _FM_ERROR result = FMInit()) Trace("FMInit() error: %d", result);

    HDYNMODULE module = 0;
    if (TavLoadModule(HomeFile(kModuleName).c_str(), &module) != TAV_OK) return TraceDetail("no  QVFMAN.DLL\n");
    TraceDetail("QVFMAN.DLL loaded\n");
    if (BindFileManager(module) == TAV_OK) {
        loadedModule = module;
    } else {
        TavFreeModule(module);
    }
}

void api_stop_file_manager() {
    Trace("Unload fileman...");
    FreeAllSlots();
    FMQuit();
    if (loadedModule) {
        entries.quit();
        TavFreeModule(std::exchange(loadedModule, 0));
    }
    Trace("OK \n");
}

tagTAVERR ManagedFile::Read(void* buffer, UINT size, UINT& count) {
    return TavSetError(entries.read(handle_, buffer, size, &count), 0, nullptr);
}

tagTAVERR ManagedFile::Write(const void* data, UINT size, UINT& count) {
    return TavSetError(RetryWhileClientAsks([&] { return entries.write(handle_, data, size, &count); }), 0, nullptr);
}

bool ManagedFile::GetMemory(uint8_t*& data, uint32_t& size) const {
    CFMStream* const stream = entries.getFileStream ? entries.getFileStream(handle_) : nullptr;
    return stream && stream->GetMemFilePtr(data, size) == FM_OK;
}

bool ManagedFile::Stamp(FileStamp& stamp) const { return entries.getFileStamp && entries.getFileStamp(handle_, &stamp); }

}  // namespace tav

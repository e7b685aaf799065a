// A file-manager module that keeps its one file in a memory stream, and can only write it.
#include <optional>
#include <string>
#include <tav/file_manager_module.hpp>
#include <tav/fm.hpp>

namespace {

// Keeps at most one file, in a memory stream, and gives it the same handle each time. TavOpen
// makes the stream, TavWrite passes data to it, and TavClose or FileManQuit discards it with its
// contents. Apart from these, the tagTAVERR entries answer that they are not available.
constexpr HTAVFILE kHandle = tav::kFirstModuleFileHandle;
std::optional<CFMStream> stream;

}  // namespace

tagTAVERR TavOpen(const char* path, int, HTAVFILE* file) {
    // Opening again first destroys the stream of the file before it.
    stream.emplace((std::string("*") + path).c_str(), FM_READWRITE);
    *file = kHandle;
    return TAV_OK;
}

tagTAVERR TavWrite(HTAVFILE, const void* data, UINT size, UINT* count) {
    // Needs an open stream, since the handle is not looked at.
    return stream->Write(data, size, *count) == FM_OK ? TAV_OK : TAV_ERR_FILE_WRITE;
}

tagTAVERR TavClose(HTAVFILE) {
    stream.reset();
    return TAV_OK;
}

tagTAVERR TavOpenAtOffset(HTAVFILE, LONG, HTAVFILE*) { return TAV_ERR_NOT_AVAILABLE; }
tagTAVERR TavRead(HTAVFILE, void*, UINT, UINT*) { return TAV_ERR_NOT_AVAILABLE; }
tagTAVERR TavSeek(HTAVFILE, LONG, int) { return TAV_ERR_NOT_AVAILABLE; }
tagTAVERR TavTell(HTAVFILE, DWORD*) { return TAV_ERR_NOT_AVAILABLE; }
tagTAVERR TavRemove(const char*) { return TAV_ERR_NOT_AVAILABLE; }
tagTAVERR TavGetFileSize(HTAVFILE, DWORD*) { return TAV_ERR_NOT_AVAILABLE; }
tagTAVERR TavSetPagesToSaveArray(const int*) { return TAV_ERR_NOT_AVAILABLE; }
tagTAVERR TavUpdateImageFilename(HTAVFILE, const char*, char*, int) { return TAV_ERR_NOT_AVAILABLE; }

extern "C" {

TAV_API BOOL TavIsStorageFile(const char*) { return false; }
TAV_API BOOL TavIsFileExist(const char*) { return false; }
// The stream still belongs to this module; the pointer ends with TavClose, FileManQuit or the next
// TavOpen.
TAV_API CFMStream* TavGetFileStream(HTAVFILE file) { return file == kHandle && stream ? &*stream : nullptr; }
TAV_API void FileManQuit() { stream.reset(); }

}  // extern "C"

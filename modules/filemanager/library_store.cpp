/*
 * Lets a file that the library holds open be used as a Store, so that views can be opened on it.
 * BorrowLibraryFile wraps the handle and tries it once; after that each call goes to the library's
 * own entries, looked up when the store is built. Reads and writes pass through `At`, which
 * borrows the handle's single position and puts it back.
 */
#include <tav/file_manager_module.hpp>
#include <tav/modules.h>

#include <utility>

#include "store.h"

namespace tav::filemanager {
namespace {

/// This module exports the same names as the file layer, so the library's own are asked for by name.
template <class Function>
Function* LibraryEntry(const char* name) {
    void* entry = nullptr;
    TavGetAddr("api.dll", name, &entry);
    return reinterpret_cast<Function*>(entry);
}

class LibraryStore final : public Store {
public:
    explicit LibraryStore(HTAVFILE file) : file_(file) {}

    tagTAVERR ReadAt(uint64_t offset, void* buffer, UINT size, UINT& count) override {
        return At(offset, [&] { return read_(file_, buffer, size, &count); });
    }

    tagTAVERR WriteAt(uint64_t offset, const void* data, UINT size) override {
        return At(offset, [&] { return write_(file_, data, size, nullptr); });
    }

    tagTAVERR GetSize(uint64_t& size) override {
        DWORD fileSize = 0;
        const tagTAVERR result = getFileSize_(file_, &fileSize);
        size = fileSize;
        return result;
    }

    // The handle is only borrowed, so it stays open for the library.
    tagTAVERR Close() override { return TAV_OK; }

    bool Stamp(FileStamp& stamp) const override { return getFileStamp_(file_, &stamp); }

private:
    /// Leaves the position of the library's handle as it was.
    template <class Transfer>
    tagTAVERR At(uint64_t offset, Transfer transfer) {
        DWORD position = 0;
        if (const tagTAVERR result = tell_(file_, &position)) return result;
        // Both values must fit the seek's LONG before anything moves: the offset to get there, the
        // old position to get back.
        if (!std::in_range<LONG>(offset) || !std::in_range<LONG>(position)) return TAV_ERR_FILE_SEEK;
        seek_(file_, static_cast<LONG>(offset), TAV_SEEK_START);
        const tagTAVERR result = transfer();
        // Runs after a failed transfer too; the caller still gets the transfer's own result.
        seek_(file_, static_cast<LONG>(position), TAV_SEEK_START);
        return result;
    }

    HTAVFILE file_;
    decltype(TavRead)* read_ = LibraryEntry<decltype(TavRead)>("TavRead");
    decltype(TavWrite)* write_ = LibraryEntry<decltype(TavWrite)>("TavWrite");
    decltype(TavSeek)* seek_ = LibraryEntry<decltype(TavSeek)>("TavSeek");
    decltype(TavTell)* tell_ = LibraryEntry<decltype(TavTell)>("TavTell");
    decltype(TavGetFileSize)* getFileSize_ = LibraryEntry<decltype(TavGetFileSize)>("TavGetFileSize");
    decltype(TavGetFileStamp)* getFileStamp_ = LibraryEntry<decltype(TavGetFileStamp)>("TavGetFileStamp");
};

}  // namespace

std::shared_ptr<Store> BorrowLibraryFile(HTAVFILE file) {
    auto store = std::make_shared<LibraryStore>(file);
    uint64_t size = 0;
    // Asking for the size is the test of the handle, and the size itself is not used. On null,
    // TavOpenAtOffset reports TAV_ERR_FILE_OPEN.
    return store->GetSize(size) == TAV_OK ? store : nullptr;
}

}  // namespace tav::filemanager

// The MAX module with one open file and one open page. Without the module every operation gives
// TAV_ERR_IMF_UNSUPPORTED.
#pragma once

#include <tav/max_module.h>

#include <string>

#include "platform/module.h"

namespace tav {

/// Whether the module can be loaded. Once it is, it stays loaded until QuitMaxModule.
bool IsMaxModuleAvailable();
void QuitMaxModule();

class CMaxApi {
public:
    explicit CMaxApi(std::string path);
    CMaxApi(const CMaxApi&) = delete;
    CMaxApi& operator=(const CMaxApi&) = delete;
    ~CMaxApi() { Release(); }

    bool IsReady() const { return module_.IsLoaded(); }
    const std::string& Path() const { return path_; }

    /// Opens the file afresh, for reading.
    tagTAVERR CountPages(int& count);
    /// Pages count from 0 here. After a failure, and after the last line, page and file are closed.
    tagTAVERR OpenPage(int page, MAXAPI_PAGE_INFO& info);
    tagTAVERR ReadLine(uint8_t* line, int bytes);

    /// Opens a new last page of the file, and gives its number.
    tagTAVERR AppendPage(const MAXAPI_PAGE_INFO& info, int quality, int& page);
    /// Makes `file`, which the module wants not to exist yet, with a first page whose lines come next. It may be
    /// another than the one of the constructor, such as a draft that is to replace that one.
    tagTAVERR CreateWithPage(const std::string& file, const MAXAPI_PAGE_INFO& info, int quality);
    tagTAVERR WriteLine(const uint8_t* line, int bits);

    /// Closes the page and the file.
    tagTAVERR Release();

private:
    tagTAVERR OpenFile(DWORD access, int& pageCount);
    tagTAVERR Fail(tagTAVERR code);
    /// Adds the page after `pagesBefore` pages of the open file.
    tagTAVERR AddPage(int pagesBefore, const MAXAPI_PAGE_INFO& info, int quality);
    RECT NextLineArea();

    std::string path_;
    MAXAPI_HANDLE file_ = MAXAPI_NO_HANDLE;
    MAXAPI_HANDLE page_ = MAXAPI_NO_HANDLE;
    SIZE pageSize_{};
    int lineCounter_ = 0;

    Module module_;
    decltype(MAXAPI_FileOpen)* fileOpen_ = nullptr;
    decltype(MAXAPI_FileCreate)* fileCreate_ = nullptr;
    decltype(MAXAPI_FileClose)* fileClose_ = nullptr;
    decltype(MAXAPI_FileGetInfo)* fileGetInfo_ = nullptr;
    decltype(MAXAPI_PageOpen)* pageOpen_ = nullptr;
    decltype(MAXAPI_PageAddToFile)* pageAddToFile_ = nullptr;
    decltype(MAXAPI_PageClose)* pageClose_ = nullptr;
    decltype(MAXAPI_PageGetInfo)* pageGetInfo_ = nullptr;
    decltype(MAXAPI_PageReadImage)* pageReadImage_ = nullptr;
    decltype(MAXAPI_PageWriteToImage)* pageWriteToImage_ = nullptr;
};

}  // namespace tav

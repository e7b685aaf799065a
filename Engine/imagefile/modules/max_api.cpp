/*
 * Wraps JWMAXAPI.DLL in an object that holds at most one open file and one open page of it.
 * Opening or adding a page notes its size, and ReadLine or WriteLine then moves down it one row
 * per call by a shared line counter. Release closes both handles and sets the counter back, and
 * most failures pass through it. Apart from these objects, one shared instance under a mutex
 * answers whether the module is there.
 */
#include "imagefile/modules/max_api.h"

#include <memory>
#include <mutex>
#include <utility>

namespace tav {
namespace {

// The module shares these records by their byte layout, so a change of packing or member types
// stops the build here.
static_assert(sizeof(MAXAPI_OPEN_INFO) == 16);
static_assert(sizeof(MAXAPI_FILE_INFO) == 40 && offsetof(MAXAPI_FILE_INFO, pageCount) == 12);
static_assert(sizeof(MAXAPI_PAGE_INFO) == 52 && offsetof(MAXAPI_PAGE_INFO, width) == 16);

// All zero but for `size`, so a field that the module leaves alone reads as 0.
template <typename Record>
Record SizedRecord() {
    Record record{};
    record.size = sizeof record;
    return record;
}

std::mutex sharedApiMutex;
CMaxApi* sharedApi = nullptr;  // not destroyed at exit, when the module loader may be gone

}  // namespace

bool IsMaxModuleAvailable() {
    const std::lock_guard lock(sharedApiMutex);
    // An instance whose load failed is kept too, so the answer stays false until QuitMaxModule
    // drops it.
    if (!sharedApi) sharedApi = new CMaxApi({});
    return sharedApi->IsReady();
}

void QuitMaxModule() {
    const std::lock_guard lock(sharedApiMutex);
    delete std::exchange(sharedApi, nullptr);
}

CMaxApi::CMaxApi(std::string path) : path_(std::move(path)) {
    // Found in the home folder first, and else on the system's search path.
    if (module_.Load("JWMAXAPI.DLL") != TAV_OK) return;
    module_.Bind({{"MAXAPI_FileOpen", &fileOpen_},
                  {"MAXAPI_FileCreate", &fileCreate_},
                  {"MAXAPI_FileClose", &fileClose_},
                  {"MAXAPI_FileGetInfo", &fileGetInfo_},
                  {"MAXAPI_PageOpen", &pageOpen_},
                  {"MAXAPI_PageAddToFile", &pageAddToFile_},
                  {"MAXAPI_PageClose", &pageClose_},
                  {"MAXAPI_PageGetInfo", &pageGetInfo_},
                  {"MAXAPI_PageReadImage", &pageReadImage_},
                  {"MAXAPI_PageWriteToImage", &pageWriteToImage_}});
}

tagTAVERR CMaxApi::Release() {
    bool closed = true;
    // The page is closed before its file. Each handle is cleared as it is passed on, so a failed
    // close is not tried again, and a failure with the page does not keep the file open.
    if (page_ != MAXAPI_NO_HANDLE) closed &= pageClose_(std::exchange(page_, MAXAPI_NO_HANDLE)) != 0;
    if (file_ != MAXAPI_NO_HANDLE) closed &= fileClose_(std::exchange(file_, MAXAPI_NO_HANDLE)) != 0;
    lineCounter_ = 0;
    return closed ? TAV_OK : TAV_ERR_IMF_CLOSE;
}

// Ignores the result of Release, so that the caller learns the first cause.
tagTAVERR CMaxApi::Fail(tagTAVERR code) {
    Release();
    return code;
}

tagTAVERR CMaxApi::OpenFile(DWORD access, int& pageCount) {
    if (!IsReady()) return TAV_ERR_IMF_UNSUPPORTED;
    // A file that is already open keeps the access it was opened with, and `access` is ignored.
    // AppendPage therefore releases first, to get from reading to writing.
    if (file_ == MAXAPI_NO_HANDLE) {
        auto openInfo = SizedRecord<MAXAPI_OPEN_INFO>();
        file_ = fileOpen_(path_.c_str(), access, &openInfo);
        if (file_ == MAXAPI_NO_HANDLE) return TAV_ERR_IMF_OPEN;
    }
    auto fileInfo = SizedRecord<MAXAPI_FILE_INFO>();
    if (!fileGetInfo_(file_, &fileInfo)) return Fail(TAV_ERR_IMF_READ);
    pageCount = fileInfo.pageCount;
    return TAV_OK;
}

tagTAVERR CMaxApi::CountPages(int& count) {
    if (const tagTAVERR result = Release()) return result;
    return OpenFile(MAXAPI_ACCESS_READ, count);
}

tagTAVERR CMaxApi::OpenPage(int page, MAXAPI_PAGE_INFO& info) {
    if (page_ != MAXAPI_NO_HANDLE) Release();
    int pageCount = 0;
    if (const tagTAVERR result = OpenFile(MAXAPI_ACCESS_READ, pageCount)) return result;
    if (page < 0 || page >= pageCount) return Fail(TAV_ERR_IMF_PAGE);

    // The module counts pages from 1: of 3 pages, page 2 passes the check above and is asked for
    // as 3.
    page_ = pageOpen_(file_, page + 1, 0);
    info = SizedRecord<MAXAPI_PAGE_INFO>();
    if (page_ == MAXAPI_NO_HANDLE || !pageGetInfo_(page_, &info)) return Fail(TAV_ERR_IMF_READ);
    pageSize_ = {info.width, info.height};
    return TAV_OK;
}

// Right and bottom lie just outside the row: at a width of 100 the third call gives {0, 2, 100,
// 3}. The counter moves on even if the transfer then fails.
RECT CMaxApi::NextLineArea() {
    const int line = lineCounter_++;
    return {0, line, pageSize_.cx, line + 1};
}

tagTAVERR CMaxApi::ReadLine(uint8_t* line, int bytes) {
    const RECT area = NextLineArea();
    if (page_ == MAXAPI_NO_HANDLE || !pageReadImage_(page_, 0, &area, line, bytes)) return Fail(TAV_ERR_IMF_READ);
    if (lineCounter_ == pageSize_.cy) Release();
    return TAV_OK;
}

tagTAVERR CMaxApi::AppendPage(const MAXAPI_PAGE_INFO& info, int quality, int& page) {
    if (const tagTAVERR result = Release()) return result;
    page = 0;
    if (const tagTAVERR result = OpenFile(MAXAPI_ACCESS_WRITE, page)) return result;
    // The count of pages before the new one is also its number from 0: after 3 pages, `page` is 3
    // and the module is asked for 4.
    return AddPage(page, info, quality);
}

tagTAVERR CMaxApi::CreateWithPage(const std::string& file, const MAXAPI_PAGE_INFO& info, int quality) {
    if (!IsReady()) return TAV_ERR_IMF_UNSUPPORTED;
    if (const tagTAVERR result = Release()) return result;
    file_ = fileCreate_(file.c_str());
    if (file_ == MAXAPI_NO_HANDLE) return TAV_ERR_IMF_CREATE;
    return AddPage(0, info, quality);
}

tagTAVERR CMaxApi::AddPage(int pagesBefore, const MAXAPI_PAGE_INFO& info, int quality) {
    page_ = pageAddToFile_(file_, pagesBefore + 1, quality, info.width, info.height, info.dpi, info.colorType);
    pageSize_ = {info.width, info.height};
    return page_ == MAXAPI_NO_HANDLE ? Fail(TAV_ERR_IMF_WRITE) : TAV_OK;
}

// Unlike ReadLine, a failure leaves page and file open until Release, and the length is in bits,
// not bytes.
tagTAVERR CMaxApi::WriteLine(const uint8_t* line, int bits) {
    const RECT area = NextLineArea();
    return page_ != MAXAPI_NO_HANDLE && pageWriteToImage_(page_, 0, &area, line, bits) ? TAV_OK : TAV_ERR_IMF_WRITE;
}

}  // namespace tav

/*
 * Reads fax pages by passing each request to AWD.DLL, of which the process has one shared record,
 * and its calls run under that record's mutex. ProbeAwdFile opens a path and leaves the open file
 * in a thread-local slot; the next CAwdReader made on that thread takes it over and owns it.
 * CallModule then adds the handle to each request, and the first failure closes the file, so that
 * later requests are refused. A page's header has to be read before its lines, as it sizes the
 * buffer that they arrive in.
 */
#include "imagefile/modules/awd_reader.h"

#include <tav/awd_module.h>

#include <algorithm>
#include <mutex>

#include "platform/module.h"

namespace tav {
namespace {

struct AwdModule {
    enum class State { NotLoaded, Unusable, Ready };

    /// A missing module is looked for again at the next use, an unusable one never.
    bool Load() {
        // Ready answers true here and Unusable false, both without touching the module; a failed
        // load answers false and leaves NotLoaded.
        if (state != State::NotLoaded || module.LoadInternal("AWD.DLL") != TAV_OK) return state == State::Ready;
        const tagTAVERR bound = module.Bind({{"AwdInit", &init},
                                             {"AwdQuit", &quit},
                                             {"AwdOpen", &open},
                                             {"AwdClose", &close},
                                             {"AwdGetPageCount", &getPageCount},
                                             {"AwdGetPageInfo", &getPageInfo},
                                             {"AwdLoadHeader", &loadHeader},
                                             {"AwdLoadLine", &loadLine},
                                             {"AwdLoadBody", &loadBody}});
        // `init` may be null unless every name was bound, so && must test `bound` first.
        state = bound == TAV_OK && init() == TAV_OK ? State::Ready : State::Unusable;
        if (state == State::Unusable) module.Unload();
        return state == State::Ready;
    }

    // Recursive because CallModule, while holding it, may reset the file, whose destructor locks
    // it again.
    std::recursive_mutex mutex;  ///< Held for every call of the module.
    State state = State::NotLoaded;
    Module module;
    decltype(AwdInit)* init = nullptr;
    decltype(AwdQuit)* quit = nullptr;
    decltype(AwdOpen)* open = nullptr;
    decltype(AwdClose)* close = nullptr;
    decltype(AwdGetPageCount)* getPageCount = nullptr;
    decltype(AwdGetPageInfo)* getPageInfo = nullptr;
    decltype(AwdLoadHeader)* loadHeader = nullptr;
    decltype(AwdLoadLine)* loadLine = nullptr;
    decltype(AwdLoadBody)* loadBody = nullptr;
};

/// Stays loaded until the process ends.
AwdModule& Awd() {
    // Never deleted, so that an AwdFile destroyed at the end of its thread still finds the mutex
    // and `close`.
    static AwdModule& module = *new AwdModule;
    return module;
}

}  // namespace

/// A file that the module has open.
class AwdFile {
public:
    // Takes only a handle from a successful open, since the destructor closes it untested.
    explicit AwdFile(HAWDFILE opened) : handle(opened) {}
    AwdFile(const AwdFile&) = delete;
    AwdFile& operator=(const AwdFile&) = delete;
    ~AwdFile() {
        const std::lock_guard lock(Awd().mutex);
        Awd().close(handle);
    }

    const HAWDFILE handle;
};

static thread_local std::unique_ptr<AwdFile> probedFile;

tagTAVERR ProbeAwdFile(const char* path) {
    // Closes a file that no reader took, even if this probe then fails; the next reader would
    // otherwise get the earlier file.
    probedFile.reset();
    const std::lock_guard lock(Awd().mutex);
    if (!path || !Awd().Load()) return TAV_ERR_IMF_FORMAT;
    HAWDFILE handle = nullptr;
    const tagTAVERR result = Awd().open(path, &handle);
    if (result != TAV_OK) return result == TAV_ERR_IMF_FAX_REFUSED ? result : TAV_ERR_IMF_FORMAT;
    probedFile = std::make_unique<AwdFile>(handle);
    return TAV_OK;
}

// The move empties the slot: a second reader made without a new probe has no file.
CAwdReader::CAwdReader() : CImfReader(IMF_TYPE_AWD), fax_(std::move(probedFile)) {}
CAwdReader::~CAwdReader() = default;

/// Every failure closes the file.
template <typename Function, typename... Arguments>
tagTAVERR CAwdReader::CallModule(Function* const& entry, Arguments... arguments) {
    // Comes before `entry` is used, which is null while the module has never been loaded.
    if (!fax_) return TAV_ERR_IMF_UNSUPPORTED;
    const std::lock_guard lock(Awd().mutex);
    const tagTAVERR result = entry(fax_->handle, arguments...);
    if (result != TAV_OK) fax_.reset();
    return result;
}

tagTAVERR CAwdReader::GetPageInfo(const char*, int page, IMG_INFO& info, IMF_FORMAT& format) {
    return CallModule(Awd().getPageInfo, page, &info, &format);
}

tagTAVERR CAwdReader::GetPageCount(int& count) {
    int32_t pages = -1;
    const tagTAVERR result = CallModule(Awd().getPageCount, &pages);
    // Only the low 16 bits count, read as signed: 0xFFFF0003 gives 3, and an untouched -1 stays
    // -1.
    count = static_cast<int16_t>(pages);
    return result;
}

tagTAVERR CAwdReader::ReadPageHeader(int page, tagIMAGE& header) {
    tagIMAGE given{};
    if (const tagTAVERR result = CallModule(Awd().loadHeader, page, &given)) return result;
    pageFormat_ = FF_AWD;
    photometric_ = Photometric::ZeroIsWhite;
    if (const tagTAVERR result = SetGeometry(given.size.cx, given.size.cy, 1, given.dpi, header)) return result;
    // `loadLine` is told no size, so the row must fit the longer line: 220 bytes where the module
    // gives 220 and the library 216.
    row_.assign(std::max(given.lineSize, bytesPerLine_), 0);  // the module may pad further than the library does
    return TAV_OK;
}

tagTAVERR CAwdReader::ReadLine(uint8_t* line) {
    if (const tagTAVERR result = CallModule(Awd().loadLine, row_.data()))
        return IsSingleFileEngine() ? TAV_ERR_IMF_READ : result;
    std::copy_n(row_.data(), lineBytes_, line);
    return TAV_OK;
}

}  // namespace tav

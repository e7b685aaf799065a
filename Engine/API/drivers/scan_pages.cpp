// The drivers that scan into an image file. What the scanner cannot write itself is loaded and saved page by page.
#include <tav/documents.h>
#include <tav/image_settings.h>
#include <tav/imagefile.h>
#include <tav/scanner.h>

#include "API/drivers/loaded_page.h"
#include "platform/file.h"
#include "platform/process_data.h"
#include "platform/trace.h"

using namespace tav;

namespace {

/// Makes the scanner the image source for a scope.
class ScannerAsSource {
public:
    ScannerAsSource() {
        TavGetImgSource(&saved_);
        TavSetImgSource(IMG_SOURCE_SCANNER);
    }
    ~ScannerAsSource() {
        const KeptError error;
        TavSetImgSource(saved_);
    }

private:
    IMG_SOURCE saved_ = IMG_SOURCE_FILE;
};

tagTAVERR LoadAndSave(const char* fileName, IMF_FORMAT format) {
    int canAppend = 0;
    ImfGetAppendMode(format, &canAppend);
    if (!canAppend && FileExists(fileName)) return TAV_ERR_IMF_SINGLE_PAGE;
    LoadedPage page;
    if (const tagTAVERR error = page.Load()) return error;
    return TavSaveImg(fileName, format, page.Handle(), canAppend);
}

bool WantsAnotherPage(int feeder, PROC_CALLBACKFN* callback) {
    int more = feeder == KEV_FEEDER_LOADED || feeder == KEV_FEEDER_BACK_SIDE;
    if (callback) {
        more = callback(more);
        Trace("TAVAPI user callback (SNAPKEY_CB) returned with %d.\n", more);
    } else if (const APIGLOBALDATA& process = ProcessData(); process.scanPageCallback) {
        more = process.scanPageCallback(more, process.scanPageContext);
        Trace("Second user callback (SNAPKEY_CB) returned with %d.\n", more);
    }
    return more != 0;
}

tagTAVERR LoadAndSaveAll(const char* fileName, IMF_FORMAT format, PROC_CALLBACKFN* callback) {
    const ScannerAsSource scanner;
    for (int count = 1;; ++count) {
        if (const tagTAVERR error = LoadAndSave(fileName, format)) return error;
        Trace("TavScanPages: %d. page was scanned and saved...", count);
        int feeder = KEV_FEEDER_UNUSED;
        if (const tagTAVERR error = TavGetScanADF(&feeder)) return error;
        if (!WantsAnotherPage(feeder, callback)) return TAV_OK;
    }
}

}  // namespace

tagTAVERR TavScanPage(const char* fileName, IMF_FORMAT format) {
    Trace("TavScanPage(LPCSTR = %s, IMF_FORMAT = %d)\n", api_trace_str(fileName), format);
    if (!fileName) return api_trace_return(TAV_ERR_ARGUMENT);
    if (ScanPageDirectly(fileName, format) == TAV_OK) return TAV_OK;
    const ScannerAsSource scanner;
    return api_trace_return(LoadAndSave(fileName, format));
}

tagTAVERR TavScanPages(const char* fileName, IMF_FORMAT format, PROC_CALLBACKFN* callback) {
    Trace("TavScanPages(LPCSTR = %s, IMF_FORMAT = %d,               PROC_CALLBACKFN * = %p);\n",
          api_trace_str(fileName), format, reinterpret_cast<void*>(callback));
    if (!fileName) return api_trace_return(TAV_ERR_ARGUMENT);
    if (ScanPagesDirectly(fileName, format, callback) == TAV_OK) return TAV_OK;
    return api_trace_return(LoadAndSaveAll(fileName, format, callback));
}

void Tav2SetScanPageCallback(int (*callback)(int more, void* context), void* context) {
    ProcessData().scanPageCallback = callback;
    ProcessData().scanPageContext = context;
}

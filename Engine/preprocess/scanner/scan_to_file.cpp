// Scanning straight into image files, with a scanner that can write them.
#include <tav/imagefile.h>
#include <tav/images.h>
#include <tav/scanner.h>

#include "platform/file.h"
#include "platform/paths.h"
#include "platform/scope_exit.h"
#include "preprocess/scanner/scanner_driver.h"

using namespace tav;

namespace {

/// The page drivers take this for a sign to scan into memory instead.
constexpr tagTAVERR kFormatNotOffered = API_INIT_WARN;

int FileFormatBit(IMF_FORMAT format) {
    switch (format) {
        case FF_TIFNO:
            return KEV_FILE_TIFF;
        case FF_TIFPB:
            return KEV_FILE_TIFF_PACKBITS;
        case FF_TIFHU:
            return KEV_FILE_TIFF_HUFFMAN;
        case FF_TIFG31:
            return KEV_FILE_TIFF_G3;
        case FF_TIFG32:
            return KEV_FILE_TIFF_G3_2D;
        case FF_TIFG4:
            return KEV_FILE_TIFF_G4;
        case FF_PCX:
            return KEV_FILE_PCX;
        case FF_BMP_NO:
            return KEV_FILE_BMP;
        case FF_JPG_LOSLESS:
        case FF_JPG_GOOD:
        case FF_JPG_MIN:
            return KEV_FILE_JPEG;
        default:
            return KEV_FILE_NONE;
    }
}

/// Runs `scan` while the scanner writes files of the format. Afterwards it scans into memory again, come what may.
template <class Scan>
tagTAVERR WhileScanningToFiles(const char* path, IMF_FORMAT format, const Scan& scan) {
    if (!IsScannerStarted()) return TAV_ERR_NOT_AVAILABLE;
    if (!path) return TAV_ERR_POINTER;
    int offered = 0;
    ScannerCalls().Get(KEV_CAPA_FILE_FORMATS, offered);
    if (!(offered & FileFormatBit(format))) return kFormatNotOffered;

    const ScopeExit intoMemoryAgain([] {
        // The client's page callback may have ended the scanner.
        if (IsScannerStarted()) ScannerCalls().Set(KEV_PARAM_FILE_FORMAT, KEV_FILE_NONE);
    });
    ScannerCalls calls;
    return calls.Set(KEV_PARAM_FILE_FORMAT, FileFormatBit(format)) ? scan() : calls.Result();
}

tagTAVERR ScanIntoFile(const char* path) {
    ScannerCalls calls;
    if (calls.Set(KEV_PARAM_FILE_PATH, path)) calls.Note(Kev().scanImage(KEV_CURRENT_SCANNER, 0, nullptr, 0, nullptr));
    return calls.Result();
}

/// A scanner writes one page to a file, so each page takes the way through a temporary one.
tagTAVERR ScanAndAppend(const char* path, IMF_FORMAT format, bool append, const char* temporary) {
    if (!append && FileExists(path)) return TavSetError(TAV_ERR_IMF_SINGLE_PAGE, 0, path);
    if (const tagTAVERR error = ScanIntoFile(temporary)) return error;

    // The page is only copied, not recognised, so it is loaded without recognition's limit on its size.
    HIMG page = nullptr;
    tagTAVERR result = ImfLoadPage(temporary, 0, &page);
    if (result == TAV_OK) {
        api_trace(kTraceFlushLeft, ".");
        result = TavSaveImg(path, format, page, append);
    }
    if (page) TavFreeImg(page);
    RemoveFile(temporary);
    return result;
}

bool WantsNextPage(int feederState, int (*askForMore)(int more)) {
    const APIGLOBALDATA& process = ProcessData();
    const int more = feederState == KEV_FEEDER_LOADED || feederState == KEV_FEEDER_BACK_SIDE;
    if (!askForMore && !process.scanPageCallback) return more;
    const int answer = askForMore ? askForMore(more) : process.scanPageCallback(more, process.scanPageContext);
    Trace("Page callback(%d) returned %d\n", more, answer);
    return answer != 0;
}

tagTAVERR ScanPages(const char* path, IMF_FORMAT format, int (*askForMore)(int more)) {
    const std::string folder(FolderOf(path).empty() ? "./" : FolderOf(path));
    char temporary[IMF_PATH_SIZE];
    if (const tagTAVERR error = TavGetTmpFileName(folder.c_str(), "SM", "", temporary, sizeof temporary)) return error;
    const ScopeExit removeTemporary([&] { RemoveFile(temporary); });
    int append = false;
    ImfGetAppendMode(format, &append);

    int feederState = KEV_FEEDER_EMPTY;
    do {
        if (const tagTAVERR error = ScanAndAppend(path, format, append, temporary)) return error;
        if (const tagTAVERR error = TavGetScanADF(&feederState)) return error;
    } while (WantsNextPage(feederState, askForMore) && IsScannerStarted());
    return TAV_OK;
}

}  // namespace

tagTAVERR ScanPageDirectly(const char* path, IMF_FORMAT format) {
    Trace("ScanPageDirectly(LPCSTR = %s, IMF_FORMAT = %d)\n", api_trace_str(path), format);
    return api_trace_return(WhileScanningToFiles(path, format, [&] { return ScanIntoFile(path); }));
}

tagTAVERR ScanPagesDirectly(const char* path, IMF_FORMAT format, int (*askForMore)(int more)) {
    Trace("ScanPages directly\n");
    return api_trace_return(WhileScanningToFiles(path, format, [&] { return ScanPages(path, format, askForMore); }));
}

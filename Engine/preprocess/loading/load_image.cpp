// Loading the next page of the thread's image source as it is.
#include <tav/diagnostics.h>
#include <tav/image_load.h>
#include <tav/imagefile.h>
#include <tav/scanner.h>

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <optional>
#include <string>
#include <tav/binarise.hpp>

#include "platform/fault_guard.h"
#include "platform/process_data.h"
#include "platform/section_lock.h"
#include "platform/trace.h"
#include "preprocess/loading/kept_error.h"
#include "preprocess/loading/load_rules.h"
#include "preprocess/loading/pdf_page.h"
#include "preprocess/loading/scan_loaders.h"
#include "preprocess/settings/image_settings.h"

using namespace tav;

namespace {

constexpr int kMiddleScannerBrightness = 50;

// Both directions must lie within 75 to 2400 dpi, so a page of 72 x 300 is refused for the lower
// one. `fileName` is null for a page that comes from no file, and the message then starts without
// a name.
tagTAVERR CheckResolution(const CImage& image, const char* fileName) {
    // The braced list makes std::minmax return values; with two plain arguments it would return
    // references to temporaries.
    const auto [lowest, highest] = std::minmax({image.XResolution(), image.YResolution()});
    if (lowest >= kLowestLoadDpi && highest <= kHighestRecognitionDpi) return TAV_OK;
    const std::string text = std::string(fileName ? fileName : "") + (fileName ? ": " : "") + "the page states " +
                             std::to_string(image.XResolution()) + " x " + std::to_string(image.YResolution()) +
                             " dpi, and pages of " + std::to_string(kLowestLoadDpi) + " to " +
                             std::to_string(kHighestRecognitionDpi) + " dpi are read";
    return TavSetError(TAV_ERR_IMG_RESOLUTION, 0, text.c_str());
}

tagTAVERR LoadFromFile(HIMG& handle) {
    // Name and page are copied before the load, so that the PDF information below is looked up for
    // the page that was asked for, whatever the settings hold afterwards.
    const std::string fileName = ThreadImageSettings().fileName;
    const int page = ThreadImageSettings().filePage;
    // The record of ImfLoad names the file, and the page and the cause where they are known.
    if (const tagTAVERR error = ImfLoad(&handle)) return TavSetError(error, 0, nullptr);
    // Success without an image is passed on as it is; the checks below need a handle.
    if (!handle) return TAV_OK;
    CImage& image = *CImage::CheckHandle(handle);
    // The image stays in `handle` when its resolution is refused, so the caller gets both the
    // error and the page.
    if (const tagTAVERR error = CheckResolution(image, fileName.c_str())) return error;
    // The PDF information is an extra: when it cannot be read, the page is still a success.
    if (PdfInfoPtr info; LoadPdfInfo(fileName.c_str(), page, info) == TAV_OK) image.SetPdfInfo(info.release());
    return TAV_OK;
}

tagTAVERR ImgLoadFromMemory(HIMG& image) {
    const ImageSettings& settings = ThreadImageSettings();
    const IMG_INFO info = settings.memoryInfo;
    const BYTE* const bits = settings.memoryBits;
    if (!bits) return ImgSetErrorReturn(TAV_ERR_ARGUMENT);
    // The loader's limit holds a page in memory as it does one from a file, before the page is built.
    const PageRefusal refusal = CheckPageLimit(info.Size, info.DPI, info.BitsPerPixel);
    if (refusal.code != TAV_OK) return TavSetError(refusal.code, 0, refusal.cause.c_str());

    void* converter = nullptr;
    const int layout = settings.rgbOrder == IMG_RGBORDER_BGR ? CONV_BGR : 0;
    tagTAVERR result =
        ImgStartConv(info.Size.cx, info.Size.cy, info.BitsPerPixel, info.DPI.cx, info.DPI.cy, layout, &converter);
    if (result != TAV_OK) return TavSetError(result, 0, nullptr);

    const bool bottomUp = settings.lineOrder == IMG_LINEORDER_BOTTOMUP;
    // The converter is fed from the top row down. With 100 rows stored bottom-up, y = 0 reads row
    // 99 and y = 99 reads row 0. The offset is computed as ptrdiff_t, because 50000 rows of 60000
    // bytes would overflow an int.
    for (int y = 0; y < info.Size.cy && result == TAV_OK; ++y)
        result = ImgLineConv(converter, bits + std::ptrdiff_t{bottomUp ? info.Size.cy - 1 - y : y} * info.BytesPerLine);
    if (result == TAV_OK) {
        result = ImgStopConv(converter, &image);
    } else {
        // After a failed line the converter is still released, but without taking an image, and
        // `result` keeps the error of the line.
        StopConv(converter, nullptr);
    }
    return TavSetError(result, 0, nullptr);
}

tagTAVERR LoadFromScanner(HIMG& image) {
    const tagTAVERR result = ImgLoadFromScanner(image);
    std::fesetenv(FE_DFL_ENV);  // A scanner driver may have changed the rounding, or unmasked exceptions.
    return result;
}

/// A scanner without an automatic brightness of its own scans in gray meanwhile, and the library binarises the page.
class AutoBrightnessScan {
public:
    // To be asked before an object is made, since the constructor changes the scanner's settings
    // without a check of its own.
    static bool IsWanted() {
        const APIGLOBALDATA& process = ProcessData();
        return ThreadImageSettings().source == IMG_SOURCE_SCANNER && process.scannerDriver.autoBrightness &&
               process.scanner.bitsPerSample == KEV_DEPTH_BILEVEL;
    }

    // The conversion and enhancement members are set before this body runs, and go back after the
    // destructor's body has ended.
    AutoBrightnessScan() {
        TavSetScanBrightness(kMiddleScannerBrightness);
        TavSetScanBitsPerSample(ProcessData().scannerDriver.autoBrightnessDepth);
    }
    ~AutoBrightnessScan() {
        // Declared first so that it is destroyed last: the error of the load is put back after
        // both setters have run, whatever they record.
        const KeptError loadError;
        // The depth can go back to a constant because IsWanted lets the object be made for bilevel
        // scans alone.
        TavSetScanBitsPerSample(KEV_DEPTH_BILEVEL);
        TavSetScanBrightness(TAV_SCAN_AUTO_BRIGHTNESS);
    }

private:
    ScopedSetting<IMG_CONVERSION> conversion_{ThreadImageSettings().conversion, IMG_CONVERSION_AUTO};
    ScopedSetting<IMG_RESENH> enhancement_{ThreadImageSettings().resolutionEnhancement, IMG_RESENH_AUTO};
};

/// The frame of the toolkit's two load functions.
template <class Load>
tagTAVERR RunLoad(HIMG* image, const Load& load) {
    if (!image) return api_trace_return(TAV_ERR_POINTER);
    *image = nullptr;
    if (!ProcessData().initialised) return api_trace_return(TAV_ERR_INIT);

    // The progress callbacks take the time spent in them off this figure.
    const std::atomic_ref time(ProcessData().statistics.loadTime);
    // Set to zero before the load and added to after it, so that what callbacks subtract meanwhile
    // is not lost: 200 taken off during a load of 900 leaves 700.
    time = 0;
    const uint32_t start = TavDiagClock();
    const tagTAVERR result = Guarded(load, [] {
        TraceDetail("GPF\n");
        return FaultResult();
    });
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 gives 32.
    time += static_cast<int32_t>(TavDiagClock() - start);
    Trace("\t*lphimg=%p\n", *image);
    return api_trace_return(result);
}

}  // namespace

tagTAVERR ImgLoad(HIMG* image) {
    if (!image) return ImgSetErrorReturn(TAV_ERR_POINTER);
    *image = nullptr;
    // Clears what an earlier call left, so that an error found after this load belongs to it.
    TavSetError(TAV_OK, 0, nullptr);

    const RecognisablePagesOnly limit;
    const IMG_SOURCE source = ThreadImageSettings().source;
    if (source == IMG_SOURCE_FILE) return LoadFromFile(*image);
    if (source != IMG_SOURCE_SCANNER && source != IMG_SOURCE_MEMORY) return ImgSetErrorReturn(TAV_ERR_IMG_SOURCE);
    const tagTAVERR result = source == IMG_SOURCE_SCANNER ? LoadFromScanner(*image) : ImgLoadFromMemory(*image);
    // A page from a file has been checked in LoadFromFile, where its name is known for the
    // message. Success without an image has nothing to check.
    return result == TAV_OK && *image ? CheckResolution(*CImage::CheckHandle(*image), nullptr) : result;
}

tagTAVERR TavLoadImg(HIMG* image) {
    Trace("TavLoadImg(HIMG * = %p)\n", image);
    return RunLoad(image, [&] {
        // Lives inside the guarded function, so the scanner's settings are restored as soon as
        // ImgLoad has returned, before RunLoad passes on the result.
        std::optional<AutoBrightnessScan> grayScan;
        if (AutoBrightnessScan::IsWanted()) grayScan.emplace();
        return ImgLoad(image);
    });
}

tagTAVERR TavLoadImgEx(HIMG* image, void* file) {
    Trace("TavLoadImgEx(HIMG * = %p, void *= %p)\n", image, file);
    // Taken before RunLoad starts its clock, so waiting for another thread does not count as load
    // time.
    const SectionLock lock(TAV_SECTION_IMAGE_FILES);
    // The pointer carries a file handle as a number and is not dereferenced. It matters for a file
    // source alone; other sources go through ImgLoad, which takes no handle.
    const auto handle = static_cast<HTAVFILE>(reinterpret_cast<uintptr_t>(file));
    return RunLoad(image, [&] {
        const RecognisablePagesOnly limit;
        return ThreadImageSettings().source == IMG_SOURCE_FILE ? ImfLoadEx(handle, image) : ImgLoad(image);
    });
}

/*
 * Takes a page from the scanner through ScanPage(), which drives a receiver by its callbacks.
 * ImageReceiver passes the lines to a converter and gives out one image, while PagesReceiver
 * passes them to a download object, whose Stop() fills the recognition and view images. Either can
 * be given a file in place of lines, and then loads that. The two functions at the end choose the
 * receiver and turn the outcome of the scan into an error code.
 */
#include "preprocess/loading/scan_loaders.h"

#include <tav/imagefile.h>
#include <tav/kernel.h>

#include <algorithm>
#include <tav/binarise.hpp>
#include <utility>

#include "imagefile/base/page_limit.h"
#include "platform/trace.h"
#include "preprocess/loading/download.h"
#include "preprocess/loading/file_loader.h"
#include "preprocess/loading/load_rules.h"
#include "preprocess/scanner/page_scan.h"

namespace tav {
namespace {

constexpr int kPercentForScanning = 75;
constexpr int kSilentPercents = 5;

/// Feeds a scan to the line converter.
class ImageReceiver final : public ScanReceiver {
public:
    // A converter that is still here was not collected by TakeImage(), as after a failed scan, and
    // has to be closed.
    ~ImageReceiver() override {
        if (converter_) StopConv(converter_, nullptr);
    }

    tagTAVERR TakeImage(HIMG& image) {
        // The member is cleared before the call, so the destructor cannot stop the same converter
        // again, even if this call fails.
        if (converter_) return ImgStopConv(std::exchange(converter_, nullptr), &image);
        image = HandOut(fileImage_);
        return fileResult_;
    }

private:
    tagTAVERR OnWaiting(bool forScanner) override {
        const tagTAVERR answer = ImgCallback(0, forScanner ? TAV_PROCESS_SCANNER_WAIT : TAV_PROCESS_LOAD);
        return answer == TAV_OK ? TAV_OK : Cancel(ImgSetErrorReturn(answer));
    }

    tagTAVERR OnStartOfFile() override { return OnWaiting(/*forScanner=*/false); }

    // The loader's limit holds a scanned page as it does one from a file, before its lines are stored.
    LoadError OnStart(const ScannedPage& page) override {
        PageRefusal refusal = CheckPageLimit(page.size, page.dpi, page.bitsPerPixel);
        if (refusal.code != TAV_OK) return {refusal.code, 0, std::move(refusal.cause)};
        return {ImgStartConv(page.size.cx, page.size.cy, page.bitsPerPixel, page.dpi.cx, page.dpi.cy, page.layout,
                             &converter_)};
    }

    tagTAVERR OnLine(const BYTE* line) override { return ImgLineConv(converter_, line); }

    tagTAVERR OnFile(const char* path) override {
        HIMG image = nullptr;
        fileResult_ = ImfLoadPage(path, 0, &image);
        // A file that loads with an error but still yields an image counts as received. The error
        // is kept, and TakeImage() returns it along with the image.
        fileImage_ = Adopt(image);
        if (fileImage_ && fileResult_ != TAV_OK) Trace("Hibas kepfile scanneleskor!\n");
        return fileImage_ ? TAV_OK : fileResult_;
    }

    void* converter_ = nullptr;
    ImagePtr fileImage_;
    tagTAVERR fileResult_ = TAV_OK;
};

/// Feeds a scan to a download object.
class PagesReceiver final : public ScanReceiver {
public:
    PagesReceiver(DWORD flags, LoadProgress progress, LoadedPages& pages)
        : flags_(flags), progress_(progress), pages_(pages) {}

private:
    tagTAVERR Report(int percent) { return progress_.Report(percent) ? TAV_OK : Cancel(TAV_ERR_CANCELLED); }

    tagTAVERR OnWaiting(bool /*forScanner*/) override { return Report(0); }
    tagTAVERR OnStartOfFile() override { return Report(0); }

    LoadError OnStart(const ScannedPage& page) override {
        if (const tagTAVERR error = Report(0)) return {error};
        if (const LoadError error = CheckPageLimits(page.size, page.dpi, page.bitsPerPixel)) return error;
        download_.SetScanProgressRange();
        return {download_.Start(page.size, page.dpi, page.bitsPerPixel, nullptr, page.layout)};
    }

    tagTAVERR OnProgress(int done, int total) override {
        // Scanning takes up the first 75 per cent: 500 of 1000 lines give 37. An unknown total
        // counts as 0, and more lines than announced stay at 75.
        const int64_t share = total > 0 ? int64_t{done} * kPercentForScanning / total : 0;
        const int percent = static_cast<int>(std::min<int64_t>(share, kPercentForScanning));
        // Reports only a rise of more than five, so the first value to be reported is 6. This
        // spares the client a call for every line.
        if (percent <= reported_ + kSilentPercents) return TAV_OK;
        reported_ = percent;
        return Report(percent);
    }

    tagTAVERR OnLine(const BYTE* line) override { return download_.LoadLine(line) == TAV_OK ? TAV_OK : TAV_ERR_MEMORY; }

    tagTAVERR OnEnd() override {
        const tagTAVERR result = download_.Stop({.loadFlags = flags_, .progress = progress_}, pages_);
        // A cancelled load is kept apart from the other failures, which all become a memory error.
        if (result == TAV_ERR_CANCELLED) return Cancel(result);
        return Completed(result == TAV_OK ? TAV_OK : TAV_ERR_MEMORY);
    }

    // The file loader gets an empty progress, so from here the client hears only the final 100.
    tagTAVERR OnFile(const char* path) override { return Completed(LoadFilePages(path, 0, flags_, {}, pages_)); }

    tagTAVERR Completed(tagTAVERR result) const {
        // The answer is ignored, since the pages are complete and there is nothing left to cancel.
        if (result == TAV_OK) progress_.Report(100);
        return result;
    }

    DWORD flags_;
    LoadProgress progress_;
    LoadedPages& pages_;
    CDownLoadImg download_;
    int reported_ = 0;
};

}  // namespace

tagTAVERR ImgLoadFromScanner(HIMG& image) {
    ScanOutcome outcome;
    {
        // The inner block ends the receiver, and with it an unfinished converter, before the error
        // is recorded below.
        ImageReceiver receiver;
        outcome = ScanPage(receiver);
        if (outcome.Succeeded()) return receiver.TakeImage(image);
    }
    if (outcome.error) return outcome.error.Record();
    return TavSetError(TAV_ERR_SCANNER, outcome.status, outcome.statusText.c_str());
}

tagTAVERR ImgStartScan(DWORD flags, LoadProgress progress, LoadedPages& pages) {
    PagesReceiver receiver(flags, progress, pages);
    const ScanOutcome outcome = ScanPage(receiver);
    if (outcome.Succeeded()) {
        // A scanned page has no path. SetOrigin() is used because it keeps the turns and the
        // slope.
        if (pages[0].recognition) SetOrigin(*pages[0].recognition, nullptr, 0);
        Trace("ImgStartScan return\n");
        return TAV_OK;
    }
    // The load may have failed after filling a slot, so the caller gets no half-finished pages.
    pages = {};
    // Cancelling is tested first, so it is reported as such even if an error was noted too. A
    // receiver that stopped the scan without noting an error is taken to have run out of memory.
    if (outcome.status == KEV_ERR_CANCELLED) return TavSetError(TAV_ERR_CANCELLED, 0, nullptr);
    if (outcome.error) return outcome.error.Record();
    if (outcome.status == KEV_ERR_RECEIVER) return TavSetError(TAV_ERR_MEMORY, 0, nullptr);
    return TavSetError(static_cast<tagTAVERR>(outcome.status), outcome.status, outcome.statusText.c_str());
}

}  // namespace tav

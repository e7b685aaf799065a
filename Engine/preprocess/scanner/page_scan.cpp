#include "preprocess/scanner/page_scan.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "image/raster/bit_lines.h"
#include "platform/fault_guard.h"
#include "platform/module.h"
#include "platform/scope_exit.h"
#include "platform/trace.h"
#include "preprocess/operations/operation_support.h"
#include "preprocess/scanner/scanner_driver.h"

namespace tav {
namespace {

constexpr int kReservationWait = 20;
constexpr int kDefaultRowsPerBuffer = 16;
constexpr int kLargeBufferBytes = 1200000;
constexpr int kMostRowsPerBuffer = 65535;
constexpr int kStatusTextSize = 128;
constexpr int kPathSize = 1024;
constexpr int kScannerNotReady = -1;

struct ScanEntries {
    decltype(&KevReserveScanner) reserve;
    decltype(&KevReleaseScanner) release;
    decltype(&KevWriteScanParams) writeParams;
    decltype(&KevGetScanParam) getParam;
    decltype(&KevGetScanCapability) getCapability;
    decltype(&KevScanImage) scanImage;
    decltype(&KevGetStatusText) getStatusText;
    decltype(&KevGetScanParamString) getParamString;
};

tagTAVERR ImgBindScannerEntries(ScanEntries& kev) {
    const tagTAVERR result = ResolveEntries(kScannerModuleName, {{"KevReserveScanner", &kev.reserve},
                                                                 {"KevReleaseScanner", &kev.release},
                                                                 {"KevWriteScanParams", &kev.writeParams},
                                                                 {"KevGetScanParam", &kev.getParam},
                                                                 {"KevGetScanCapability", &kev.getCapability},
                                                                 {"KevScanImage", &kev.scanImage},
                                                                 {"KevGetStatusText", &kev.getStatusText},
                                                                 {"KevGetScanParamString", &kev.getParamString}});
    if (result != TAV_OK) Trace("No entry\n");
    return result;
}

bool NeedsInversion(const KEV_BUFFER& buffer) {
    return buffer.inversion & (buffer.format & KEV_FORMAT_SENSE ? KEV_INVERT_IF_SENSE_SET : KEV_INVERT_IF_SENSE_CLEAR);
}

LineLayout LayoutOf(const KEV_BUFFER& buffer) {
    if (buffer.samplesPerPixel != 3) return LINES_RGB;
    if (buffer.format & KEV_COLOR_BY_LINE) return LINES_PLANES_BY_LINE;
    return buffer.format & KEV_COLOR_BY_PAGE ? LINES_WHOLE_PLANES : LINES_RGB;
}

class PageScan {
public:
    explicit PageScan(ScanReceiver& receiver) : receiver_(receiver) {}

    ScanOutcome Run() {
        if (const tagTAVERR error = ImgBindScannerEntries(kev_)) return {KEV_ERR_NO_SCANNER, {}, {error}};
        KEV_STATUS status = kev_.reserve(KEV_CURRENT_SCANNER, kReservationWait);
        if (status.code != KEV_OK) return OutcomeOf(status);
        const ScopeExit release([this] {
            kev_.release(KEV_CURRENT_SCANNER);
            Trace("ReleaseScanner returned\n");
        });

        const int rowsPerBuffer = RowsPerBuffer(status);
        if (status.code != KEV_OK) return OutcomeOf(status);
        KEV_BUFFER buffer = {};
        const ScopedSetting running(current_, this);
        status = kev_.scanImage(KEV_CURRENT_SCANNER, 0, &buffer, rowsPerBuffer, Receive);
        Trace("KevScanImage returned %X\n", status.code);
        return OutcomeOf(status);
    }

private:
    int RowsPerBuffer(KEV_STATUS& status) const {
        const DWORD transfer = kev_.getCapability(KEV_CURRENT_SCANNER, KEV_CAPA_TRANSFER, &status);
        if (status.code != KEV_OK || (transfer & KEV_TRANSFER_MASK) != KEV_TRANSFER_LARGE_BLOCKS)
            return kDefaultRowsPerBuffer;
        status = kev_.writeParams(KEV_CURRENT_SCANNER);
        if (status.code != KEV_OK) return 0;
        const int bytesPerLine = kev_.getParam(KEV_CURRENT_SCANNER, KEV_PARAM_BYTES_PER_LINE, &status);
        return std::min(kLargeBufferBytes / std::max(bytesPerLine, 1), kMostRowsPerBuffer);
    }

    ScanOutcome OutcomeOf(KEV_STATUS status) const {
        char text[kStatusTextSize + 1] = {};
        KEV_STATUS ignored;
        if (status.code != KEV_OK)
            kev_.getStatusText(KEV_CURRENT_SCANNER, status.code, status.extra, text, kStatusTextSize, &ignored);
        return {status.code, text, error_};
    }

    /// No exception may unwind through the module.
    static int Receive(KEV_BUFFER* buffer, int total, int done, int count) {
        PageScan& scan = *current_;
        int refusal = KEV_OK;
        const auto dispatch = [&] { return scan.Dispatch(buffer, total, done, count, refusal); };
        if (!scan.error_) scan.error_ = Guarded(dispatch, [] { return LoadError{TAV_ERR_EXCEPTION}; });
        if (!scan.error_) return refusal;
        return scan.receiver_.HasCancelled() ? KEV_ERR_CANCELLED : KEV_ERR_RECEIVER;
    }

    LoadError Dispatch(KEV_BUFFER* buffer, int total, int done, int count, int& refusal) {
        if (total == kScannerNotReady || !buffer) return {receiver_.OnWaiting(total == kScannerNotReady)};
        const bool intoFile = buffer->mode < 0;
        if (count > 0) {
            if (const tagTAVERR error = receiver_.OnProgress(done, total)) return {error};
            return {lines_.empty() ? TAV_OK : PassLines(*buffer, count)};
        }
        if (count != 0 || done < 0) return {};
        if (done == 0) return intoFile ? LoadError{receiver_.OnStartOfFile()} : StartPage(*buffer);
        return {intoFile ? PassFile(refusal) : receiver_.OnEnd()};
    }

    LoadError StartPage(KEV_BUFFER& buffer) {
        if (buffer.samplesPerPixel == 3 && !(buffer.format & KEV_DEPTH_COLOR)) return {TAV_ERR_IMG_DEPTH};
        const ScannedPage page = {{buffer.width, buffer.height},
                                  {buffer.resolution, buffer.resolution},
                                  static_cast<WORD>(buffer.bitsPerSample * buffer.samplesPerPixel),
                                  LayoutOf(buffer)};
        const int bitsPerColumn = page.layout == LINES_RGB ? page.bitsPerPixel : buffer.bitsPerSample;
        const bool linesFit = buffer.bytesPerLine >= BytesForBits(int64_t{buffer.width} * bitsPerColumn);
        if (!linesFit || buffer.size <= 0 || !lines_.empty()) return {TAV_ERR_ARGUMENT};

        if (const LoadError error = receiver_.OnStart(page)) return error;
        return {CatchOutOfMemory([&] {
            lines_.resize(buffer.size);
            buffer.lines = lines_.data();
            return TAV_OK;
        })};
    }

    tagTAVERR PassLines(const KEV_BUFFER& buffer, int rows) {
        const int64_t bytes = int64_t{rows} * (LayoutOf(buffer) == LINES_PLANES_BY_LINE ? 3 : 1) * buffer.bytesPerLine;
        if (bytes > std::ssize(lines_)) return TAV_ERR_ARGUMENT;
        if (NeedsInversion(buffer)) std::for_each_n(lines_.begin(), bytes, [](BYTE& byte) { byte = ~byte; });
        for (int64_t offset = 0; offset < bytes; offset += buffer.bytesPerLine)
            if (const tagTAVERR error = receiver_.OnLine(&lines_[offset])) return error;
        return TAV_OK;
    }

    /// When the module will not name its file, `refusal` becomes its own status.
    tagTAVERR PassFile(int& refusal) {
        char path[kPathSize + 1] = {};
        KEV_STATUS status = {};
        kev_.getParamString(KEV_CURRENT_SCANNER, KEV_PARAM_FILE_PATH, path, kPathSize, &status);
        refusal = status.code;
        return status.code == KEV_OK ? receiver_.OnFile(path) : TAV_OK;
    }

    /// The module's callback carries no context.
    static inline PageScan* current_ = nullptr;

    ScanReceiver& receiver_;
    ScanEntries kev_ = {};
    std::vector<BYTE> lines_;
    LoadError error_;
};

}  // namespace

ScanOutcome ScanPage(ScanReceiver& receiver) {
    static std::recursive_mutex turn;
    const std::lock_guard lock(turn);
    return PageScan(receiver).Run();
}

}  // namespace tav

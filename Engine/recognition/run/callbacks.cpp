// The way from an engine, on the worker, to the client's callbacks on the client's own thread.
#include <tav/codepages.h>

#include <atomic>
#include <bit>

#include "platform/stop.h"
#include "platform/trace.h"
#include "platform/worker.h"
#include "recognition/manager/ocr_data.h"
#include "recognition/run/passes.h"

using namespace tav;

namespace {

/// These engines have no measure of their progress.
bool HidesProgress(tagFILLINGMETHOD method) {
    return method == FM_BARCODE || method == FM_OMR || method == FM_HANDPRINT || method == FM_BRAILLE;
}

void ConvertTextToUnicode(const tagPROGRESSMONITOR& progress) {
    // Reads the same bytes as a report with a text pointer. The text itself is not copied, so it
    // is converted in place in the engine's buffer.
    const auto report = std::bit_cast<TAV_PROGRESS_WITH_TEXT>(progress);
    if (!report.text || report.textBytes <= 0) return;
    const std::span text(report.text, report.textBytes / sizeof(WCHAR));
    for (WCHAR& code : text) ChrConv2Unicode(code, &code);
    // The terminator goes behind the counted text. With a two-byte WCHAR, 10 bytes are 5
    // characters and the zero lands at index 5, so the buffer needs room for one more.
    report.text[text.size()] = 0;
}

DWORD CallClientCheck(int zone, const WCHAR* word, tagCHECKWORDRETURNCODE* verdict) {
    const std::vector<ClientWordCheck>& checks = OcrData().wordChecks;
    if (zone < 0 || zone >= std::ssize(checks) || !checks[zone].callback) return 0;
    const ClientWordCheck check = checks[zone];
    // Without client data the callback has three parameters, otherwise four. The types must match
    // how the client declared it.
    if (check.data == 0 || check.data == kNoCallbackData) return check.callback(zone, word, verdict);
    return std::bit_cast<CHECKFN2>(check.callback)(zone, word, verdict, check.data);
}

}  // namespace

tagTAVERR OcrSetCallback(LPCALLBACKFN progress) {
    OcrData().progressCallback = progress;
    return Recorded(TAV_OK);
}

tagTAVERR OcrAbort() {
    Trace("OcrAbort\n");
    // Atomic, because the request is set and taken on different threads.
    std::atomic_ref(OcrData().abortRequested) = true;
    return Recorded(TAV_OK);
}

tagTAVERR OcrProgress(tagPROGRESSMONITOR* progress) {
    if (IsStopRequested()) return TAV_ERR_CANCELLED;
    OCRGLOBALDATA& data = OcrData();
    if (const LPCALLBACKFN callback = data.progressCallback; callback && progress) {
        if (HidesProgress(data.runningMethod)) {
            progress->process = TAV_PROCESS_RECOGNIZE_2;
            progress->percent = kAlmostDone;
        }
        ConvertTextToUnicode(*progress);
        const auto answer = static_cast<tagTAVERR>(AskCaller([&] { return callback(progress); }));
        // Checked again because a stop may have come while the client was answering, and the
        // shared data must then be left alone.
        if (IsStopRequested()) return TAV_ERR_CANCELLED;
        data.lastProcess = progress->process;
        data.lastPercent = progress->percent;
        if (answer != TAV_OK) return Recorded(answer);
    }
    // Taking the request also clears it, so one OcrAbort cancels once. A client's refusal returns
    // earlier and leaves it set.
    return Recorded(std::atomic_ref(data.abortRequested).exchange(false) ? TAV_ERR_CANCELLED : TAV_OK);
}

DWORD OcrmgrCheck(int zone, const WCHAR* word, tagCHECKWORDRETURNCODE* verdict, DWORD) {
    // The engine's last argument is ignored. The client's own data comes from the list that
    // RelayWordChecks filled.
    return AskCaller([&] { return static_cast<int>(CallClientCheck(zone, word, verdict)); });
}

/*
 * Starts, resets and stops the one process-wide block that holds the state of the text output. A
 * start clears the block, fills the format list and selects the first listed format.
 */
#include "textout/formats/txt_io.h"

#include <utility>

#include "platform/paths.h"
#include "platform/trace.h"
#include "textout/stream/text_failure.h"

namespace tav {
namespace {

std::string LastErrorText() {
    char text[512] = "";
    TavGetLastError(nullptr, text, sizeof text);
    return text;
}

}  // namespace

tagTAVERR TxtIO::ReportProgress(tagPROCESSID process, const char* processName, int percent) const {
    if (!pCallBack) return TAV_OK;
    TraceDetail("pTxtIO->pCallBack (%s, %d%%)\n", processName, percent);
    tagPROGRESSMONITOR progress{process, percent, {}};
    return pCallBack(&progress);
}

TxtIO& TxtBlock() {
    // Never destroyed: the kept converter could not be released once the module loader is gone.
    static TxtIO& block = *new TxtIO;
    return block;
}

TxtIO& StartedTxtIO() {
    if (!TxtBlock().started) FailText(TAV_ERR_TXT_NOT_STARTED, kNotInstalled);
    return TxtBlock();
}

}  // namespace tav

using namespace tav;

int TxtGetVer() {
    TraceDetail("TxtGetVer() = %d\n", TAV_VERSION);
    return TAV_VERSION;
}

tagTAVERR TxtInit(LPCALLBACKFN callback) {
    TxtQuit();
    TxtIO& txt = TxtBlock();
    // Stays true when a step below fails, so StartedTxtIO still hands out the block and `unlisted`
    // can tell why there are no formats.
    txt.started = true;
    txt.pCallBack = callback;
    TxtSetoutputLevel(OL_FULL_FORMAT);

    const tagTAVERR result = TextResultOf([&] {
        if (HomeFolder().empty()) FailText(TAV_ERR_MODULE_NOT_LOADED);
        txt.Converters = BuiltInFormats();
        const tagTAVERR listed = TextResultOf([&] { ApplyConverterList(txt.Converters); });
        // Has to come before RequireSuccess, which leaves the lambda on a failure.
        if (listed != TAV_OK) txt.unlisted = LastErrorText();
        RequireSuccess(listed);

        char first[CONVERTER_INFO_SIZE + 1] = {};
        RequireSuccess(TxtGetfirstTextformat(first, CONVERTER_INFO_SIZE));
        RequireSuccess(TxtSetTextformat(first));
    });
    TraceDetail("TxtInit(%p) = %04X\n", reinterpret_cast<void*>(callback), result);
    return result;
}

// The callback is passed by value, so it survives TxtQuit setting the member to null.
tagTAVERR TxtReset() { return TxtInit(TxtBlock().pCallBack); }

tagTAVERR TxtQuit() {
    TxtIO& txt = TxtBlock();
    if (std::exchange(txt.started, false)) TraceDetail("TxtQuit() = %04X\n", TAV_OK);
    txt.pCallBack = nullptr;
    txt.Converters = std::vector<TextFormat>();
    txt.unlisted.clear();
    // ActFormat is an index into Converters and must go when the list is emptied, or CurrentFormat
    // would point past its end.
    txt.ActFormat = TxtIO::kNoFormat;
    txt.nextListed = 0;
    return TAV_OK;
}

// The state of the text output, one for the whole process.
#pragma once

#include <tav/text_output.h>

#include <array>
#include <string>
#include <vector>

#include "textout/convert/kept_converter.h"
#include "textout/formats/text_formats.h"

namespace tav {

constexpr int kFontNameSize = 64;
constexpr int kMarkTextSize = 128;
constexpr char kNotInstalled[] = "There was not installed the module: ATMTXT";

struct TxtIO {
    static constexpr int kNoFormat = -1;

    bool started = false;
    LPCALLBACKFN pCallBack = nullptr;

    std::vector<TextFormat> Converters;
    /// Why the converters could not be listed at the start, so that no format is available; empty when they were.
    std::string unlisted;
    int ActFormat = kNoFormat;
    size_t nextListed = 0;

    OUTPUTLEVEL level = OL_FULL_FORMAT;
    OUTDOCUMENT ODocu{};
    OUTPARAGRAPH OPara{};
    OUTCHARACTER OChar{};  ///< points into fontNames
    OUTMARK OMark{};       ///< points into markTexts, for the texts that were given last
    char fontNames[OUT_FONT_COUNT][kFontNameSize]{};
    WCHAR markTexts[OUT_MARK_COUNT][kMarkTextSize]{};

    KeptConverter converter;

    const TextFormat* CurrentFormat() const { return ActFormat == kNoFormat ? nullptr : &Converters[ActFormat]; }

    /// The client's answer; TAV_OK when it has no callback.
    tagTAVERR ReportProgress(tagPROCESSID process, const char* processName, int percent) const;
};

/// The block, whether started or not. The marks in it outlast a restart.
TxtIO& TxtBlock();

/// Throws a TextFailure when the text output is not started.
TxtIO& StartedTxtIO();

}  // namespace tav

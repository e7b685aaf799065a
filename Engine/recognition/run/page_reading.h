// The first half of a recognition: from an image with zones to an image with letters.
#pragma once

#include <string>
#include <utility>

#include <tav/errors.h>
#include <tav/types.h>

class CImage;

namespace tav {

struct PageReading {
    PageReading(tagTAVERR result = TAV_OK, tagTAVERR warning = TAV_OK, std::string warningText = {})
        : result(result), warning(warning), warningText(std::move(warningText)) {}

    tagTAVERR result = TAV_OK;   ///< Anything but TAV_OK ends the recognition.
    tagTAVERR warning = TAV_OK;  ///< What the recognition answers when all else succeeds.
    std::string warningText;     ///< What the last error says with the warning; empty to keep what it says.
};

/// Completes the zones from the settings, runs the passes, and attaches the letters. The zones are the client's again
/// afterwards. A page without letters is written to the text-model file here.
PageReading ReadPage(CImage& image, const char* textModelFile, STATISTIC& statistics);

/// The name "." stands for no text-model file.
constexpr bool WritesTextModel(const char* name) { return !name || name[0] != '.' || name[1] != '\0'; }

}  // namespace tav

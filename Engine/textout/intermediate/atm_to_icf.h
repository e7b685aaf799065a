// From the text model to the intermediate document, the input of the converters that do not read the text model.
#pragma once

#include <tav/errors.h>

#include <string>

namespace tav {

/// Appends the document, shaped by the output parameters and the current format. `unmarkedModelPath` is the text model
/// that `modelPath` is a marked copy of, or the same path. TAV_WARN_TXT_NO_IMAGES when a picture had to be left out.
tagTAVERR ATM2ICF(const std::string& modelPath, const std::string& icfPath, const std::string& unmarkedModelPath);

}  // namespace tav

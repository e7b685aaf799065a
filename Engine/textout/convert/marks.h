// The marks of OUTMARK, put into a copy of the text model as letters and colour commands.
#pragma once

#include <string>

#include "textout/formats/txt_io.h"

namespace tav {

/// Gives the name of the text model to convert: `markedName`, which it writes, or `modelName` when no mark is set.
/// Failures are thrown as TextFailure.
std::string InsertMarks(const TxtIO& txt, const std::string& modelName, const std::string& markedName);

}  // namespace tav

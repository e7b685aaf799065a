// Reads an intermediate document.
#pragma once

#include <tav/converter_module.h>

#include "document/document.h"

namespace tav {

/// The text is taken to be in the export code page. Failures are thrown as TextFailure.
void ReadIntermediate(const char* path, CONVERTER_PROGRESS progress, DocumentWriter& writer);

/// The result that a converter on the intermediate route gives for a failure, or 0.
int IntermediateResult(tagTAVERR result);

}  // namespace tav

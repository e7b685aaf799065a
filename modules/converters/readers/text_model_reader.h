// Reads a text-model file, on the direct route.
#pragma once

#include <tav/converter_module.h>

#include "document/document.h"

namespace tav {

struct OutputParameters {
    const OUTDOCUMENT& document;
    const OUTPARAGRAPH& paragraph;
    const OUTCHARACTER& character;
};

/// Hands the writer as much of the pages' look as the parameters ask for. Failures are thrown as TextFailure.
void ReadTextModel(const char* path, const OutputParameters& parameters, CONVERTER_PROGRESS progress,
                   DocumentWriter& writer);

}  // namespace tav

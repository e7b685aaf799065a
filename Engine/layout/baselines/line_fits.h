// The top line and the base line of one text line.
#pragma once

#include "layout/baselines/letter_chains.h"

namespace tav {

/// In page coordinates. Either may be missing.
struct BLLINE {
    std::optional<BLSEGMENT> top;
    std::optional<BLSEGMENT> base;
};

BLLINE FitTextLine(const LetterChain& letters);

}  // namespace tav

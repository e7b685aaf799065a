// The named parameters of the voting.
#pragma once

#include <tav/thresholds.hpp>

namespace tav {

/// Bits that choose the steps of merging a PDF's text layer.
extern INT_THRESHOLD PD_Checker_CP;

}  // namespace tav

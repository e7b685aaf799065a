// Rearranging the regions around the tables that a pass has made.
#pragma once

#include "layout/decomposition/decomp.h"

namespace tav {

/// Lets tables take in the text that belongs to them. When a region has `changed`, the tables must be made again.
tagTAVERR RegroupTableRegions(CDecomp& decomp, bool& changed);

}  // namespace tav

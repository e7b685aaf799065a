// What the shape of a small text zone and the letters read in it say about whether it is text at all.
#pragma once

#include "layout/consolidation/page_groups.h"

namespace tav {

enum class LetterVerdict { Text, Doubtful, Noise, Graphics };

LetterVerdict PconTextGroupVerdict(const CZoneGroup& group, SIZE dpi);

}  // namespace tav

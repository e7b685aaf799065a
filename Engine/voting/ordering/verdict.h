// Which of two fragments that answer to each other is out of place, judged by the lines that they were read into.
#pragma once

#include "voting/ordering/group.h"

namespace tav {

/// The group whose chosen fragment has to move; null when that cannot be told.
FragmentGroup* FindMisplaced(FragmentGroup& first, FragmentGroup& second);

}  // namespace tav

// The last pass of page spelling: what is known about words becomes marks on their letters.
#pragma once

#include <tav/letter.h>

#include <span>

namespace tav {

/// `level` is a SUSPECTLEVEL. Unless the page `wasSpelt`, no word stays marked as rejected.
void MarkSuspiciousLetters(std::span<tagLETTER> letters, int level, bool wasSpelt);

}  // namespace tav

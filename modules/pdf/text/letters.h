// The text layer of a page as letter records.
#pragma once

#include <tav/letter.h>

#include <vector>

#include "pdf_pages.h"

namespace tav::pdf {

/// Only upright text is given, since letters are merged along rows. A page whose text mostly runs another way gives
/// none, and so is turned and read like a scan.
std::vector<tagLETTER> LettersOf(const Page& page);

}  // namespace tav::pdf

// What is done to the letters and zones of a recognised page before it is sorted and spell-checked.
#pragma once

#include <tav/types.h>

class CImage;

namespace tav {

/// Merges the text layer of a PDF page into the letters.
tagTAVERR MergePdfText(CImage& image);

/// Lets Core correct the letters by the user's training tree, when one is named.
void CheckAgainstTrainingTree(CImage& image);

/// Finds the tables without rules, and drops the zones that hold no real text. Only for zones that the zoning module
/// has located and nobody has edited. TAV_WARN_NO_TEXT when no zone is left.
tagTAVERR ReviseZones(CImage& image, STATISTIC& statistics);

}  // namespace tav

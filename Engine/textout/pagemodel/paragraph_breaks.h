// Where the lines of a text zone break into paragraphs.
#pragma once

#include <span>
#include <vector>

#include "textout/pagemodel/page_model.h"

namespace tav {

/// The number of lines in each paragraph, for lines that are sorted from the top.
std::vector<int> FindParagraphLengths(std::span<const AtmLine> lines);

}  // namespace tav

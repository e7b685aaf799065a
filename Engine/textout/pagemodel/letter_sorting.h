// Reading order: by window, cell, paragraph and line.
#pragma once

#include "textout/pagemodel/page_model.h"

namespace tav {

/// Fills `sorted`, which has the size of `letters`, and marks in it where words, lines, paragraphs, cells, windows and
/// the page end. `letters` is used up.
void SortIntoReadingOrder(AtmIO& model, std::span<tagLETTER> letters, std::span<tagLETTER> sorted);

}  // namespace tav

// The paper of a document, from the size of its pages.
#pragma once

#include "textout/formats/paper.h"
#include "textout/stream/tag_reader.h"

namespace tav {

/// The paper that holds the page with the least to spare; A4 when none does.
Paper ChoosePaper(SIZE pixels, int resolution);

/// The paper for the widest and the highest page of a text model. Reads all of it and returns to its start.
Paper FindMaxPaper(TagReader& in);

}  // namespace tav

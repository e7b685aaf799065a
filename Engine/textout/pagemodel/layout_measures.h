// The layout of a page as the text-model file states it, measured from sorted letters. The steps run in this order.
#pragma once

#include "textout/pagemodel/page_model.h"

namespace tav {

/// Rebuilds lines and paragraphs from the marks that sorting has left. Letters that were never sorted give a paragraph
/// for each stretch within one cell.
void RebuildParagraphs(AtmIO& model, std::span<tagLETTER> letters);

/// Size, spacing, alignment, indents and font class. Letters of nearly the paragraph's size are given that size.
void MeasureParagraphs(AtmIO& model);

/// How each line of a table stands in its column.
void AlignTableColumns(AtmIO& model);

/// Enlarges the inner rectangle of each text window, as far as its neighbours allow, to hold the text when set anew.
void EnlargeTextFrames(AtmIO& model);

/// The box around all windows, with a little more height.
RECT TextArea(const AtmIO& model);

}  // namespace tav

// Making one result of a PDF's text layer and the recognised page. The text layer is exact where its fonts are
// properly encoded and worthless where they are not; the rejected code marks text that must replace nothing.
// In each alignment here the text layer is the first result, and the recognised page the second.
#pragma once

#include <tav/charcode.hpp>
#include <tav/letter.hpp>
#include <tav/vote_sync.hpp>

#include "voting/alignment/object_range.h"

namespace tav::pdfmerge {

/// The two results of an alignment, with their link tables.
struct AlignedPage {
    explicit AlignedPage(const CVoteSync& sync)
        : pdf(sync.EditResult(VOTE_SIDE_FIRST)),
          read(sync.EditResult(VOTE_SIDE_SECOND)),
          pdfLinks(sync.Links(VOTE_SIDE_FIRST)),
          readLinks(sync.Links(VOTE_SIDE_SECOND)) {}

    bool StartsRejected(UINT pdfObject) const { return pdf.FirstCode(pdfObject) == CHR_REJECTED; }

    CVoteRes& pdf;
    CVoteRes& read;
    const CVSyncArray& pdfLinks;
    const CVSyncArray& readLinks;
};

/// Ends a word at each of its hard breaks, unless the pieces make a good word together.
void SplitPdfWords(CVoteRes& pdf);

/// Judges the text layer language by language. Where it neither agrees with the recognition nor reads as words, the
/// objects that differ are counted, and with `reject` all its codes are rejected.
UINT CheckPdfText(const CVoteSync& sync, bool reject);

/// The recognised objects take language, size, leader, italics and underline from the text layer.
void TakePdfAttributes(const CVoteSync& sync);

/// The recognised page, with the text layer's words wherever the two differ.
CVoteRes MergePdfLetters(const CVoteSync& sync);
/// The text layer, with the word ends of the recognised page.
CVoteRes MergePdfWordEnds(const CVoteSync& sync);

}  // namespace tav::pdfmerge

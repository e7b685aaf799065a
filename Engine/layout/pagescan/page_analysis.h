// From the page's pixels to the regions that the pipeline leaves: the first half of every decomposition.
#pragma once

namespace tav {

class CDecomp;

enum class PageAnalysis {
    Failed,     ///< the page's bitmap could not be had
    Regions,    ///< the regions are ready for the later stages
    Collapsed,  ///< the page was too fragmented, and has become a single region
};

/// Tables among the base regions are kept, and their content is left alone.
PageAnalysis AnalysePage(CDecomp& decomp);

/// Leaves the ruled tables of the page as its only regions. A single one that covers much of the page may be the frame
/// and the column rules of ordinary text, so it stays only when a trial analysis finds no columns of text in it.
void TableOrMulticolumn(CDecomp& decomp);

}  // namespace tav

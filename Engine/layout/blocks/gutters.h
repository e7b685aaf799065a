// Parts columns of text that the page scan has run together, by the white channel between their words.
#pragma once

namespace tav {

class CDecomp;

/// Splits wide blocks, and tables of two wide columns, at their gutters; not on a page that is forced into one column.
void SplitAtGutters(CDecomp& decomp);

}  // namespace tav

// Growing a table over the captions, feet and side text that belong to it.
#pragma once

namespace tav {

class CDecomp;

/// Replaces each table that has such neighbours by one text piece over them all, to be examined as a table again.
/// Gives whether a region changed.
bool JoinTableNeighbours(CDecomp& decomp);

}  // namespace tav

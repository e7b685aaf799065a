// What the writer and the loader of compacted word graphs agree on.
//
// The root always names node 1 as its first child, so that of a graph without words, which is the root alone, points
// past the end. In memory, a guard node follows such a root and ends every look-up.
#pragma once

#include <tav/dawg.hpp>

namespace tav {

inline DAWG_NODE RootNode() { return {0, 1, true, false}; }
inline DAWG_NODE GuardNode() { return {0, 0, true, false}; }

}  // namespace tav

// Reads the tree of a compound file. The streams' bytes are located, but not read.
#pragma once

#include "platform/compound/node.h"

namespace tav::compound {

bool HasSignature(const Descriptor& file);

/// Returns the root storage. Time and memory are bounded by the size of the file, whatever it holds: a sector or a
/// directory entry that is missing or reached twice makes it Corrupt.
NodePtr ReadTree(const Descriptor& file);

}  // namespace tav::compound

// Writes a tree as a whole compound file of version 3, with every chain in one piece.
#pragma once

#include "platform/compound/node.h"

namespace tav::compound {

/// A stream, and its content as it lies in the new file.
struct StoredStream {
    Node* stream;
    Content content;
};

/// Fills the empty file `target`. The streams that are not in memory are read from `source`.
std::vector<StoredStream> WriteTree(Node& root, const Descriptor& source, const Descriptor& target);

}  // namespace tav::compound

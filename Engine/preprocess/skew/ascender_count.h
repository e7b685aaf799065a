// Which way up a page is, by the rule that Latin print has more ascenders than descenders.
#pragma once

#include <span>

#include "preprocess/skew/text_chains.h"

namespace tav {

/// In the frame in which the text lines run along x.
enum class UpDown { Undecided, Upright, Turned };

/// The box around the first letters of a levelled chain.
struct SkewLineBox {
    RECT box;
    int chainLength;
};

struct UpDownVerdict {
    UpDown way = UpDown::Undecided;
    int confidence = 0;
    std::vector<SkewLineBox> lines{};  ///< samples for a test recognition, from the top down
};

/// The chains are level.
UpDownVerdict UpDownByAscenders(std::span<const Chain> chains, const PageScale& scale);

}  // namespace tav

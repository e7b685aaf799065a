// The page mirrored in its main diagonal, so that what is written for horizontal rules serves the vertical ones too.
#pragma once

#include <vector>

#include "layout/rules/rule.h"
#include "platform/rect.h"

namespace tav {

constexpr SIZE Transposed(const SIZE& size) { return {size.cy, size.cx}; }

inline std::vector<DECOMPRULE> Transposed(std::vector<DECOMPRULE> rules) {
    for (DECOMPRULE& rule : rules) rule = rule.Transposed();
    return rules;
}

}  // namespace tav

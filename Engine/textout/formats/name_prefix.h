// Whole groups of formats and of converter modules are known by how their names begin.
#pragma once

#include "platform/text.h"

namespace tav {

/// Without regard to case.
constexpr bool BeginsWith(std::string_view name, std::string_view prefix) {
    return EqualsIgnoringCase(name.substr(0, prefix.size()), prefix);
}

}  // namespace tav

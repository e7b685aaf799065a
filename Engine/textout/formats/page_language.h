// The one language that stands for the pages being read.
#pragma once

#include <optional>

namespace tav {

/// The spelling language that the client has chosen, if it has chosen one.
std::optional<int> ChosenSpellLanguage();

/// The spelling language if one is chosen, else the first enabled language. Negative when there is none.
int PageLanguage();

}  // namespace tav

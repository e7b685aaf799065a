// The one language that stands for the pages being read.
#pragma once

namespace tav {

/// The spelling language if one is chosen, else the first enabled language. Negative when there is none.
int PageLanguage();

}  // namespace tav

// The test that most of the manager's spelling functions begin with.
#pragma once

#include "recognition/manager/ocr_data.h"

namespace tav {

/// Calls the function when spelling has started.
template <class Function, class... Arguments>
tagTAVERR WithSpelling(const Function& function, Arguments... arguments) {
    return IsModuleStarted(TAV_MODULE_SPELLING) ? function(arguments...) : TAV_ERR_NOT_AVAILABLE;
}

}  // namespace tav

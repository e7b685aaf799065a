// The experts report a failure of the layers below them by throwing its code.
#pragma once

#include <tav/errors.h>

namespace tav {

inline void ThrowOnFailure(tagTAVERR result) {
    if (result != TAV_OK) throw result;
}

}  // namespace tav

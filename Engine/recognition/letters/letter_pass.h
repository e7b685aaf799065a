// The frame of an exported pass over the letters of an image.
#pragma once

#include <new>
#include <tav/image.hpp>

#include "platform/fault_guard.h"

namespace tav {

/// Runs `pass(image)`. TAV_ERR_MEMORY when memory runs out, and TAV_ERR_EXCEPTION for any other failure.
template <class Pass>
tagTAVERR RunLetterPass(HIMG handle, const Pass& pass) {
    const auto run = [&] {
        const CImage* image = CImage::CheckHandle(handle);
        if (!image) return TAV_ERR_EXCEPTION;
        try {
            pass(*image);
        } catch (const std::bad_alloc&) {
            return TAV_ERR_MEMORY;
        }
        return TAV_OK;
    };
    return Guarded(run, FaultResult);
}

}  // namespace tav

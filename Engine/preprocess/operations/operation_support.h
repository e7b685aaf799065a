// What the operations of the image family share.
#pragma once

#include <tav/image_ops.h>
#include <tav/image_settings.h>

#include <memory>
#include <tav/image.hpp>
#include <type_traits>

#include "image/binarise/image_errors.h"

namespace tav {

using ImagePtr = std::unique_ptr<CImage>;

/// Runs `operation` on the image behind a handle. One that returns nothing succeeds.
template <class Operation>
tagTAVERR WithImage(HIMG handle, const Operation& operation) {
    CImage* const image = CImage::CheckHandle(handle);
    if (!image) return TAV_ERR_IMG_HANDLE;
    if constexpr (std::is_void_v<std::invoke_result_t<Operation, CImage&>>) {
        operation(*image);
        return TAV_OK;
    } else {
        return operation(*image);
    }
}

/// Lets `fill` make something of the empty image, and hands that out if it succeeds. A null image is a lack of memory.
template <class Fill>
tagTAVERR HandOutFilled(ImagePtr image, HIMG* result, const Fill& fill) {
    if (!result) return ImgSetErrorReturn(TAV_ERR_POINTER);
    *result = nullptr;
    if (!image) return ImgSetErrorReturn(TAV_ERR_MEMORY);
    const tagTAVERR error = fill(*image);
    if (error == TAV_OK) *result = image.release()->Handle();
    return error;
}

/// An empty image of the same class, which is packed when idle if `model` is.
inline ImagePtr NewImageLike(const CImage& model) { return ImagePtr(model.ImageConstructor(model.GetAutoCompress())); }

/// Takes over an image that an operation has handed out.
inline ImagePtr Adopt(HIMG handle) { return ImagePtr(reinterpret_cast<CImage*>(handle)); }

/// The reverse; null stays null.
inline HIMG HandOut(ImagePtr& image) { return reinterpret_cast<HIMG>(image.release()); }

/// A copy of the pixels that is never packed; null on failure, with the image error code set.
ImagePtr CopyOf(CImage& image);

/// Deletes the black-and-white image, if there is one; it is made again when it is needed.
inline void DiscardBinImage(CImage& image) {
    if (image.GetBin()) image.AttachBin(nullptr, 0, 0);
}

/// Gives a setting another value for a scope.
template <class Value>
class [[nodiscard]] ScopedSetting {
public:
    ScopedSetting(Value& setting, std::type_identity_t<Value> value) : setting_(setting), saved_(setting) {
        setting = value;
    }
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;
    ~ScopedSetting() { setting_ = saved_; }

private:
    Value& setting_;
    Value saved_;
};

}  // namespace tav

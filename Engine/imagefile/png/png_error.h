// The exceptions of the PNG codec. The image-file classes turn them into result codes.
#pragma once

namespace tav {

class EGraphicsException {};

/// A decoding, encoding or format failure.
class EPngError : public EGraphicsException {
public:
    explicit EPngError(const char* staticText) : text_(staticText) {}
    const char* Text() const { return text_; }

private:
    const char* text_;
};

/// A bitmap of a depth other than 1, 2, 4, 8 or 24.
class EInvalidBitCount : public EGraphicsException {};

/// A palette index at or beyond the bitmap's colour count.
class ESubscriptOutOfRange : public EGraphicsException {};

}  // namespace tav

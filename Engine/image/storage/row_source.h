// The rows of an image for an operation that only reads them: a packed image stays packed.
#pragma once

#include <tav/image.hpp>
#include <vector>

class __attribute__((visibility("hidden"))) CImage::RowSource {
public:
    explicit RowSource(CImage& image);
    RowSource(const RowSource&) = delete;
    RowSource& operator=(const RowSource&) = delete;
    ~RowSource();

    /// False when the image cannot be read; the image error code says why.
    explicit operator bool() const { return reader_ != nullptr; }

    /// Row `y` counted from the top of the page, valid until the next call. The index is not checked.
    const BYTE* Row(int y);

private:
    CImage& image_;
    std::vector<BYTE> unpacked_;
    LineReader* reader_;
};

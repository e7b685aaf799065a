// The image that the line converter fills: from the top through a line writer, or in the four passes of GIF.
#pragma once

#include <tav/locked_bitmap.hpp>

#include <memory>
#include <optional>

#include "image/binarise/conversion_plan.h"

namespace tav {

/// Operations answer false with the image error code set.
class OutputPage {
public:
    OutputPage() = default;
    OutputPage(const OutputPage&) = delete;
    OutputPage& operator=(const OutputPage&) = delete;
    ~OutputPage() { Close(); }

    bool Open(const ConversionPlan& plan);
    bool Write(const BYTE* line);
    /// Ends the writing; the image stays.
    void Close();

    bool IsEmpty() const { return isEmpty_; }
    CImage& Image() { return *image_; }

private:
    bool WriteInterlaced(const BYTE* line);

    std::unique_ptr<CImage> image_;
    CImage::LineWriter* writer_ = nullptr;
    std::optional<LockedBitmap> interlaced_;
    std::size_t pass_ = 0;
    int row_ = 0;
    bool isEmpty_ = true;
};

}  // namespace tav

// A page as colour binarisation sees it: gray pixels, the colour under each, and what is known of its text.
#pragma once

#include <tav/color_binarise.hpp>
#include <tav/locked_bitmap.hpp>

#include <array>
#include <span>
#include <vector>

namespace tav {

using Color = std::array<BYTE, 3>;

/// The bytes from one row of a text mask to the next.
constexpr std::size_t TextMaskStride(int width) { return (static_cast<std::size_t>(width) + 15) / 16 * 2; }

class ColorPage {
public:
    /// A colour image that has neither 8 nor 24 bits is passed over for the gray one.
    ColorPage(CImage* color, CImage& gray, const BYTE* textMask, bool rendered);

    /// False when an image could not be locked.
    explicit operator bool() const { return gray_ && color_; }

    bool HasTrueColor() const { return pixelBytes_ == 3; }
    bool HasTextMask() const { return textMask_ != nullptr; }
    /// Drawn rather than scanned: its colours are exact but for the smoothing of edges.
    bool IsRendered() const { return rendered_; }

    const BYTE* GrayRow(int y) const { return gray_.Row(y); }
    /// The line of the colour image under a row of the gray one.
    const BYTE* ColorRow(int y) const { return color_.Row(rows_[y]); }
    /// The bytes, in that line, under column `x`.
    const BYTE* ColorPixel(const BYTE* colorRow, int x) const { return colorRow + columnOffsets_[x]; }
    Color ColorAt(const BYTE* colorRow, int x) const {
        const BYTE* pixel = ColorPixel(colorRow, x);
        return HasTrueColor() ? Color{pixel[0], pixel[1], pixel[2]} : Color{*pixel, *pixel, *pixel};
    }
    bool IsInText(int x, int y) const {
        return textMask_ && textMask_[y * TextMaskStride(gray_.Width()) + x / 8] & 0x80 >> x % 8;
    }

    /// How different two colours look. A difference of brightness counts five times.
    int Distance(const BYTE* first, const BYTE* second) const;

private:
    LockedBitmap gray_;
    LockedBitmap color_;
    int pixelBytes_;
    std::vector<int> columnOffsets_;
    std::vector<int> rows_;
    const BYTE* textMask_;
    bool rendered_;
};

}  // namespace tav
